/*
 * Holds the editing state of the club master data window. The constructor turns the database's
 * master data into text values in Werte and deep-copies the table templates and, with the archive
 * right, every archived member into owned lists. Template and archive actions touch only these
 * copies, while contribution classes and club accounts change the database at once and mark it
 * changed. Speichern runs the character check and the date reading first; only when both pass does
 * it write the values, move the template copies into the database, replace the archive with its
 * copies and recompute the reference dates.
 */
#include "config/U_Stammdatenformular.h"

#include "base/U_Allgemein.h"
#include "base/U_Interaktion.h"

#include <algorithm>

namespace {

// Shows the text as an error with an OK button and returns false, so a failing check can report
// and fail in one return statement.
bool Fehler(const QString& text) {
  Meldung(text, mtFehler, kOK);
  return false;
}

// The message quotes the text as it was checked, i.e. after comma conversion and trimming, not as
// typed.
bool Konvertierungsfehler(const QString& text) {
  return Fehler(QStringLiteral("'") + text + QStringLiteral("' ist kein gültiges Datum"));
}

// Only the button equal to ja counts as consent; any other answer, including the default, is a
// refusal.
bool Frage(const QString& text, int knoepfe, int ja) {
  // the second button (Cancel or No) is the default
  return Meldung(text, mtFrage, knoepfe, 2) == ja;
}

// A stored mode outside 0..3 is shown as 0; the two yearly dates are shown as day and month only,
// the fixed date in full.
TStichtagwerte LadeStichtag(int art, qint32 letztes, qint32 aktuelles, qint32 fest) {
  return {art >= 0 && art <= 3 ? art : 0, Stammdatenformular::TagMonatText(letztes),
          Stammdatenformular::TagMonatText(aktuelles), DatumText(fest)};
}

}  // namespace

