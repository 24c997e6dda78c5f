#include "lists/U_Selektion.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QCollator>
#include <QLocale>

#include <optional>

namespace {

const QString Alles = QStringLiteral("*");
const QString Zeilenende = QStringLiteral("\r\n");

// Setting 221 "Selektion": 1 when "&Selektiert" was the last answer.
constexpr quint16 EinstellungSelektion = 221;

// Text bounds compare without regard to case, by a fixed German collation.
const QCollator& Textfolge() {
  static const QCollator folge = [] {
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    return c;
  }();
  return folge;
}

bool NurZiffern(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

qint64 ZahlAus(const QString& text) {
  bool ok = false;
  const qint64 zahl = text.toLongLong(&ok);
  if (!NurZiffern(text) || !ok) throw EKonvertierungsfehler(u'\'' + text + QStringLiteral("' ist keine gültige Zahl."));
  return zahl;
}

// A von/bis pair read once: each bound is open when its field holds "*".
template <class T>
struct TBereich {
  std::optional<T> Von, Bis;
};

TBereich<QString> TextBereich(const QString& von, const QString& bis) {
  TBereich<QString> b;
  if (von != Alles) b.Von = von;
  if (bis != Alles) b.Bis = bis;
  return b;
}

TBereich<qint64> TagBereich(const QString& von, const QString& bis) {
  TBereich<qint64> b;
  if (von != Alles) b.Von = TextZuDatum(von);
  if (bis != Alles) b.Bis = TextZuDatum(bis);
  return b;
}

TBereich<qint64> ZahlBereich(const QString& von, const QString& bis) {
  TBereich<qint64> b;
  if (von != Alles) b.Von = ZahlAus(von);
  if (bis != Alles) b.Bis = ZahlAus(bis);
  return b;
}

bool ImBereich(const TBereich<QString>& b, const QString& wert) {
  const QCollator& folge = Textfolge();
  return (!b.Von || folge.compare(*b.Von, wert) <= 0) && (!b.Bis || folge.compare(wert, *b.Bis) <= 0);
}

template <class T>
bool ImBereich(const TBereich<T>& b, double wert) {
  return (!b.Von || double(*b.Von) <= wert) && (!b.Bis || wert <= double(*b.Bis));
}

bool GleichOhneGross(const QString& a, const QString& b) { return Cp1252::Gross(a) == Cp1252::Gross(b); }

// Time stamps of a record: from 00:00 of the von day to the end of the bis
// day (a record changed late on the bis day still counts).
struct TZeitBereich {
  std::optional<double> Ab, Vor;
  bool Passt(double zeit) const { return (!Ab || zeit >= *Ab) && (!Vor || zeit < *Vor); }
};

TZeitBereich ZeitBereich(const QString& von, const QString& bis) {
  TZeitBereich b;
  if (von != Alles) b.Ab = TextZuDatum(von);
  if (bis != Alles) b.Vor = double(TextZuDatum(bis)) + 1.0;
  return b;
}

// Every criterion read once before the walk over the members.
struct TGelesen {
  TBereich<QString> Name, PLZ, Ort, Land, Blz;
  TBereich<qint64> Geb, Alt, Ein, Mitgl, Aus, Ehr, Bezahlt, Buchung;
  bool NurOhneErstbuchung = false;
  TZeitBereich Erstellt, Geaendert;
  qint32 Stichtag = 0;

  explicit TGelesen(const TSelKriterien& k, qint32 stichtag) : Stichtag(stichtag) {
    Name = TextBereich(k.NameVon, k.NameBis);
    PLZ = TextBereich(k.PLZVon, k.PLZBis);
    Ort = TextBereich(k.OrtVon, k.OrtBis);
    Land = TextBereich(k.LandVon, k.LandBis);
    Geb = TagBereich(k.GebVon, k.GebBis);
    Alt = ZahlBereich(k.AltVon, k.AltBis);
    Ein = TagBereich(k.EinVon, k.EinBis);
    Mitgl = ZahlBereich(k.MitglVon, k.MitglBis);
    Aus = TagBereich(k.AusVon, k.AusBis);
    Ehr = ZahlBereich(k.EhrVon, k.EhrBis);
    Bezahlt = TagBereich(k.BezahltVon, k.BezahltBis);
    Blz = TextBereich(k.BlzVon, k.BlzBis);
    NurOhneErstbuchung = k.BuchungVon.trimmed().isEmpty();
    if (!NurOhneErstbuchung) Buchung = TagBereich(k.BuchungVon, k.BuchungBis);
    Erstellt = ZeitBereich(k.ErstelltVon, k.ErstelltBis);
    Geaendert = ZeitBereich(k.GeaendertVon, k.GeaendertBis);
  }
};

bool PasstZahlart(const TSelKriterien& k, quint8 zahlart) {
  switch (zahlart) {
    case zaRechnung: return k.Rechnung;
    case zaLastschrift: return k.Lastschrift;
    case zaMitfinanziert: return k.Mitfinanziert;
    default: return true;
  }
}

bool PasstEhrenmitglied(TEhrenmitgliedFilter filter, const TMitglied& m) {
  switch (filter) {
    case TEhrenmitgliedFilter::Nur: return m.IstEhrenmitglied();
    case TEhrenmitgliedFilter::Ohne: return !m.IstEhrenmitglied();
    default: return true;
  }
}

// Rows 18 to 20: members without an account pass.
bool PasstKonto(const TSelKriterien& k, const TGelesen& g, const TMitglied& m) {
  if (!m.Konto) return true;
  const TMitgliedskonto& konto = *m.Konto;
  bool passt = true;
  if (k.Vereinskonto != Alles) passt &= GleichOhneGross(konto.Empfaengerkonto, k.Vereinskonto);
  passt &= ImBereich(g.Blz, konto.Bankleitzahl);
  if (g.NurOhneErstbuchung) passt &= konto.Erstlastschrift <= 0;
  else passt &= ImBereich(g.Buchung, konto.Erstlastschrift);
  return passt;
}

bool Passt(const TSelKriterien& k, const TGelesen& g, const TMitglied& m) {
  bool passt = true;
  passt &= ImBereich(g.Name, m.Nachname);
  passt &= ImBereich(g.PLZ, m.Postleitzahl);
  passt &= ImBereich(g.Ort, m.Wohnort);
  passt &= ImBereich(g.Land, m.Land);
  passt &= ImBereich(g.Geb, m.Geburtsdatum);
  if (g.Alt.Von || g.Alt.Bis) passt &= ImBereich(g.Alt, m.Alter(g.Stichtag));
  passt &= m.Geschlecht ? k.Maenner : k.Frauen;
  passt &= ImBereich(g.Ein, m.Eintrittsdatum);
  if (g.Mitgl.Von || g.Mitgl.Bis) passt &= ImBereich(g.Mitgl, m.Mitgliedschaftsjahre(g.Stichtag));
  passt &= ImBereich(g.Aus, m.Austrittsdatum);
  passt &= ImBereich(g.Ehr, m.Ehrung);
  passt &= PasstEhrenmitglied(k.Ehrenmitglied, m);
  if (k.Abteilungen != Alles) passt &= m.IstInAbteilungen(k.Abteilungen);
  if (k.Gruppe >= 1) passt &= m.HatGruppe(k.Gruppe);
  passt &= PasstZahlart(k, m.Zahlart);
  if (k.Beitragsschluessel != Alles) passt &= GleichOhneGross(m.Beitragsschluessel, k.Beitragsschluessel);
  passt &= ImBereich(g.Bezahlt, m.GezahltBis);
  passt &= PasstKonto(k, g, m);
  passt &= g.Erstellt.Passt(m.Ersteller.Zeit);
  passt &= g.Geaendert.Passt(m.LetzteAenderung());
  if (k.NurSelektierte) passt = passt && m.Selektiert;
  if (k.SelektionBeibehalten) passt = passt || m.Selektiert;
  return passt;
}

// The checks of the OK button, in its order: field, kind, message.
enum class TFeldArt { Datum, Zahl, DatumOderLeer };

struct TPruefung {
  QString TSelKriterien::*feld;
  TFeldArt art;
  const char* meldung;
};

bool Gueltig(const QString& text, TFeldArt art) {
  if (text == Alles) return true;
  switch (art) {
    case TFeldArt::Datum: return IstDatum(text);
    case TFeldArt::Zahl: return NurZiffern(text);
    case TFeldArt::DatumOderLeer: return text.trimmed().isEmpty() || IstDatum(text);
  }
  return false;
}

QString Anzahlfrage(int c, int v, int n) {
  QString text = c == 1 ? QStringLiteral("Hiermit wird eins von %1 Mitgliedern selektiert. ").arg(n)
                        : QStringLiteral("Hiermit werden %1 von %2 Mitglieder selektiert. ").arg(c).arg(n);
  text += Zeilenende;
  const bool gleich = c == 1 ? v == 1 : c == v;
  if (!gleich) text += QStringLiteral("Die Anzahl der vorher selektierten Mitglieder lautet %1.").arg(v) + Zeilenende;
  return text + QStringLiteral("Wollen Sie fortfahren?");
}

// Without a question window: a Yes/No/Cancel message.
void FrageAlsMeldung(TSelFrage& frage) {
  const QString text = frage.Status + Zeilenende +
                       QStringLiteral("Sollen alle Mitglieder aufgelistet werden oder nur die, die selektiert sind?") +
                       Zeilenende + Zeilenende + QStringLiteral("Ja: alle Mitglieder, Nein: nur die selektierten.");
  switch (Meldung(text, mtFrage, kJa | kNein | kAbbrechen, frage.SelektiertVorgabe ? 2 : 1)) {
    case erJa: frage.Ergebnis = nsAlle; break;
    case erNein: frage.Ergebnis = nsSelektierte; break;
    default: frage.Ergebnis = nsAbgebrochen; break;
  }
  frage.AntwortMerken = false;
}

}  // namespace

QString PruefeKriterien(const TSelKriterien& k) {
  using A = TFeldArt;
  static const TPruefung pruefungen[] = {
      {&TSelKriterien::GebVon, A::Datum, "Ungültiges Von-Geburtsdatum."},
      {&TSelKriterien::GebBis, A::Datum, "Ungültiges Bis-Geburtsdatum."},
      {&TSelKriterien::AltVon, A::Zahl, "Ungültiges Von-Alter."},
      {&TSelKriterien::AltBis, A::Zahl, "Ungültiges Bis-Alter."},
      {&TSelKriterien::EinVon, A::Datum, "Ungültiges Von-Eintrittsdatum."},
      {&TSelKriterien::EinBis, A::Datum, "Ungültiges Bis-Eintrittsdatum."},
      {&TSelKriterien::AusVon, A::Datum, "Ungültiges Von-Austrittsdatum."},
      {&TSelKriterien::AusBis, A::Datum, "Ungültiges Bis-Austrittsdatum."},
      {&TSelKriterien::MitglVon, A::Zahl, "Ungültige Von-Mitgliedschaft."},
      {&TSelKriterien::MitglBis, A::Zahl, "Ungültige Bis-Mitgliedschaft."},
      {&TSelKriterien::EhrVon, A::Zahl, "Ungültige Von-Ehrung."},
      {&TSelKriterien::EhrBis, A::Zahl, "Ungültige Bis-Ehrung."},
      {&TSelKriterien::BuchungVon, A::DatumOderLeer, "Ungültiges Von-Erstbuchungsdatum."},
      {&TSelKriterien::BuchungBis, A::Datum, "Ungültiges Bis-Erstbuchungsdatum."},
      {&TSelKriterien::ErstelltVon, A::Datum, "Ungültiges Von-Erstelldatum"},
      {&TSelKriterien::ErstelltBis, A::Datum, "Ungültiges Bis-Erstelldatum"},
      {&TSelKriterien::GeaendertVon, A::Datum, "Ungültiges Von-Änderungsdatum"},
      {&TSelKriterien::GeaendertBis, A::Datum, "Ungültiges Bis-Änderungsdatum"},
  };
  for (const TPruefung& p : pruefungen) {
    if (!Gueltig(k.*(p.feld), p.art)) return QString::fromUtf8(p.meldung);
  }
  return {};
}

int Selektiere(TOLA& db, const TSelKriterien& kriterien, bool anwenden) {
  const qint32 stichtag = db.Stammdaten.Stichtag != 0 ? db.Stammdaten.Stichtag : Heute();
  const TGelesen gelesen(kriterien, stichtag);
  int anzahl = 0;
  for (const auto& m : db.Mitglieder) {
    const bool passt = Passt(kriterien, gelesen, *m);
    if (passt) ++anzahl;
    if (anwenden) db.SetzeSelektion(*m, passt);
  }
  return anzahl;
}

bool SelektionBestaetigen(TOLA& db, const TSelKriterien& kriterien) {
  if (const QString fehler = PruefeKriterien(kriterien); !fehler.isEmpty()) {
    Meldung(fehler, mtFehler);
    return false;
  }
  const int vorher = db.AnzahlSelektiert();
  int treffer = 0;
  try {
    treffer = Selektiere(db, kriterien, false);
  } catch (const EKonvertierungsfehler& e) {
    Meldung(e.Meldung(), mtFehler);
    return false;
  }
  if (treffer == 0) {
    Meldung(QStringLiteral("Es wurden keine Mitglieder gefunden, auf welche die gewählten Eigenschaften passen. "),
            mtInformation);
    return false;
  }
  if (Meldung(Anzahlfrage(treffer, vorher, db.AnzahlMitglieder()), mtFrage, kJa | kNein) != erJa) return false;
  Selektiere(db, kriterien, true);
  return true;
}

QString SelektionsStatus(const TOLA& db) {
  if (db.AnzahlSelektiert() == 0) return QStringLiteral("Momentan ist kein Mitglied selektiert.");
  return QStringLiteral("Momentan sind %1 von %2 Mitgliedern selektiert.").arg(db.AnzahlSelektiert()).arg(db.AnzahlMitglieder());
}

int FrageNurSelektierte(TOLA& db, TNachfragenPunkt* nachfragen) {
  int ergebnis = nsAlle;
  if (db.AnzahlSelektiert() == 0) {
    ergebnis = nsAlle;
  } else if (db.GemerkteAntwort != 0) {
    ergebnis = db.GemerkteAntwort;
  } else {
    TSelFrage frage;
    const int s = db.AnzahlSelektiert(), n = db.AnzahlMitglieder();
    frage.Status = s == 1 ? QStringLiteral("Momentan ist eins von %1 Mitgliedern selektiert.").arg(n)
                          : QStringLiteral("Momentan sind %1 von %2 Mitgliedern selektiert.").arg(s).arg(n);
    frage.SelektiertVorgabe = EinstellungLesenZahl(EinstellungSelektion) == 1;
    if (auto* fenster = dynamic_cast<ISelFrage*>(&Interaktion())) fenster->FrageNurSelektierte(frage);
    else FrageAlsMeldung(frage);
    ergebnis = frage.Ergebnis == nsAlle || frage.Ergebnis == nsSelektierte ? frage.Ergebnis : nsAbgebrochen;
    if (ergebnis != nsAbgebrochen) {
      EinstellungSchreibenZahl(EinstellungSelektion, ergebnis == nsSelektierte ? 1 : 0);
      if (frage.AntwortMerken) db.GemerkteAntwort = ergebnis;
    }
  }
  if (nachfragen) {
    nachfragen->Aktiv = db.GemerkteAntwort != 0;
    nachfragen->Markiert = db.GemerkteAntwort == 0;
  }
  return ergebnis;
}
