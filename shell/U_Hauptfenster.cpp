/*
 * Builds the main window's display of one member as plain data: MitgliedAnzeige fills a map from
 * control names to texts, plus the frame captions, the button and visibility flags and the hints.
 * It first fills the member's own direct-debit fields. It then writes empty payer fields and
 * finally refills them from a walk over the database's member list, which can also collect the
 * members this one pays for. Ages and membership years count to the database's reference day, or
 * to today when none is set. The remaining functions give the status bar texts, the note drop-down
 * items and hint, and the checks, hits and messages of the search box.
 */
#include "shell/U_Hauptfenster.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "payments/U_Bank.h"
#include "base/U_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QDate>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Each part is trimmed and blank parts are dropped before joining with single spaces, so a missing
// title or first name leaves no double space; {"", " Anna ", "jr."} gives "Anna jr.".
QString Verbinde(const QStringList& teile) {
  QStringList da;
  for (const QString& t : teile)
    if (!t.trimmed().isEmpty()) da << t.trimmed();
  return da.join(QLatin1Char(' '));
}

// A zero date counts as unset and gives an empty text instead of a lone "(n)" suffix.
QString DatumMitJahren(qint32 datum, int jahre) {
  if (datum == 0) return QString();
  return DatumText(datum) + QStringLiteral(" (") + QString::number(jahre) + QLatin1Char(')');
}

QString Anschrift(const TMitglied& m) {
  // Postcode and place are trimmed together, so a missing postcode leaves no leading space; the
  // street and ", " go in front only when the street holds more than blanks.
  const QString ort = (m.Postleitzahl + QLatin1Char(' ') + m.Wohnort).trimmed();
  if (m.Strasse.trimmed().isEmpty()) return ort;
  return m.Strasse + QStringLiteral(", ") + ort;
}

// A zero reference day in the master data means none is set.
qint32 Stichtag(const TOLA& db) { return db.Stammdaten.Stichtag != 0 ? db.Stammdaten.Stichtag : Heute(); }

void FuelleLastschrift(TMitgliedAnzeige& a, const TOLA& db, const TMitglied& m, TBank* bank) {
  // Every debit control first gets an empty entry, so a member without an account still clears all
  // of these controls in the display.
  for (const char* name : {"txtKIn", "txtBLZ", "txtKNr", "txtSepaMand", "txtSepaDate", "txtSepaIBAN", "txtEKO", "txtBnk"})
    a.Felder[QLatin1String(name)] = QString();
  if (!m.Konto) return;
  const TMitgliedskonto& k = *m.Konto;
  a.Felder[QStringLiteral("txtKIn")] = k.Kontoinhaber;
  a.Felder[QStringLiteral("txtBLZ")] = BLZText(k.Bankleitzahl);
  a.Felder[QStringLiteral("txtKNr")] = KontoText(k.Kontonummer);
  a.Felder[QStringLiteral("txtSepaMand")] = k.Mandatsreferenz;
  a.Felder[QStringLiteral("txtSepaDate")] = DatumText(k.Mandatsdatum, true);
  a.Felder[QStringLiteral("txtSepaIBAN")] = IBANText(k.IBAN);
  a.Felder[QStringLiteral("txtEKO")] = db.Stammdaten.KontoBezeichnung(k.Empfaengerkonto);
  if (bank) {
    // Only computed when a bank directory is given; an empty IBAN is never flagged. txtBnk stays
    // empty when the directory does not find the bank.
    a.IBANAbgelehnt = !k.IBAN.trimmed().isEmpty() && TBank::PruefeIBAN(k.IBAN, true) != bpOK;
    if (bank->SucheBank(k.Bankleitzahl, k.IBAN))
      a.Felder[QStringLiteral("txtBnk")] =
          bank->Bezeichnung() + QStringLiteral(", ") + bank->Postleitzahl() + QLatin1Char(' ') + bank->Ort();
  }
}

