#include "shell/U_Mitgliedsformular.h"

#include "base/U_Zeichensatz.h"
#include "payments/U_Bank.h"
#include "payments/U_SEPARegeln.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QDate>

namespace {

TStammdatenWaechter& Waechter() {
  static TStammdatenWaechter waechter;
  return waechter;
}

bool Fehler(const QString& text) {
  Meldung(text, mtFehler, kOK);
  return false;
}

// Copies a date text into a date field: empty for 0.
QString DatumOderLeer(qint32 tag) { return DatumText(tag, true); }

}  // namespace

// ---- free helpers ---------------------------------------------------------------------------

namespace Mitgliedsformular {

const std::vector<std::pair<QString, QString>>& Laender() {
  static const std::vector<std::pair<QString, QString>> laender = {
      {"D", "Deutschland"}, {"A", "Österreich"}, {"B", "Belgien"},   {"CH", "Schweiz"},
      {"CN", "China"},      {"CZ", "Tschechien"}, {"E", "Spanien"},  {"F", "Frankreich"},
      {"I", "Italien"},     {"NL", "Niederlande"}, {"PL", "Polen"},
  };
  return laender;
}

QStringList Austrittstermine() {
  QStringList termine;
  const QDate heute = DatumNachTag(Heute());
  const QDate ersterDesMonats(heute.year(), heute.month(), 1);
  for (int i = 0; i < 25; ++i) {
    const QDate monat = ersterDesMonats.addMonths(i);
    termine << DatumText(TagNachDatum(QDate(monat.year(), monat.month(), monat.daysInMonth())));
  }
  return termine;
}

QStringList Austrittsgruende() {
  return {QStringLiteral("Austritt"), QStringLiteral("Ausschluß"), QStringLiteral("Todesfall")};
}

qint32 FruehestesMandatsdatum() { return TagAus(2014, 1, 20); }

int Zahlernummer(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  if (t.size() > 5) return -1;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  const int nummer = t.toInt();
  return nummer <= 65535 ? nummer : -1;
}

qint32 DatumOderNull(const QString& text) {
  if (text.trimmed().isEmpty() || !IstDatum(text)) return 0;
  return TextZuDatum(text);
}

}  // namespace Mitgliedsformular

using namespace Mitgliedsformular;

void SetzeStammdatenWaechter(TStammdatenWaechter waechter) { Waechter() = std::move(waechter); }

// ---- the form ---------------------------------------------------------------------------------

TMitgliedsbearbeitung::TMitgliedsbearbeitung(TOLA& datenbank, TBank* bank) : FDatenbank(datenbank), FBank(bank) {}

bool TMitgliedsbearbeitung::HatRecht(quint32 a, quint32 b) const {
  const TBenutzer* benutzer = FDatenbank.AktBenutzer();
  return benutzer && benutzer->HatRecht(a, b);
}

void TMitgliedsbearbeitung::BerechneSeiten() {
  FSeiten.Persoenlich = HatRecht(Recht::PersoenlicheDaten, Recht::MitgliederHinzufuegen);
  FSeiten.Gruppen = HatRecht(Recht::Gruppen, Recht::MitgliederHinzufuegen);
  FSeiten.Beitrag = HatRecht(Recht::BeitragBearbeiten, Recht::MitgliederHinzufuegen);
  FSeiten.BeitragSichtbar = HatRecht(Recht::BeitragAnzeigen);
  FSeiten.Austritt = HatRecht(Recht::MitgliederHinzufuegen);
  FSeiten.AustrittSichtbar = !Hinzufuegen;
}

