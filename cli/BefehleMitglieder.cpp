#include "cli/BefehleMitglieder.h"

#include "cli/Sitzung.h"
#include "core/U_Mitglied.h"
#include "base/U_Datum.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QVariant>

namespace {

using TWerte = QList<QPair<QString, QVariant>>;

// What stands in place of contribution and account data without the right.
const QString Verborgen = QStringLiteral("***");

QString Datum(qint32 tag) { return DatumText(tag, true); }

QString BenutzerText(const TVerweisBen& verweis) {
  if (verweis.Name.isEmpty() && verweis.Zeit == 0) return QString();
  return verweis.Name + (verweis.Zeit != 0 ? QStringLiteral(", ") + ZeitText(verweis.Zeit) : QString());
}

QString ZahlartText(quint8 zahlart) {
  switch (zahlart) {
    case zaRechnung: return QStringLiteral("Rechnung");
    case zaLastschrift: return QStringLiteral("Lastschrift");
    case zaMitfinanziert: return QStringLiteral("mitfinanziert");
    default: return QStringLiteral("unbekannt (%1)").arg(zahlart);
  }
}

// The stored fields of a member and the values derived from them.
TWerte MitgliedWerte(const TMitglied& m, qint32 bezug, bool beitragSichtbar, bool notizenSichtbar) {
  auto beitrag = [beitragSichtbar](const QVariant& wert) { return beitragSichtbar ? wert : QVariant(Verborgen); };
  const TJubilaeum jubilaeum = m.Altersjubilaeum(bezug);
  TWerte w = {
      {"Mitgliedsnummer", m.NummerText()},
      {"Selektiert", m.Selektiert},
      {"Ersteller", BenutzerText(m.Ersteller)},
      {"Bearbeiter", BenutzerText(m.Bearbeiter)},
      {"Entferner", BenutzerText(m.Entferner)},
      {"Nachname", m.Nachname},
      {"Vorname", m.Vorname},
      {"Zusatz", m.Zusatz},
      {"Titel", m.Titel},
      {"Geschlecht", m.Geschlecht ? QStringLiteral("m") : QStringLiteral("w")},
      {"Geburtsdatum", Datum(m.Geburtsdatum)},
      {"Strasse", m.Strasse},
      {"Postleitzahl", m.Postleitzahl},
      {"Wohnort", m.Wohnort},
      {"Land", m.Land},
      {"Festnetz", m.Festnetz},
      {"Mobilruf", m.Mobilruf},
      {"EMail", m.EMail},
      {"Link", m.Link},
      {"Eintrittsdatum", Datum(m.Eintrittsdatum)},
      {"EhrenmitgliedSeit", Datum(m.EhrenmitgliedSeit)},
      {"Austrittsdatum", Datum(m.Austrittsdatum)},
      {"Austrittsgrund", m.Austrittsgrund},
      {"Anrechnungsjahre", m.Anrechnungsjahre},
      {"Ehrung", m.Ehrung},
      {"Abteilungen", m.Abteilungen},
      {"Gruppen", m.GruppenBinaer()},
      {"Beitragsschluessel", beitrag(m.Beitragsschluessel)},
      {"Zahlart", beitrag(ZahlartText(m.Zahlart))},
      {"GezahltBis", beitrag(Datum(m.GezahltBis))},
      {"VorlZahldatum", beitrag(Datum(m.VorlZahldatum))},
  };
  if (m.Konto) {
    const TMitgliedskonto& k = *m.Konto;
    w += TWerte{
        {"IBAN", beitrag(k.IBAN)},
        {"Bankleitzahl", beitrag(k.Bankleitzahl)},
        {"Kontonummer", beitrag(k.Kontonummer)},
        {"Kontoinhaber", beitrag(k.Kontoinhaber)},
        {"Mandatsreferenz", beitrag(k.Mandatsreferenz)},
        {"Mandatsdatum", beitrag(Datum(k.Mandatsdatum))},
        {"Erstlastschrift", beitrag(Datum(k.Erstlastschrift))},
        {"Empfaengerkonto", beitrag(k.Empfaengerkonto)},
    };
  }
  if (m.HatZahler()) {
    w += TWerte{
        {"Zahler", TMitglied::NummerText(m.Zahler->Mitgliedsnummer, m.Datenbank())},
        {"ZahlerName", m.ZahlerName()},
    };
  }
  if (notizenSichtbar) w.append({"Notizen", m.Notizen.Anzahl()});
  w += TWerte{
      {"Fremdfelder", qint64(m.Fremdfelder.size())},
      {"Alter", m.Alter(bezug)},
      {"BeitragsAlter", m.BeitragsAlter()},
      {"Mitgliedschaftsjahre", m.Mitgliedschaftsjahre(bezug)},
      {"FaelligeEhrung", m.FaelligeEhrung(bezug)},
      {"Jubilaeum", jubilaeum.Alter},
      {"JubilaeumTag", jubilaeum.Alter != 0 ? Datum(jubilaeum.Tag) : QString()},
      {"NameVorname", m.NameVorname()},
      {"NameKurz", m.NameKurz(0)},
      {"Adresse", m.Adresse()},
      {"GruppenText", m.GruppenText(false)},
      {"Beitragsbezeichnung", beitrag(m.Beitragsbezeichnung())},
      {"BeitragText", beitrag(m.BeitragText(0, true))},
  };
  return w;
}

QString AlsText(const QVariant& wert) {
  if (wert.typeId() == QMetaType::Bool) return wert.toBool() ? QStringLiteral("ja") : QStringLiteral("nein");
  return wert.toString();
}

class TMitgliederBefehl : public TDatenbankBefehl {
 public:
  TMitgliederBefehl()
      : TDatenbankBefehl(QStringLiteral("mitglieder"),
                         QStringLiteral("Zeigt jedes Mitglied (oder das Archiv) mit seinen Feldern und abgeleiteten "
                                        "Werten.")) {
    ArchivOption();
    Parser.addOption(QCommandLineOption(QStringLiteral("bezug"),
                                        QStringLiteral("Bezugsdatum für Alter, Mitgliedschaft, Ehrungen und Jubiläen "
                                                       "(Vorgabe: Stichtag der Vereinsstammdaten)."),
                                        QStringLiteral("TT.MM.JJJJ")));
    JsonOption();
  }