namespace Stammdatenformular {

// Keeps the "DD.MM." part of the "DD.MM.YYYY" text, dropping the year.
QString TagMonatText(qint32 tag) { return DatumText(tag).left(6); }

QString DatumsEingabe(const QString& text) {
  QString ergebnis = text;
  return ergebnis.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Converts commas and trims before checking, so stray spaces around a valid date are accepted.
bool LeseDatum(const QString& text, qint32& tag) {
  const QString eingabe = DatumsEingabe(text).trimmed();
  if (!IstDatum(eingabe)) return Konvertierungsfehler(eingabe);
  tag = TextZuDatum(eingabe);
  return true;
}

// Adds the closing dot only when it is missing, so "TT.MM" and "TT.MM." both become "TT.MM.2000"
// before being read as a full date.
bool LeseTagMonat(const QString& text, qint32& tag) {
  QString eingabe = DatumsEingabe(text).trimmed();
  if (!eingabe.endsWith(QLatin1Char('.'))) eingabe += QLatin1Char('.');
  return LeseDatum(eingabe + QStringLiteral("2000"), tag);
}

}  // namespace Stammdatenformular

using namespace Stammdatenformular;

// ---- loading ------------------------------------------------------------------------------------

TStammdatenbearbeitung::TStammdatenbearbeitung(TOLA& datenbank) : FDatenbank(datenbank) {
  // Text fields are copied as they are; dates become text through DatumText so the window and
  // LeseDatum work on the same format.
  const TStammdaten& s = datenbank.Stammdaten;
  TStammdatenwerte& w = Werte;
  w.Vereinsbezeichnung = s.Vereinsbezeichnung;
  w.Postleitzahl = s.Postleitzahl;
  w.Ort = s.Ort;
  w.Gruendungsdatum = DatumText(s.Gruendungsdatum);
  w.Vereinsnummern = s.Vereinsnummern;
  w.Gruppenname = s.Gruppenname;
  // Capped so the count never exceeds the size of the group name array.
  w.GruppenAnzahl = qMin<int>(s.GruppenAnzahl, MaxGruppen);
  w.RuecklastschriftGruppe = s.RuecklastschriftGruppe;
  w.JubilaeumsAlter = s.JubilaeumsAlter;
  w.EhrungsJahre = s.EhrungsJahre;
  // A stored value of 40 is shown as 32, the same upper bound Speichern applies.
  w.GeburtstagsJahre = qMin<int>(s.GeburtstagsJahre, 32);
  w.Stichtag = LadeStichtag(s.StichtagArt, s.StichtagLetztesJahr, s.StichtagAktuellesJahr, s.StichtagFest);
  w.BeitragsStichtag = LadeStichtag(s.BeitragsStichtagArt, s.BeitragsStichtagLetztesJahr,
                                    s.BeitragsStichtagAktuellesJahr, s.BeitragsStichtagFest);
  w.NullbetraegeMelden = datenbank.NullbetraegeMelden;

  // Each template is copied into a new owned object, so editing in the window never touches the
  // database's list before OK.
  for (int i = 0; i < s.Tabellen.Anzahl(); ++i) {
    auto kopie = std::make_unique<TTabVorlage>();
    kopie->KopiereVon(s.Tabellen[i]);
    FVorlagen.push_back(std::move(kopie));
  }

  // Without a current user or without the archive right, FArchiv stays empty and Speichern leaves
  // the database archive alone.
  const TBenutzer* benutzer = datenbank.AktBenutzer();
  FArchivSichtbar = benutzer && benutzer->HatRecht(Recht::Archiv);
  if (!FArchivSichtbar) return;
  for (const auto& ehemalig : datenbank.Archiv) {
    auto kopie = std::make_unique<TMitglied>(&datenbank);
    kopie->KopiereVon(*ehemalig);
    FArchiv.push_back(std::move(kopie));
  }
}

// ---- table templates -------------------------------------------------------------------------------

QStringList TStammdatenbearbeitung::Gruppennamen() const {
  // Returns all names of the array, not only the first GruppenAnzahl of them.
  QStringList namen;
  for (const QString& name : Werte.Gruppenname) namen << name;
  return namen;
}

bool TStammdatenbearbeitung::VorlageHinzufuegen(const TVorlagenDialog& dialog) {
  // Index -1 matches no template, so the dialog starts from a default one.
  return VorlageDuplizieren(-1, dialog);
}

bool TStammdatenbearbeitung::VorlageDuplizieren(int i, const TVorlagenDialog& dialog) {
  // The limit is checked before the dialog, so nobody fills in a template that could not be added.
  if (AnzahlVorlagen() >= MaxVorlagen)
    return Fehler(QStringLiteral("Es können höchstens ") + QString::number(MaxVorlagen) +
                  QStringLiteral(" Tabellen angelegt werden."));
  auto neu = std::make_unique<TTabVorlage>();
  // An index out of range gives a default template instead of failing.
  if (i >= 0 && i < AnzahlVorlagen()) neu->KopiereVon(*FVorlagen[size_t(i)]);
  // A missing dialog or a cancel drops the new template; nothing is appended.
  if (!dialog || !dialog(*neu, Gruppennamen(), Werte.GruppenAnzahl)) return false;
  FVorlagen.push_back(std::move(neu));
  return true;
}

bool TStammdatenbearbeitung::VorlageAendern(int i, const TVorlagenDialog& dialog) {
  if (i < 0 || i >= AnzahlVorlagen() || !dialog) return false;
  return dialog(*FVorlagen[size_t(i)], Gruppennamen(), Werte.GruppenAnzahl);
}

void TStammdatenbearbeitung::VorlageEntfernen(int i) {
  // An index out of range is ignored silently.
  if (i >= 0 && i < AnzahlVorlagen()) FVorlagen.erase(FVorlagen.begin() + i);
}

void TStammdatenbearbeitung::VerschiebeVorlage(int von, int nach) {
  if (von < 0 || von >= AnzahlVorlagen() || von == nach) return;
  // The target is clamped; with 5 templates, nach 9 becomes 4. Erase then insert puts the template
  // exactly at position nach: moving 1 to 3 removes it, then inserts at index 3 of the four left.
  nach = qBound(0, nach, AnzahlVorlagen() - 1);
  auto vorlage = std::move(FVorlagen[size_t(von)]);
  FVorlagen.erase(FVorlagen.begin() + von);
  FVorlagen.insert(FVorlagen.begin() + nach, std::move(vorlage));
}

// ---- archive -------------------------------------------------------------------------------------

QStringList TStammdatenbearbeitung::Archivzeile(int i) const {
  const TMitglied& m = Archivmitglied(i);
  return {m.NameVorname(), m.Wohnort, DatumText(m.Geburtsdatum, true), DatumText(m.Austrittsdatum, true)};
}

TArchivfarbe TStammdatenbearbeitung::Archivfarbe(int i) const {
  const TMitglied& m = Archivmitglied(i);
  // The removal mark wins over blue; blue needs active FTP synchronisation and a member still to
  // be synchronised.
  if (m.Selektiert) return TArchivfarbe::Rot;
  if (FDatenbank.FtpDaten.IstAktiv() && FDatenbank.ZuSynchronisieren(m)) return TArchivfarbe::Blau;
  return TArchivfarbe::Schwarz;
}

void TStammdatenbearbeitung::MarkiereAlle(bool wert) {
  // Marks only the copies; the database's members are unaffected.
  for (auto& m : FArchiv) m->Selektiert = wert;
}

bool TStammdatenbearbeitung::ArchiveintragEntfernen(int i) {
  if (i < 0 || i >= AnzahlArchiv()) return false;
  const QString text =
      QStringLiteral("Hiermit entfernen Sie ") + Archivmitglied(i).VornameName() +
      QStringLiteral(" endgültig.\r\n\r\nHinweis: Bei Benutzung der Online-Synchronisierung sollten Sie statt dessen "
                     "das Mitglied als gelöscht markieren, sonst wird es beim nächsten Synchronisieren wieder "
                     "erscheinen.");
  // Needs OK; only the copy is dropped, the database archive changes on Speichern.
  if (!Frage(text, kOK | kAbbrechen, erOK)) return false;
  FArchiv.erase(FArchiv.begin() + i);
  return true;
}

bool TStammdatenbearbeitung::ArchivLeeren() {
  // Needs Yes; the database archive is emptied only when Speichern replaces it with the now empty
  // copy list.
  if (!Frage(QStringLiteral("Achtung: Hier wird das gesamte Archiv unwiderruflich gelöscht."), kJa | kNein, erJa))
    return false;
  FArchiv.clear();
  return true;
}

bool TStammdatenbearbeitung::ArchivmitgliedBearbeiten(int i, const TMitgliedDialog& dialog) {
  if (i < 0 || i >= AnzahlArchiv() || !dialog) return false;
  // The dialog works on the copy directly.
  const bool geaendert = dialog(FDatenbank, Archivmitglied(i));
  // The edit keeps the counters of the list a member is in; the copy is in
  // none, so they are recounted.
  FDatenbank.ZaehleNeu();
  return geaendert;
}

// Replaces the database archive by the copies: clears it, starts a new member generation, hands
// each copy over to the database, then recounts. The moved-from pointers are cleared, so FArchiv
// is empty afterwards.
void TStammdatenbearbeitung::SpeichereArchiv() {
  FDatenbank.Archiv.clear();
  TMitglied::NeueGeneration();
  for (auto& kopie : FArchiv) FDatenbank.HaengeAn(std::move(kopie), true);
  FArchiv.clear();
  FDatenbank.ZaehleNeu();
}

// ---- contribution classes and club accounts ---------------------------------------------------------

namespace {

template <class TListeT>
QStringList Eintraege(const TListeT& liste) {
  QStringList eintraege;
  // One "key;Bezeichnung" string per entry, in list order.
  for (int i = 0; i < liste.Anzahl(); ++i) eintraege << liste[i].Schluessel + QLatin1Char(';') + liste[i].Bezeichnung;
  return eintraege;
}

template <class TListeT>
int IndexNach(const TListeT& liste, const QString& schluessel) {
  // Exact comparison with the stored key; the first match wins, -1 when none.
  for (int i = 0; i < liste.Anzahl(); ++i)
    if (liste[i].Schluessel == schluessel) return i;
  return -1;
}

}  // namespace

// Read from the database, not from copies, because classes and accounts change at once.
QStringList TStammdatenbearbeitung::Beitragsklassen() const { return Eintraege(FDatenbank.Stammdaten.Beitragsklassen); }
QStringList TStammdatenbearbeitung::Vereinskonten() const { return Eintraege(FDatenbank.Stammdaten.Vereinskonten); }

int TStammdatenbearbeitung::IndexDerKlasse(const QString& schluessel) const {
  return IndexNach(FDatenbank.Stammdaten.Beitragsklassen, schluessel);
}

int TStammdatenbearbeitung::IndexDesKontos(const QString& schluessel) const {
  return IndexNach(FDatenbank.Stammdaten.Vereinskonten, schluessel);
}

bool TStammdatenbearbeitung::BeitragsklasseHinzufuegen(const TKlassenDialog& dialog) {
  auto klasse = std::make_unique<TBtrKlasse>();
  // Appended only when confirmed; the database is marked changed right away, independent of OK in
  // the master data window.
  if (!dialog || !dialog(*klasse)) return false;
  FDatenbank.Stammdaten.Beitragsklassen.HaengeAn(std::move(klasse));
  FDatenbank.MarkiereGeaendert();
  return true;
}

bool TStammdatenbearbeitung::BeitragsklasseAendern(const QString& schluessel, const TKlassenDialog& dialog) {
  const int i = IndexDerKlasse(schluessel);
  // An unknown key, a missing dialog or a cancel returns false without marking the database
  // changed.
  if (i < 0 || !dialog || !dialog(FDatenbank.Stammdaten.Beitragsklassen[i])) return false;
  FDatenbank.MarkiereGeaendert();
  return true;
}

bool TStammdatenbearbeitung::BeitragsklasseEntfernen(const QString& schluessel) {
  const int i = IndexDerKlasse(schluessel);
  if (i < 0) return false;
  QString text = QStringLiteral("Hiermit entfernen Sie die ausgewählte Beitragsklasse.");
  // The count only extends the question; on OK the class is removed even when members still use
  // its key.
  const int nutzer = NutzerDerBeitragsklasse(FDatenbank, schluessel);
  if (nutzer > 0)
    text += QStringLiteral("\r\n\r\nSie wird noch von ") + MitgliederText(nutzer) + QStringLiteral(" verwendet.");
  if (!Frage(text, kOK | kAbbrechen, erOK)) return false;
  FDatenbank.Stammdaten.Beitragsklassen.Entnimm(i);
  FDatenbank.MarkiereGeaendert();
  return true;
}

bool TStammdatenbearbeitung::VereinskontoHinzufuegen(const TKontoDialog& dialog) {
  auto konto = std::make_unique<TVereinskonto>();
  if (!dialog || !dialog(*konto)) return false;
  FDatenbank.Stammdaten.Vereinskonten.HaengeAn(std::move(konto));
  FDatenbank.MarkiereGeaendert();
  return true;
}

bool TStammdatenbearbeitung::VereinskontoAendern(const QString& schluessel, const TKontoDialog& dialog) {
  const int i = IndexDesKontos(schluessel);
  if (i < 0 || !dialog || !dialog(FDatenbank.Stammdaten.Vereinskonten[i])) return false;
  FDatenbank.MarkiereGeaendert();
  return true;
}

bool TStammdatenbearbeitung::VereinskontoEntfernen(const QString& schluessel) {
  const int i = IndexDesKontos(schluessel);
  if (i < 0) return false;
  QString text = QStringLiteral("Hiermit entfernen Sie das ausgewählte Vereinskonto.");
  // As for classes: members using the key do not block the removal.
  const int nutzer = NutzerDesVereinskontos(FDatenbank, schluessel);
  if (nutzer > 0)
    text += QStringLiteral("\r\n\r\nEs wird noch von ") + MitgliederText(nutzer) + QStringLiteral(" verwendet.");
  if (!Frage(text, kOK | kAbbrechen, erOK)) return false;
  FDatenbank.Stammdaten.Vereinskonten.Entnimm(i);
  FDatenbank.MarkiereGeaendert();
  return true;
}

// ---- OK ------------------------------------------------------------------------------------------

struct TStammdatenbearbeitung::TGeleseneDaten {
  // Converted day numbers: index 0 last year, 1 this year, 2 the fixed date.
  qint32 Gruendungsdatum = 0;
  std::array<qint32, 3> Stichtag{};
  std::array<qint32, 3> BeitragsStichtag{};
};

bool TStammdatenbearbeitung::LeseDaten(TGeleseneDaten& daten) const {
  auto stichtag = [](const TStichtagwerte& w, std::array<qint32, 3>& ziel) {
    // && stops at the first unreadable field, so only one message is shown.
    return LeseTagMonat(w.LetztesJahr, ziel[0]) && LeseTagMonat(w.AktuellesJahr, ziel[1]) &&
           LeseDatum(w.Fest, ziel[2]);
  };
  // Order of the messages: founding date, reference date, contribution reference date.
  return LeseDatum(Werte.Gruendungsdatum, daten.Gruendungsdatum) && stichtag(Werte.Stichtag, daten.Stichtag) &&
         stichtag(Werte.BeitragsStichtag, daten.BeitragsStichtag);
}

bool TStammdatenbearbeitung::Pruefen() const {
  // The read values are discarded; it is the same reading Speichern runs before writing.
  TGeleseneDaten daten;
  return LeseDaten(daten);
}

bool TStammdatenbearbeitung::Speichern() {
  std::vector<TEingabefeld> felder{{QStringLiteral("Vereinsbezeichnung"), &Werte.Vereinsbezeichnung},
                                   {QStringLiteral("Postleitzahl"), &Werte.Postleitzahl},
                                   {QStringLiteral("Ort"), &Werte.Ort},
                                   {QStringLiteral("Vereinsnummern"), &Werte.Vereinsnummern}};
  for (size_t k = 0; k < Werte.Gruppenname.size(); ++k)
    felder.push_back({QStringLiteral("Gruppe %1").arg(k + 1), &Werte.Gruppenname[k]});
  // Both checks come before any write, so a refusal leaves the database unchanged.
  if (!EingabeZeichenPruefen(felder)) return false;
  TGeleseneDaten daten;
  if (!LeseDaten(daten)) return false;
  TStammdaten& s = FDatenbank.Stammdaten;
  const TStammdatenwerte& w = Werte;
  // Only these four texts are trimmed; the group names and the anniversary fields are stored as
  // entered.
  s.Vereinsbezeichnung = w.Vereinsbezeichnung.trimmed();
  s.Postleitzahl = w.Postleitzahl.trimmed();
  s.Ort = w.Ort.trimmed();
  s.Vereinsnummern = w.Vereinsnummern.trimmed();
  s.Gruendungsdatum = daten.Gruendungsdatum;
  s.JubilaeumsAlter = w.JubilaeumsAlter;
  s.EhrungsJahre = w.EhrungsJahre;
  // Values are bounded before narrowing to quint8, so an out-of-range value cannot wrap around.
  s.GeburtstagsJahre = quint8(qBound(0, w.GeburtstagsJahre, 32));
  s.StichtagArt = quint8(qBound(0, w.Stichtag.Art, 3));
  s.StichtagLetztesJahr = daten.Stichtag[0];
  s.StichtagAktuellesJahr = daten.Stichtag[1];
  s.StichtagFest = daten.Stichtag[2];
  s.BeitragsStichtagArt = quint8(qBound(0, w.BeitragsStichtag.Art, 3));
  s.BeitragsStichtagLetztesJahr = daten.BeitragsStichtag[0];
  s.BeitragsStichtagAktuellesJahr = daten.BeitragsStichtag[1];
  s.BeitragsStichtagFest = daten.BeitragsStichtag[2];
  FDatenbank.NullbetraegeMelden = w.NullbetraegeMelden;

  // The database templates are replaced by the moved copies; FVorlagen is cleared since its
  // pointers are now null.
  s.Tabellen.Leeren();
  for (auto& vorlage : FVorlagen) s.Tabellen.HaengeAn(std::move(vorlage));
  FVorlagen.clear();

  s.Gruppenname = w.Gruppenname;
  s.GruppenAnzahl = quint8(qBound(0, w.GruppenAnzahl, MaxGruppen));
  // Accepted are kKeineGruppe and 0..MaxGruppen; anything else is stored as 0.
  const bool gueltig = w.RuecklastschriftGruppe == TStammdaten::kKeineGruppe ||
                       (w.RuecklastschriftGruppe >= 0 && w.RuecklastschriftGruppe <= MaxGruppen);
  s.RuecklastschriftGruppe = gueltig ? quint8(w.RuecklastschriftGruppe) : 0;

  // Only when the archive was loaded; otherwise the empty FArchiv would wipe the database archive.
  if (FArchivSichtbar) SpeichereArchiv();

  FDatenbank.MarkiereGeaendert();
  // Called last, after all reference-date fields are written.
  s.BerechneStichtage();
  return true;
}