void TMitgliedsbearbeitung::Laden(TMitglied& m) {
  FMitglied = &m;
  FGruppennamen.clear();
  BerechneSeiten();
  TMitgliedsformular w;
  w.Nachname = m.Nachname;
  w.Vorname = m.Vorname;
  w.Zusatz = m.Zusatz;
  w.Titel = m.Titel;
  w.Maennlich = m.Geschlecht;
  w.Strasse = m.Strasse;
  w.Land = m.Land;
  w.Postleitzahl = m.Postleitzahl;
  w.Wohnort = m.Wohnort;
  w.Festnetz = m.Festnetz;
  w.Mobilruf = m.Mobilruf;
  w.EMail = m.EMail;
  w.Link = m.Link;
  w.Geburtsdatum = m.Geburtsdatum;
  w.Eintrittsdatum = m.Eintrittsdatum;
  w.Abteilungen = m.Abteilungen;
  w.Anrechnungsjahre = m.Anrechnungsjahre;
  w.EhrenmitgliedSeit = DatumOderLeer(m.EhrenmitgliedSeit);
  w.Ehrung = m.Ehrung;
  w.Gruppen = m.Gruppen;

  w.Beitragsschluessel = m.Beitragsschluessel;
  w.GezahltBis = m.GezahltBis;
  w.VorlaeufigGesetzt = m.VorlZahldatum != 0;
  w.VorlaeufigAktiv = w.VorlaeufigGesetzt;
  w.VorlaeufigText = w.VorlaeufigGesetzt
                         ? QStringLiteral("vorläufig bis zum ") + DatumText(m.VorlZahldatum) + QStringLiteral(" bezahlt")
                         : QStringLiteral("kein vorläufiges Datum hinterlegt");
  w.Zahlart = m.Zahlart <= zaMitfinanziert ? int(m.Zahlart) : int(zaLastschrift);
  if (m.Konto) {
    const TMitgliedskonto& k = *m.Konto;
    w.Bankleitzahl = BLZText(k.Bankleitzahl);
    w.Kontonummer = KontoText(k.Kontonummer);
    w.IBAN = IBANText(k.IBAN);
    w.BIC = k.BIC;
    w.Mandatsreferenz = k.Mandatsreferenz;
    w.Mandatsdatum = DatumOderLeer(k.Mandatsdatum);
    w.Kontoinhaber = k.Kontoinhaber;
    w.Empfaengerkonto = k.Empfaengerkonto;
    if (FBank) w.Bankname = FBank->BanknameZu(k.Bankleitzahl, k.IBAN);
  }
  if (m.HatZahler()) {
    const TMitglied* zahler = m.Zahler->GetZiel(FDatenbank);
    w.Zahlernummer = zahler ? zahler->NummerText() : QStringLiteral("?");
  }
  w.Austrittsdatum = DatumOderLeer(m.Austrittsdatum);
  w.Austrittsgrund = m.Austrittsgrund;
  Werte = w;
}

// ---- OK -----------------------------------------------------------------------------------------

bool TMitgliedsbearbeitung::PruefeOK() {
  if (!PruefeZeichen()) return false;
  if (FSeiten.Persoenlich && !PruefePersoenlich()) return false;
  if (!Archivmodus && FSeiten.BeitragPruefen() && !PruefeBeitrag()) return false;
  if (FSeiten.Austritt && !Werte.Austrittsdatum.trimmed().isEmpty() && !IstDatum(Werte.Austrittsdatum))
    return Fehler(QStringLiteral("Ungültiges Austrittsdatum."));
  return true;
}