 protected:
  int PruefeAufruf() override {
    FBezug = DatumOption(QStringLiteral("bezug"));
    if (FBezug < 0)
      return AufrufFehler(QStringLiteral("Ungültiges Bezugsdatum: \"%1\".").arg(Parser.value(QStringLiteral("bezug"))));
    return ausOK;
  }
  quint32 NoetigesRecht() const override { return ArchivRecht(); }

  int MitDatenbank(TOLA& db) override {
    const qint32 bezug = FBezug != 0 ? FBezug : db.Stammdaten.Stichtag;
    const bool archiv = ImArchiv();
    const TBenutzer* benutzer = db.AktBenutzer();
    const bool beitragSichtbar = benutzer && benutzer->HatRecht(Recht::BeitragAnzeigen);
    const bool notizenSichtbar = benutzer && benutzer->HatRecht(Recht::NotizenAnzeigen, Recht::NotizenBearbeiten);
    const auto& liste = archiv ? db.Archiv : db.Mitglieder;

    if (Json()) {
      // Streamed member by member: a list of tens of thousands never stands
      // in memory as one document. The keys in the order of a QJsonObject.
      Aus() << "{\n    \"Anzahl\": " << liste.size() << ",\n    \"Bezugsdatum\": \"" << DatumText(bezug)
            << "\",\n    \"Liste\": \"" << (archiv ? "Archiv" : "Mitglieder") << "\",\n    \"Mitglieder\": [";
      bool erstes = true;
      for (const auto& m : liste) {
        QJsonObject objekt;
        for (const auto& [name, wert] : MitgliedWerte(*m, bezug, beitragSichtbar, notizenSichtbar))
          objekt.insert(name, QJsonValue::fromVariant(wert));
        Aus() << (erstes ? "\n        " : ",\n        ") << QJsonDocument(objekt).toJson(QJsonDocument::Compact);
        erstes = false;
      }
      Aus() << (erstes ? "]\n}\n" : "\n    ]\n}\n");
      return ausOK;
    }
    Aus() << (archiv ? "Archiv" : "Mitglieder") << ": " << liste.size() << ", Bezugsdatum " << DatumText(bezug) << "\n";
    for (const auto& m : liste) {
      Aus() << "\n";
      for (const auto& [name, wert] : MitgliedWerte(*m, bezug, beitragSichtbar, notizenSichtbar))
        Aus() << name << ": " << AlsText(wert) << "\n";
    }
    return ausOK;
  }

 private:
  qint32 FBezug = 0;
};

}  // namespace

void RegistriereMitgliederBefehle() { RegistriereBefehl<TMitgliederBefehl>(); }
