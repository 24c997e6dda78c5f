#include "cli/BefehleMitglieder.h"

#include "cli/Sitzung.h"
#include "core/U_Mitglied.h"
#include "base/U_Datum.h"

#include <QJsonArray>
#include <QTextStream>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Field names are fixed ASCII words.
using TWerte = QList<QPair<const char*, QVariant>>;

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
        {"BIC", beitrag(k.BIC)},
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

// A text as a JSON string, escaped the way QJsonDocument writes it.
void SchreibeJsonText(QByteArray& aus, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const auto zuMaskieren = [](char z) { return z == '"' || z == '\\' || static_cast<unsigned char>(z) < 0x20; };
  aus += '"';
  if (std::none_of(utf8.begin(), utf8.end(), zuMaskieren)) {
    aus += utf8;
  } else {
    for (const char zeichen : utf8) {
      switch (zeichen) {
        case '"': aus += "\\\""; break;
        case '\\': aus += "\\\\"; break;
        case '\b': aus += "\\b"; break;
        case '\f': aus += "\\f"; break;
        case '\n': aus += "\\n"; break;
        case '\r': aus += "\\r"; break;
        case '\t': aus += "\\t"; break;
        default:
          if (zuMaskieren(zeichen))
            aus += "\\u00" + QByteArray::number(static_cast<unsigned char>(zeichen), 16).rightJustified(2, '0');
          else
            aus += zeichen;
      }
    }
  }
  aus += '"';
}

void SchreibeJsonWert(QByteArray& aus, const QVariant& wert) {
  switch (wert.typeId()) {
    case QMetaType::Bool: aus += wert.toBool() ? "true" : "false"; return;
    case QMetaType::QString: SchreibeJsonText(aus, wert.toString()); return;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::UChar: case QMetaType::SChar: case QMetaType::Char:
      aus += QByteArray::number(wert.toLongLong());
      return;
    default: {
      // Whatever else comes, written by QJsonDocument itself.
      const QByteArray feld = QJsonDocument(QJsonArray{QJsonValue::fromVariant(wert)}).toJson(QJsonDocument::Compact);
      aus += feld.mid(1, feld.size() - 2);
    }
  }
}

// Bytes that are UTF-8 already go straight to the output, behind what the
// text stream holds.
void SchreibeRoh(QTextStream& strom, QByteArray& block) {
  strom.flush();
  std::fwrite(block.constData(), 1, static_cast<size_t>(block.size()), stdout);
  std::fflush(stdout);
  block.clear();
}

// The values as a compact JSON object with its keys in order, as
// QJsonObject writes it, without building one per member (that cost more
// than everything else of the command).
void SchreibeJsonObjekt(QByteArray& aus, const TWerte& werte) {
  // Every member has one of a few sets of keys: their order is found once.
  static std::vector<std::pair<std::vector<const char*>, std::vector<qsizetype>>> reihenfolgen;
  std::vector<const char*> schluessel;
  schluessel.reserve(static_cast<size_t>(werte.size()));
  for (const auto& [name, wert] : werte) schluessel.push_back(name);
  const auto gleich = [](const std::vector<const char*>& a, const std::vector<const char*>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const char* x, const char* y) { return std::strcmp(x, y) == 0; });
  };
  auto bekannt = std::find_if(reihenfolgen.cbegin(), reihenfolgen.cend(),
                              [&](const auto& eintrag) { return gleich(eintrag.first, schluessel); });
  if (bekannt == reihenfolgen.cend()) {
    std::vector<qsizetype> folge(schluessel.size());
    std::iota(folge.begin(), folge.end(), 0);
    std::sort(folge.begin(), folge.end(), [&schluessel](qsizetype a, qsizetype b) {
      return std::strcmp(schluessel[static_cast<size_t>(a)], schluessel[static_cast<size_t>(b)]) < 0;
    });
    reihenfolgen.emplace_back(schluessel, folge);
    bekannt = reihenfolgen.cend() - 1;
  }
  aus += '{';
  bool erstes = true;
  for (const qsizetype i : bekannt->second) {
    if (!erstes) aus += ',';
    erstes = false;
    aus += '"';
    aus += werte[i].first;
    aus += "\":";
    SchreibeJsonWert(aus, werte[i].second);
  }
  aus += '}';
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
      // Streamed in blocks of members: a list of tens of thousands never
      // stands in memory as one document.
      Aus() << "{\n    \"Anzahl\": " << liste.size() << ",\n    \"Bezugsdatum\": \"" << DatumText(bezug)
            << "\",\n    \"Liste\": \"" << (archiv ? "Archiv" : "Mitglieder") << "\",\n    \"Mitglieder\": [";
      QByteArray block;
      bool erstes = true;
      for (const auto& m : liste) {
        block += erstes ? "\n        " : ",\n        ";
        SchreibeJsonObjekt(block, MitgliedWerte(*m, bezug, beitragSichtbar, notizenSichtbar));
        erstes = false;
        if (block.size() > 1 << 20) SchreibeRoh(Aus(), block);
      }
      block += erstes ? "]\n}\n" : "\n    ]\n}\n";
      SchreibeRoh(Aus(), block);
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