bool TMitgliedsbearbeitung::PruefeZeichen() {
  TMitgliedsformular& w = Werte;
  std::vector<TEingabefeld> felder;
  if (FSeiten.Persoenlich)
    felder = {{QStringLiteral("Nachname"), &w.Nachname},   {QStringLiteral("Vorname"), &w.Vorname},
              {QStringLiteral("Zusatz"), &w.Zusatz},       {QStringLiteral("Titel"), &w.Titel},
              {QStringLiteral("Straße"), &w.Strasse},      {QStringLiteral("Land"), &w.Land},
              {QStringLiteral("Postleitzahl"), &w.Postleitzahl}, {QStringLiteral("Wohnort"), &w.Wohnort},
              {QStringLiteral("Festnetz"), &w.Festnetz},   {QStringLiteral("Mobilruf"), &w.Mobilruf},
              {QStringLiteral("E-Mail"), &w.EMail},        {QStringLiteral("Link"), &w.Link},
              {QStringLiteral("Abteilungen"), &w.Abteilungen}};
  if (FSeiten.Beitrag)
    for (TEingabefeld f : std::vector<TEingabefeld>{{QStringLiteral("Beitragsschlüssel"), &w.Beitragsschluessel},
                                                    {QStringLiteral("Mandatsreferenz"), &w.Mandatsreferenz},
                                                    {QStringLiteral("Kontoinhaber"), &w.Kontoinhaber},
                                                    {QStringLiteral("Empfängerkonto"), &w.Empfaengerkonto}})
      felder.push_back(f);
  if (FSeiten.Austritt) felder.push_back({QStringLiteral("Austrittsgrund"), &w.Austrittsgrund});
  if (!EingabeZeichenPruefen(felder)) return false;
  for (const auto& [k, name] : FGruppennamen) {
    QString text = name;
    if (!EingabeZeichenPruefen(text, QStringLiteral("Gruppe %1").arg(k))) return false;
    FGruppennamen[k] = text;
  }
  return true;
}

bool TMitgliedsbearbeitung::PruefePersoenlich() {
  if (Werte.Nachname.trimmed().isEmpty()) return Fehler(QStringLiteral("Geben Sie bitte einen Nachnamen ein!"));
  if (Werte.Vorname.trimmed().isEmpty()) return Fehler(QStringLiteral("Geben Sie bitte einen Vornamen ein!"));
  if (Werte.Eintrittsdatum < Werte.Geburtsdatum)
    return Fehler(QStringLiteral("Das Eintrittsdatum darf nicht vor dem Geburtsdatum liegen."));
  return true;
}

bool TMitgliedsbearbeitung::PruefeBeitrag() {
  if (!FDatenbank.Stammdaten.Beitragsklasse(Werte.Beitragsschluessel.trimmed()))
    return Fehler(QStringLiteral("Geben Sie bitte einen gültigen Beitragsschlüssel an."));
  const bool bankverbindung = !Werte.Bankleitzahl.trimmed().isEmpty() || !Werte.Kontonummer.trimmed().isEmpty() ||
                              !Werte.IBAN.trimmed().isEmpty();
  if (Werte.Zahlart != zaLastschrift && bankverbindung &&
      Meldung(QStringLiteral("Als Zahlungmethode wurde nicht Lastschrift gewählt, obwohl eine Bankverbindung "
                             "angegeben wurde. Bankverbindung wird gelöscht. Fortfahren?"),
              mtFrage, kJa | kNein, 2) != erJa)
    return false;
  if (Werte.Zahlart == zaLastschrift) {
    if (!bankverbindung)
      return Fehler(QStringLiteral("Geben Sie bitte eine Bankverbindung an oder stellen Sie die Zahlmethode um!"));
    if (!PruefeLastschrift()) return false;
  }
  if (Werte.Zahlart == zaMitfinanziert && !PruefeZahlendesMitglied()) return false;
  return true;
}