void FuelleZahler(TMitgliedAnzeige& a, const TOLA& db, const TMitglied& zahler) {
  a.Felder[QStringLiteral("txtZNa")] = NameMitTitel(zahler);
  a.Felder[QStringLiteral("txtZGd")] = DatumMitJahren(zahler.Geburtsdatum, zahler.Alter(Stichtag(db)));
  a.Felder[QStringLiteral("txtZAd")] = Anschrift(zahler);
  // Without an account, the payer's bank fields keep the empty texts that MitgliedAnzeige wrote
  // before the walk.
  if (!zahler.Konto) return;
  a.Felder[QStringLiteral("txtZBa")] = BLZText(zahler.Konto->Bankleitzahl);
  a.Felder[QStringLiteral("txtZKo")] = KontoText(zahler.Konto->Kontonummer);
  a.Felder[QStringLiteral("txtZIb")] = IBANText(zahler.Konto->IBAN);
  a.Felder[QStringLiteral("txtZEK")] = db.Stammdaten.KontoBezeichnung(zahler.Konto->Empfaengerkonto);
}

// Walks the list from its start: the payer fills its fields (the walk ends
// there), members paid for by m go to the co-financing list.
void ZahlerLauf(TMitgliedAnzeige& a, const TOLA& db, const TMitglied& m, bool mitfinanzierte) {
  if (!mitfinanzierte && !m.HatZahler()) return;
  // 0 stands for no payer; the payer test in the loop then never matches, so the walk covers the
  // whole list when only the co-financing list is wanted.
  const quint16 zahlerNr = m.HatZahler() ? m.Zahler->Mitgliedsnummer : 0;
  for (const auto& eintrag : db.Mitglieder) {
    const TMitglied& x = *eintrag;
    if (zahlerNr != 0 && x.Mitgliedsnummer == zahlerNr) {
      FuelleZahler(a, db, x);
      break;
    }
    // Members are only collected while the walk has not yet reached the payer.
    if (mitfinanzierte && x.HatZahler() && x.Zahler->IstMitglied(m))
      a.Mitfinanzierte << x.NummerText() + QLatin1Char(';') + NameMitTitel(x);
  }
}

}  // namespace

QString NameMitTitel(const TMitglied& m) {
  return m.Nachname + QStringLiteral(", ") + Verbinde({m.Titel, m.Vorname, m.Zusatz});
}

QString NameVoll(const TMitglied& m) { return Verbinde({m.Titel, m.Vorname, m.Nachname, m.Zusatz}); }

