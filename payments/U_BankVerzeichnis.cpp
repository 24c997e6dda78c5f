#include "payments/U_BankVerzeichnis.h"
#include "base/U_Datei.h"

#include "base/U_Zeichensatz.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Columns (1-based, inclusive) of the directory line.
struct TSpalte {
  int von, bis;
};
constexpr TSpalte sBankleitzahl{1, 8};
constexpr TSpalte sMerkmal{9, 9};
constexpr TSpalte sBezeichnung{10, 67};
constexpr TSpalte sPostleitzahl{68, 72};
constexpr TSpalte sOrt{73, 107};
constexpr TSpalte sKurzbezeichnung{108, 134};
constexpr TSpalte sBIC{140, 150};
constexpr TSpalte sPruefverfahren{151, 152};
constexpr TSpalte sAenderung{159, 159};
constexpr TSpalte sIBANRegel{169, 172};
constexpr TSpalte sIBANRegelVersion{173, 174};
constexpr int kZeilenlaenge = 168;

QString Spalte(const QString& zeile, TSpalte s) { return zeile.mid(s.von - 1, s.bis - s.von + 1); }
QByteArray Text(const QString& zeile, TSpalte s) { return Cp1252::Kodiere(Spalte(zeile, s).trimmed()); }

bool NurZiffern(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The file is Latin-1 as published; a UTF-8 copy is accepted as well.
QString Dekodiere(const QByteArray& inhalt) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(inhalt);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(inhalt);
}

QString ZeilenFehler(int nummer, const QString& grund) {
  return QStringLiteral("Zeile %1 der Bankleitzahlendatei: %2").arg(nummer).arg(grund);
}

}  // namespace

int PruefverfahrenAusKennung(const QString& kennung) {
  if (kennung.size() != 2 || kennung[1] < u'0' || kennung[1] > u'9') return -1;
  const int ziffer = kennung[1].unicode() - u'0';
  const QChar erstes = kennung[0];
  if (erstes >= u'0' && erstes <= u'9') return (erstes.unicode() - u'0') * 10 + ziffer;
  if (erstes >= u'A' && erstes <= u'Z') return std::min(100 + (erstes.unicode() - u'A') * 10 + ziffer, 255);
  return -1;
}

bool LiesBundesbankText(const QByteArray& inhalt, std::vector<TBanksatz>& banken, QString& fehler,
                        TBundesbankAuskunft* auskunft) {
  banken.clear();
  TBundesbankAuskunft gefunden;
  bool alleMitRegel = true;
  const QStringList zeilen = Dekodiere(inhalt).split(u'\n');
  for (int i = 0; i < zeilen.size(); ++i) {
    QString zeile = zeilen[i];
    while (zeile.endsWith(u'\r')) zeile.chop(1);
    if (zeile.trimmed().isEmpty()) continue;
    const int nummer = i + 1;
    if (zeile.size() < kZeilenlaenge) {
      fehler = ZeilenFehler(nummer, QStringLiteral("Die Zeile hat weniger als 168 Zeichen."));
      return false;
    }
    if (Spalte(zeile, sMerkmal) != QLatin1String("1")) continue;
    TBanksatz bank;
    const QString blz = Spalte(zeile, sBankleitzahl);
    if (!NurZiffern(blz)) {
      fehler = ZeilenFehler(nummer, QStringLiteral("Die Bankleitzahl \"%1\" besteht nicht aus acht Ziffern.").arg(blz));
      return false;
    }
    const int verfahren = PruefverfahrenAusKennung(Spalte(zeile, sPruefverfahren));
    if (verfahren < 0) {
      fehler = ZeilenFehler(nummer, QStringLiteral("Unbekannte Prüfziffernmethode \"%1\".").arg(Spalte(zeile, sPruefverfahren)));
      return false;
    }
    const QString aenderung = Spalte(zeile, sAenderung);
    if (aenderung != QLatin1String(" ") && !QStringLiteral("ADUM").contains(aenderung)) {
      fehler = ZeilenFehler(nummer, QString::fromUtf8("Unbekanntes Änderungskennzeichen \"%1\".").arg(aenderung));
      return false;
    }
    if (aenderung == QLatin1String("D")) ++gefunden.Geloescht;
    bank.Bankleitzahl = blz.toLatin1();
    bank.Bezeichnung = Text(zeile, sBezeichnung);
    bank.Postleitzahl = Text(zeile, sPostleitzahl);
    bank.Ort = Text(zeile, sOrt);
    bank.Kurzbezeichnung = Text(zeile, sKurzbezeichnung);
    bank.BIC = Text(zeile, sBIC);
    bank.Pruefverfahren = static_cast<std::uint8_t>(verfahren);
    if (zeile.size() >= sIBANRegelVersion.bis && !Spalte(zeile, {sIBANRegel.von, sIBANRegelVersion.bis}).trimmed().isEmpty()) {
      const QString regel = Spalte(zeile, sIBANRegel);
      const QString version = Spalte(zeile, sIBANRegelVersion);
      if (!NurZiffern(regel) || !NurZiffern(version)) {
        fehler = ZeilenFehler(nummer, QStringLiteral("Die IBAN-Regel \"%1\" besteht nicht aus sechs Ziffern.").arg(regel + version));
        return false;
      }
      bank.IBANRegel = static_cast<std::uint16_t>(regel.toInt());
      bank.IBANRegelVersion = static_cast<std::uint8_t>(version.toInt());
    } else {
      alleMitRegel = false;
    }
    banken.push_back(std::move(bank));
  }
  if (banken.empty()) {
    fehler = QStringLiteral("Die Bankleitzahlendatei enthält keine Bank.");
    return false;
  }
  gefunden.MitIBANRegeln = alleMitRegel;
  if (auskunft != nullptr) *auskunft = gefunden;
  return true;
}