bool TMitgliedsbearbeitung::PruefeLastschrift() {
  if (FBank && FBank->Geoeffnet() &&
      !FBank->FrageBankverbindung(OhneLeerzeichen(Werte.Bankleitzahl), OhneLeerzeichen(Werte.Kontonummer), false,
                                  OhneLeerzeichen(Werte.IBAN)))
    return false;
  if (const QString bic = OhneLeerzeichen(Werte.BIC).toUpper(); !bic.isEmpty() && !BICGueltig(bic))
    return Fehler(QStringLiteral("Der BIC \"%1\" ist ungültig.").arg(bic));
  if (Werte.Mandatsreferenz.trimmed().isEmpty())
    return Fehler(QStringLiteral("Bitte geben Sie eine Mandatsreferenznummer an!"));
  if (!IstDatum(Werte.Mandatsdatum)) return Fehler(QStringLiteral("Ungültiges oder kein Mandatsdatum angegeben."));
  if (Werte.Kontoinhaber.trimmed().isEmpty()) return Fehler(QStringLiteral("Geben Sie bitte einen Kontoinhaber an!"));
  if (!FDatenbank.Stammdaten.Vereinskonto(Werte.Empfaengerkonto.trimmed()))
    return Fehler(QStringLiteral("Geben Sie bitte einen gültigen Empfängerkontoschlüssel an!"));
  return true;
}

bool TMitgliedsbearbeitung::PruefeZahlendesMitglied() {
  const int nummer = Zahlernummer(Werte.Zahlernummer);
  if (nummer < 0) return Fehler(QStringLiteral("Ungültige Mitgliedsnummer für das zahlende Mitglied eingegeben."));
  if (FMitglied && nummer == FMitglied->Mitgliedsnummer)
    return Fehler(QStringLiteral(
        "Als zahlende Mitgliedsnummer darf nicht die Nummer des aktuellen Mitglieds eingegeben werden."));
  if (nummer == 0) return Fehler(QStringLiteral("Bitte eine zahlende Mitgliedsnummer eingeben!"));
  return FDatenbank.PruefeZahler(FMitglied ? FMitglied->Mitgliedsnummer : 0, static_cast<quint16>(nummer));
}

// ---- writing back -------------------------------------------------------------------------------

void TMitgliedsbearbeitung::Speichern() {
  if (!FMitglied) return;
  if (FSeiten.Persoenlich) SpeicherePersoenlich();
  if (FSeiten.Gruppen) FMitglied->Gruppen = Werte.Gruppen;
  if (FSeiten.BeitragPruefen()) SpeichereBeitrag();
  if (FSeiten.Austritt) SpeichereAustritt();
  UebernimmGruppennamen();
}

void TMitgliedsbearbeitung::SpeicherePersoenlich() {
  TMitglied& m = *FMitglied;
  m.Geschlecht = Werte.Maennlich;
  m.Nachname = Werte.Nachname.trimmed();
  m.Vorname = Werte.Vorname.trimmed();
  m.Zusatz = Werte.Zusatz.trimmed();
  m.Titel = Werte.Titel.trimmed();
  m.Strasse = Werte.Strasse.trimmed();
  m.Land = Werte.Land.trimmed();
  m.Postleitzahl = Werte.Postleitzahl.trimmed();
  m.Wohnort = Werte.Wohnort.trimmed();
  m.Festnetz = Werte.Festnetz.trimmed();
  m.Mobilruf = Werte.Mobilruf.trimmed();
  m.EMail = Werte.EMail.trimmed();
  m.Link = Werte.Link.trimmed();
  m.Geburtsdatum = Werte.Geburtsdatum;
  m.Eintrittsdatum = Werte.Eintrittsdatum;
  m.Abteilungen = Werte.Abteilungen.trimmed();
  m.EhrenmitgliedSeit = DatumOderNull(Werte.EhrenmitgliedSeit);
  m.Ehrung = static_cast<quint8>(qBound(0, Werte.Ehrung, 100));
  m.Anrechnungsjahre = static_cast<quint8>(qBound(0, Werte.Anrechnungsjahre, 100));
}