TMitgliedAnzeige MitgliedAnzeige(const TOLA& db, const TMitglied& m, TBank* bank, bool mitHinweisen,
                                 bool mitfinanzierte) {
  TMitgliedAnzeige a;
  const qint32 stichtag = Stichtag(db);
  auto& f = a.Felder;
  f[QStringLiteral("txtNNa")] = m.Nachname;
  f[QStringLiteral("txtVNa")] = m.Vorname;
  f[QStringLiteral("txtZus")] = m.Zusatz;
  f[QStringLiteral("txtTit")] = m.Titel;
  // A true Geschlecht shows as male, false as female.
  f[QStringLiteral("txtGes")] = m.Geschlecht ? QStringLiteral("männl.") : QStringLiteral("weibl.");
  f[QStringLiteral("txtEhr")] = QString::number(m.Ehrung);
  f[QStringLiteral("txtStr")] = m.Strasse;
  f[QStringLiteral("txtLand")] = m.Land;
  f[QStringLiteral("txtGDt")] = DatumMitJahren(m.Geburtsdatum, m.Alter(stichtag));
  f[QStringLiteral("txtEDt")] = DatumMitJahren(m.Eintrittsdatum, m.Mitgliedschaftsjahre(stichtag));
  f[QStringLiteral("txtPLZ")] = m.Postleitzahl;
  f[QStringLiteral("txtOrt")] = m.Wohnort;
  f[QStringLiteral("txtAbt")] = m.Abteilungen;
  f[QStringLiteral("txtEMG")] = DatumText(m.EhrenmitgliedSeit, true);
  f[QStringLiteral("txtTel")] = m.Festnetz;
  f[QStringLiteral("txtMob")] = m.Mobilruf;
  f[QStringLiteral("txtMail")] = m.EMail;
  f[QStringLiteral("txtGru")] = m.GruppenText(false);
  f[QStringLiteral("txtHTTP")] = m.Link;
  f[QStringLiteral("txtBtrKlasse")] = m.Beitragsbezeichnung();
  f[QStringLiteral("txtBetrag")] = m.BeitragText(BezugsJahresEnde(), false);
  // The "*" marks a provisional payment date, whose full text goes into HinweisZahlDt below.
  f[QStringLiteral("txtZahlDt")] = DatumText(m.GezahltBis, true) + (m.VorlZahldatum > 0 ? QStringLiteral("*") : QString());

  // An exit date takes precedence over the selection mark in the caption.
  if (m.HatAustritt())
    a.Rahmen1 = QStringLiteral("Persönliche Daten (automatisches Löschen nach dem ") + DatumText(m.Austrittsdatum) +
                QLatin1Char(')');
  else if (m.Selektiert)
    a.Rahmen1 = QStringLiteral("Persönliche Daten (selektiert)");
  else
    a.Rahmen1 = QStringLiteral("Persönliche Daten");
  a.Rahmen2 = QStringLiteral("Beitragsdaten");
  // Any payment type above zaMitfinanziert falls back to page 0, so the notebook page stays in
  // range.
  a.Zahlart = m.Zahlart <= zaMitfinanziert ? m.Zahlart : 0;
  a.Suchtext = SuchEintrag(m);
  // The mail button needs only an "@" and the www button only a ".", while the link field shows
  // for any non-empty link, so a visible link can come with an inactive www button.
  a.MailAktiv = m.EMail.contains(QLatin1Char('@'));
  a.HttpAktiv = m.Link.contains(QLatin1Char('.'));
  a.LinkSichtbar = !m.Link.isEmpty();
  a.EhrenSichtbar = m.IstEhrenmitglied();
  if (m.VorlZahldatum > 0)
    a.HinweisZahlDt = QStringLiteral("Vorläufiges, neues Zahldatum:") + kCRLF + DatumText(m.VorlZahldatum) +
                      QLatin1Char('|');

  FuelleLastschrift(a, db, m, bank);
  // The payer's number is formatted in the database's number format.
  f[QStringLiteral("txtZNr")] = m.HatZahler() ? TMitglied::NummerText(m.Zahler->Mitgliedsnummer, &db) : QString();
  // These blanks are written before the payer walk, so a payer that is not found, or one without
  // an account, leaves empty fields.
  for (const char* name : {"txtZNa", "txtZGd", "txtZAd", "txtZBa", "txtZKo", "txtZIb", "txtZEK"})
    f[QLatin1String(name)] = QString();

  // With hints, the walk runs even without a payer when the co-financing list is wanted; without
  // hints it runs only for a payer and never collects that list.
  if (mitHinweisen) {
    if (const TBenutzer* bearbeiter = m.Bearbeiter.GetZiel(db))
      a.HinweisName = QStringLiteral("Letzte Änderung am ") + ZeitText(m.Bearbeiter.Zeit) + kCRLF +
                      QStringLiteral("durch ") + bearbeiter->Anzeigename() + QLatin1Char('|');
    ZahlerLauf(a, db, m, mitfinanzierte);
  } else if (m.HatZahler()) {
    // The payer page is filled on every refresh, also while the thumb moves.
    ZahlerLauf(a, db, m, false);
  }
  return a;
}

QString StatusAnzahl(int anzahl, int selektiert) {
  // One member gives "Ein Mitglied" whatever the selection count; StatusAnzahl(5, 2) gives "5
  // Mitgl. (2 Sel.)", and StatusAnzahl(5, 0) gives "5 Mitglieder".
  if (anzahl == 1) return QStringLiteral("Ein Mitglied");
  if (selektiert == 0) return QString::number(anzahl) + QStringLiteral(" Mitglieder");
  return QString::number(anzahl) + QStringLiteral(" Mitgl. (") + QString::number(selektiert) + QStringLiteral(" Sel.)");
}

QString StatusDatensatz(int position) { return QStringLiteral("Datensatz ") + QString::number(position); }