bool LiesBundesbankDatei(const QString& pfad, std::vector<TBanksatz>& banken, QString& fehler,
                         TBundesbankAuskunft* auskunft) {
  QFile datei(pfad);
  if (!datei.open(QIODevice::ReadOnly)) {
    fehler = QStringLiteral("Die Bankleitzahlendatei \"%1\" kann nicht geöffnet werden.").arg(pfad);
    return false;
  }
  return LiesBundesbankText(datei.readAll(), banken, fehler, auskunft);
}

TVerzeichnisDateien BaueVerzeichnis(std::vector<TBanksatz> banken) {
  std::stable_sort(banken.begin(), banken.end(),
                   [](const TBanksatz& a, const TBanksatz& b) { return a.Bankleitzahl < b.Bankleitzahl; });
  banken.erase(std::unique(banken.begin(), banken.end(),
                           [](const TBanksatz& a, const TBanksatz& b) { return a.Bankleitzahl == b.Bankleitzahl; }),
               banken.end());

  TVerzeichnisDateien dateien;
  dateien.AnzahlBanken = static_cast<int>(banken.size());
  for (const TBanksatz& bank : banken) dateien.Daten += KodiereBanksatz(bank);

  // A node covers the banks [von, bis) that share the first `ebene` digits.
  struct TKnoten {
    int von, bis, ebene;
  };
  std::vector<TIndexsatz> saetze;
  std::vector<TKnoten> knoten;  // parallel to saetze
  auto kinderAnhaengen = [&](int von, int bis, int ebene) {
    const int erster = static_cast<int>(saetze.size());
    for (int i = von; i < bis;) {
      const char ziffer = banken[static_cast<std::size_t>(i)].Bankleitzahl[ebene];
      int j = i;
      while (j < bis && banken[static_cast<std::size_t>(j)].Bankleitzahl[ebene] == ziffer) ++j;
      saetze.push_back({ziffer, -1, 0});
      knoten.push_back({i, j, ebene + 1});
      i = j;
    }
    return erster;
  };
  kinderAnhaengen(0, dateien.AnzahlBanken, 0);
  saetze.push_back({'0', -1, 0});  // end of the first level
  knoten.push_back({0, 0, 0});
  // Breadth first: every node's children follow as one block.
  for (std::size_t r = 0; r < saetze.size(); ++r) {
    const TKnoten k = knoten[r];
    if (k.ebene == 0) continue;
    if (k.ebene == kBLZLaenge) {
      saetze[r].Ziel = k.von;
      continue;
    }
    const int erster = kinderAnhaengen(k.von, k.bis, k.ebene);
    saetze[r].Ziel = erster;
    saetze[r].Anzahl = static_cast<std::uint16_t>(saetze.size() - static_cast<std::size_t>(erster));
  }
  for (const TIndexsatz& s : saetze) dateien.Index += KodiereIndexsatz(s);
  return dateien;
}

bool SchreibeBankverzeichnis(const std::vector<TBanksatz>& banken, const QString& ordner, QString& fehler, int* anzahl) {
  for (const TBanksatz& bank : banken) {
    if (bank.Bankleitzahl.size() != kBLZLaenge || bank.Bankleitzahl == "00000000" ||
        !std::all_of(bank.Bankleitzahl.begin(), bank.Bankleitzahl.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      fehler = QStringLiteral("Ungültige Bankleitzahl \"%1\".").arg(QString::fromLatin1(bank.Bankleitzahl));
      return false;
    }
  }
  if (banken.empty()) {
    fehler = QStringLiteral("Das BLZ-Verzeichnis enthält keine Bank.");
    return false;
  }
  if (!QDir().mkpath(ordner)) {
    fehler = QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(ordner);
    return false;
  }
  const TVerzeichnisDateien dateien = BaueVerzeichnis(banken);
  const QDir dir(ordner);
  const std::pair<const char*, const QByteArray*> ziele[] = {{kBankDatenDatei, &dateien.Daten},
                                                               {kBankIndexDatei, &dateien.Index}};
  for (const auto& [name, inhalt] : ziele) {
    // Unbuffered: commit() does not report a failing final flush, so every
    // write has to reach the file (or fail) at once.
    const QString ziel = dir.filePath(QString::fromLatin1(name));
    if (!SchreibeDateiAtomar(ziel, *inhalt)) {
      fehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(ziel);
      return false;
    }
  }
  if (anzahl != nullptr) *anzahl = dateien.AnzahlBanken;
  return true;
}