void TMitgliedsbearbeitung::SpeichereBeitrag() {
  TMitglied& m = *FMitglied;
  m.Beitragsschluessel = Werte.Beitragsschluessel.trimmed().left(5);
  m.GezahltBis = Werte.GezahltBis;
  if (!Werte.VorlaeufigGesetzt) m.VorlZahldatum = 0;
  m.Zahlart = static_cast<quint8>(qBound(0, Werte.Zahlart, 2));
  std::unique_ptr<TMitgliedskonto> altesKonto = std::move(m.Konto);
  m.Zahler.reset();
  if (Archivmodus) return;
  if (m.Zahlart == zaLastschrift) {
    auto konto = std::make_unique<TMitgliedskonto>();
    konto->Bankleitzahl = GespeicherteBLZ(Werte.Bankleitzahl);
    konto->Kontonummer = GespeicherteKontonummer(Werte.Kontonummer);
    konto->Kontoinhaber = Werte.Kontoinhaber.trimmed();
    konto->IBAN = OhneLeerzeichen(Werte.IBAN);
    konto->BIC = OhneLeerzeichen(Werte.BIC).toUpper();
    konto->Mandatsreferenz = Werte.Mandatsreferenz.trimmed();
    konto->Mandatsdatum = DatumOderNull(Werte.Mandatsdatum);
    konto->Empfaengerkonto = Werte.Empfaengerkonto.trimmed().left(5);
    // The same mandate on the same account keeps its debit history.
    if (altesKonto && altesKonto->Mandatsreferenz == konto->Mandatsreferenz && altesKonto->IBAN == konto->IBAN)
      konto->Erstlastschrift = altesKonto->Erstlastschrift;
    // What the bank last collected stays, so that the next debit can announce
    // a changed IBAN or mandate reference.
    if (altesKonto) {
      konto->EingezogenIBAN = altesKonto->EingezogenIBAN;
      konto->EingezogenMandatsreferenz = altesKonto->EingezogenMandatsreferenz;
      konto->EingezogenAm = altesKonto->EingezogenAm;
    }
    m.Konto = std::move(konto);
  } else if (m.Zahlart == zaMitfinanziert) {
    const int nummer = Zahlernummer(Werte.Zahlernummer);
    const TMitglied* zahler = nummer > 0 ? FDatenbank.MitgliedNr(static_cast<quint16>(nummer)).Mitglied : nullptr;
    if (zahler) {
      m.Zahler = std::make_unique<TVerweisMitgl>();
      m.Zahler->SetzeMitglied(zahler);
    }
  }
}

void TMitgliedsbearbeitung::SpeichereAustritt() {
  TMitglied& m = *FMitglied;
  const qint32 alt = m.Austrittsdatum;
  m.Austrittsdatum = DatumOderNull(Werte.Austrittsdatum);
  m.Austrittsgrund = Werte.Austrittsgrund.trimmed();
  if (m.Austrittsdatum != 0 && m.Austrittsdatum != alt)
    m.Entferner.SetzeBenutzer(FDatenbank.AktBenutzer(), true);
  else if (alt != 0 && m.Austrittsdatum == 0)
    m.Entferner.SetzeBenutzer(nullptr, false);
}

void TMitgliedsbearbeitung::UebernimmGruppennamen() {
  if (FGruppennamen.empty()) return;
  for (const auto& [k, name] : FGruppennamen) FDatenbank.Stammdaten.Gruppenname[k - 1] = name;
  FGruppennamen.clear();
  FDatenbank.MarkiereGeaendert();
}

// ---- input helpers --------------------------------------------------------------------------------

bool TMitgliedsbearbeitung::KontoinhaberVorschlagen() {
  if (!Werte.Kontoinhaber.isEmpty()) return false;
  Werte.Kontoinhaber = (Werte.Nachname + QStringLiteral(", ") + Werte.Vorname + QLatin1Char(' ') + Werte.Zusatz).trimmed();
  return true;
}

bool TMitgliedsbearbeitung::IBANVorschlagen() {
  if (!Werte.IBAN.isEmpty()) return false;
  const QString iban = IBANVorschlag(FBank, Werte.Bankleitzahl, Werte.Kontonummer);
  if (iban.isEmpty()) return false;
  Werte.IBAN = iban;
  return true;
}