QString StatusDatum(int tag) {
  static const char* const kTage[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  const QDate datum = DatumNachTag(tag);
  // QDate::dayOfWeek runs from 1 (Monday) to 7 (Sunday), hence the index minus one; an invalid day
  // leaves the weekday empty but keeps the ", ".
  const QString wochentag = datum.isValid() ? QLatin1String(kTage[datum.dayOfWeek() - 1]) : QString();
  return wochentag + QStringLiteral(", ") + DatumText(tag);
}

std::vector<TNotizEintrag> NotizEintraege(const TOLA& db, const TMitglied& m) {
  std::vector<TNotizEintrag> eintraege;
  for (int i = 0; i < m.Notizen.Anzahl(); ++i) {
    const TNotiz& notiz = m.Notizen[i];
    TNotizEintrag e;
    e.Index = i;
    const TBenutzer* verfasser = notiz.Verfasser.GetZiel(db);
    // An author no longer found among the users falls back to the name stored in the note, and the
    // item then gets no picture.
    const QString autor = verfasser ? verfasser->VollerName : notiz.Verfasser.Name;
    e.Text = notiz.Betreff + QStringLiteral(" (") + autor + QLatin1Char(')');
    if (verfasser) {
      e.Bildindex = verfasser->Bildindex;
      // Picture bytes are copied only for authors with their own picture; others keep just the
      // list picture index.
      if (verfasser->Bildindex == TBenutzer::EigenesBild) e.Bild = verfasser->Bild;
    }
    eintraege.push_back(e);
  }
  if (!eintraege.empty()) {
    TNotizEintrag trenner;
    trenner.Trenner = true;
    eintraege.push_back(trenner);
  }
  TNotizEintrag neu;
  // This item keeps Index -1, which marks it as the "new note" entry.
  neu.Text = QStringLiteral("Neue Notiz für ") + NameVoll(m) + QStringLiteral(" anlegen");
  eintraege.push_back(neu);
  return eintraege;
}

QString NotizHinweis(const TMitglied& m) {
  const int n = m.Notizen.Anzahl();
  const QString name = NameVoll(m);
  if (n == 0) return QStringLiteral("Neue Notiz für ") + name + QStringLiteral(" anlegen.");
  if (n == 1) return QStringLiteral("Für ") + name + QStringLiteral(" ist eine Notiz hinterlegt.");
  return QStringLiteral("Für ") + name + QStringLiteral(" sind ") + QString::number(n) +
         QStringLiteral(" Notizen hinterlegt.");
}

int SuchnummerPruefen(const QString& text) {
  if (!IstGanzzahl(text)) {
    Meldung(QStringLiteral("Die Mitgliedsnummer muß eine ganze Zahl im Bereich von 1 bis 9999 sein."), mtFehler);
    return 0;
  }
  // Only digits: a long text is a large number, never a conversion error.
  const QString ohneNullen = text.size() > 6 ? QStringLiteral("999999") : text;
  const int n = ohneNullen.toInt();
  // A zero or negative value is rejected here, so 0 is returned only on error.
  if (n <= 0 || n >= 100000) {
    Meldung(QStringLiteral("Die Mitgliedsnummer muß im Bereich von 1 bis 99999 liegen."), mtFehler);
    return 0;
  }
  return n;
}

std::vector<TMitglied*> Suchtreffer(const TOLA& db, const QString& text) {
  std::vector<TMitglied*> treffer;
  int position = 0;
  const TMitglied* ab = nullptr;
  // The search starts at the list start (ab is null), and each hit becomes the starting point of
  // the next search. It stops after kSuchtrefferMax hits or when no further member matches.
  while (static_cast<int>(treffer.size()) < kSuchtrefferMax) {
    TMitglied* m = db.Suche(ab, text, position);
    if (!m) break;
    treffer.push_back(m);
    ab = m;
  }
  return treffer;
}

QString SuchEintrag(const TMitglied& m) { return QStringLiteral("Nr. ") + m.NummerText(); }

bool FrageNeueNummer() {
  // Only the "Ja" answer counts as consent; "Nein" and closing the message both give false.
  return Meldung(QStringLiteral("Es wurde kein Mitglied mit der angegebenen Nummer gefunden.") + kCRLF +
                     QStringLiteral("Wollen Sie ein neues Mitglied mit dieser Nummer anlegen?"),
                 mtFrage, kJa | kNein) == erJa;
}

void MeldeAufgenommen(int anzahl) {
  Meldung(QStringLiteral("Das Mitglied wurde aufgenommen.") + kCRLF + kCRLF +
              QStringLiteral("Der derzeitige Bestand beträgt ") + QString::number(anzahl) +
              QStringLiteral(" Mitglieder."),
          mtInformation);
}