bool TMitgliedsbearbeitung::MandatsreferenzVorschlagen() {
  if (!Werte.Mandatsreferenz.isEmpty() || Werte.Vorname.trimmed().isEmpty() || !FMitglied) return false;
  Werte.Mandatsreferenz = FMitglied->MandatsreferenzVorschlag(Werte.Vorname, Werte.Geburtsdatum);
  return true;
}

bool TMitgliedsbearbeitung::MandatsdatumVorschlagen() {
  if (!Werte.Mandatsdatum.isEmpty()) return false;
  Werte.Mandatsdatum = DatumText(qMax(Werte.Eintrittsdatum, FruehestesMandatsdatum()));
  return true;
}

bool TMitgliedsbearbeitung::EintrittsdatumVerlassen() {
  if (Werte.GezahltBis != TMitglied::GezahltBisVorgabe) return false;
  Werte.GezahltBis = Werte.Eintrittsdatum - 1;
  return true;
}

void TMitgliedsbearbeitung::BanknameAktualisieren() {
  Werte.Bankname = FBank && FBank->Geoeffnet()
                       ? FBank->BanknameZu(OhneLeerzeichen(Werte.Bankleitzahl), OhneLeerzeichen(Werte.IBAN))
                       : QString();
}

QString TMitgliedsbearbeitung::DatumsEingabe(const QString& text) {
  QString t = text;
  return t.replace(QLatin1Char(','), QLatin1Char('.'));
}

bool TMitgliedsbearbeitung::DatumsfeldVerlassen(QString& text) {
  if (text.trimmed().isEmpty()) return true;
  if (!IstDatum(text)) return Fehler(QStringLiteral("Ungültiges Datum!"));
  text = DatumText(TextZuDatum(text));
  return true;
}

bool TMitgliedsbearbeitung::Schluesselauswahl(int art, TSchluesselAuswahl& auswahl) const {
  const QString& schluessel = art == saBeitragsklasse ? Werte.Beitragsschluessel : Werte.Empfaengerkonto;
  return FDatenbank.Stammdaten.SchluesselAuswahl(art, schluessel, auswahl);
}

TOLA::TZahlerAuswahl TMitgliedsbearbeitung::Zahlerauswahl() const {
  const int nummer = Zahlernummer(Werte.Zahlernummer);
  return FDatenbank.ZahlerKandidaten(static_cast<quint16>(qMax(nummer, 0)), Werte.Nachname, Werte.Wohnort,
                                     Werte.Postleitzahl, FMitglied ? FMitglied->Mitgliedsnummer : 0);
}

void TMitgliedsbearbeitung::ZahlerUebernehmen(quint16 nummer) {
  Werte.Zahlernummer = TMitglied::NummerText(nummer, &FDatenbank);
}

// ---- groups ---------------------------------------------------------------------------------------

int TMitgliedsbearbeitung::Gruppenanzahl() const { return FDatenbank.Stammdaten.AngeboteneGruppen(); }

QString TMitgliedsbearbeitung::Gruppenname(int k) const {
  const auto it = FGruppennamen.find(k);
  return it != FGruppennamen.end() ? it->second : FDatenbank.Stammdaten.GruppenName(k);
}

bool TMitgliedsbearbeitung::DarfGruppeUmbenennen() {
  if (!FDatenbank.PruefeRecht(Recht::Stammdaten)) return false;
  return !Waechter() || Waechter()(FDatenbank);
}

QString TMitgliedsbearbeitung::GruppenFrage(int k) {
  return QStringLiteral("Bitte geben Sie die Bezeichnung der Gruppe ") + QString::number(k) +
         QStringLiteral(" ein.\r\n\r\nHinweis: Diese Änderung betrifft die Vereinsstammdatun und wirkt sich auf "
                        "alle Mitglieder aus.");
}

void TMitgliedsbearbeitung::BenenneGruppeUm(int k, const QString& name) {
  if (k < 1 || k > MaxGruppen) return;
  FGruppennamen[k] = name;
}

// ---- exit page --------------------------------------------------------------------------------------

TErfassungsangabe TMitgliedsbearbeitung::Angabe(const TVerweisBen& verweis) const {
  TErfassungsangabe angabe;
  const TBenutzer* benutzer = verweis.GetZiel(FDatenbank);
  if (!benutzer) return angabe;
  angabe.Sichtbar = true;
  angabe.Benutzer = benutzer;
  QString name = benutzer->VollerName;
  if (!benutzer->Funktion.trimmed().isEmpty()) name += QStringLiteral(", ") + benutzer->Funktion;
  angabe.Durch = QStringLiteral("durch ") + name;
  angabe.Am = QStringLiteral("am ") + ZeitText(verweis.Zeit) + QLatin1Char('.');
  return angabe;
}

TErfassungsangabe TMitgliedsbearbeitung::Entfernung() const {
  return FMitglied ? Angabe(FMitglied->Entferner) : TErfassungsangabe{};
}
TErfassungsangabe TMitgliedsbearbeitung::Aufnahme() const {
  return FMitglied ? Angabe(FMitglied->Ersteller) : TErfassungsangabe{};
}
TErfassungsangabe TMitgliedsbearbeitung::LetzteBearbeitung() const {
  return FMitglied ? Angabe(FMitglied->Bearbeiter) : TErfassungsangabe{};
}

// ---- flows ------------------------------------------------------------------------------------------

TMitglied* NeuesMitglied(TOLA& datenbank, TBank* bank, quint16 nummer, const TFormularZeigen& zeigen) {
  std::unique_ptr<TMitglied> neu = TMitglied::Neu(datenbank, nummer);
  if (neu->Mitgliedsnummer == 0) return nullptr;  // every number in use (told)
  TMitgliedsbearbeitung formular(datenbank, bank);
  formular.Hinzufuegen = true;
  formular.Titel = QStringLiteral("Mitglied ") + neu->NummerText() + QStringLiteral(" hinzufügen");
  formular.Laden(*neu);
  if (!zeigen(formular)) return nullptr;
  formular.Speichern();
  return &datenbank.FuegeNeuesMitgliedHinzu(std::move(neu));
}

TMitglied* DupliziereMitglied(TOLA& datenbank, TBank* bank, const TMitglied& vorlage, const TFormularZeigen& zeigen) {
  std::unique_ptr<TMitglied> kopie = TMitglied::Duplikat(vorlage);
  kopie->SetzeDatenbank(&datenbank);
  if (kopie->Mitgliedsnummer == 0) return nullptr;
  TMitgliedsbearbeitung formular(datenbank, bank);
  formular.Titel = QStringLiteral("Mitglied ") + kopie->NummerText() + QStringLiteral(" hinzufügen (dupliziert)");
  formular.Laden(*kopie);
  if (!zeigen(formular)) return nullptr;
  formular.Speichern();
  return &datenbank.FuegeNeuesMitgliedHinzu(std::move(kopie), true);
}

bool BearbeiteMitglied(TOLA& datenbank, TBank* bank, TMitglied& mitglied, bool archivmodus,
                       const TFormularZeigen& zeigen) {
  TMitglied kopie(&datenbank);
  kopie.KopiereVon(mitglied);
  TMitgliedsbearbeitung formular(datenbank, bank);
  formular.Archivmodus = archivmodus;
  formular.Titel = QStringLiteral("Mitglied ") + mitglied.NummerText() + QStringLiteral(" bearbeiten: ") +
                   mitglied.NameVorname();
  formular.Laden(kopie);
  if (!zeigen(formular)) return false;
  formular.Speichern();
  datenbank.UebernimmBearbeitung(mitglied, kopie);
  return true;
}
