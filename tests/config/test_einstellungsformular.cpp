// Rules of the program settings window: reading the fields, the checks of
// "OK" and writing every setting, or none.

#include "config/U_Einstellungsformular.h"

#include "base/U_Allgemein.h"
#include "base/U_Einstellungen.h"
#include "base/U_Pruefsumme.h"

#include "hilfe/Dateihilfe.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"
#include "sync/U_Ftp.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Blockabstand, DeutschesFormatUnabhaengigVomGebietsschema) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Anzeige {
    qint32 wert;
    const char* text;
  };
  for (const Anzeige& a : {Anzeige{150, "1,50"}, Anzeige{200, "2,00"}, Anzeige{5, "0,05"}, Anzeige{1234, "12,34"}})
    EXPECT_EQ(BlockabstandText(a.wert), QString::fromLatin1(a.text));

  struct Eingabe {
    const char* text;
    bool ok;
    qint32 wert;
  };
  const Eingabe faelle[] = {
      {"2,00", true, 200}, {"1,5", true, 150},   {"3", true, 300},     {",5", true, 50},
      {"1,005", true, 100},  // 100.5: halves go to the even neighbour
      {"1,015", true, 102},  {"1,0151", true, 102}, {"1,0149", true, 101}, {" 2,5 ", true, 250},
      {"1,2,3", false, 0},   {"1.5", false, 0},   {"", false, 0},       {"-1", false, 0},
      {",", false, 0},
  };
  for (const Eingabe& e : faelle) {
    qint32 wert = -1;
    EXPECT_EQ(BlockabstandLesen(QString::fromLatin1(e.text), wert), e.ok) << e.text;
    if (e.ok) {
      EXPECT_EQ(wert, e.wert) << e.text;
    }
  }
  QLocale::setDefault(QLocale::c());
}

namespace {

class Einstellungsformular : public ::testing::Test {
 protected:
  QByteArray Datei() { return Lies(ordner.Einstellungsdatei()); }

  TEinstellungsordner ordner{TEinstellungsordner::mitIniVerzeichnis};
  TTestInteraktion interaktion;
  TSpeicherSchluesselbund schluesselbund;
};

}  // namespace

TEST_F(Einstellungsformular, PruefungenInIhrerReihenfolgeUndNichtsGeschrieben) {
  struct Fall {
    std::function<void(TEinstellungsformular&)> aendern;
    const char* meldungBeginn;
  };
  const Fall faelle[] = {
      {[](auto& f) { f.RandOben = "1a"; }, "Geben Sie als oberen Druckabstand"},
      {[](auto& f) { f.RandLinks = ""; f.RandRechts = "x"; }, "Geben Sie als linken Druckabstand"},
      {[](auto& f) { f.RandRechts = "-1"; }, "Geben Sie als rechten Druckabstand"},
      {[](auto& f) { f.RandUnten = "1,5"; }, "Geben Sie als unteren Druckabstand"},
      {[](auto& f) { f.Zeilenabstand = ""; }, "Geben Sie als Zeilenabstand eine gültige ganze Zahl ein!"},
      {[](auto& f) { f.ZeilenProBlock = "fünf"; }, "Geben Sie als Blockgröße"},
      {[](auto& f) { f.Blockabstand = "1,2,3"; }, "Geben Sie als Blockabstand"},
      {[](auto& f) { f.ProxyPort = "80a"; }, "Geben Sie als Proxy-Port"},
      {[](auto& f) { f.Programme = QStringList(100, "x;y;;"); }, "Die Liste kann höchstens 99"},
      // Texts the settings file cannot hold are refused, never stored with '?'.
      {[](auto& f) {
         f.SelbesVerzeichnis = false;
         f.Sicherungsverzeichnis = QStringLiteral("/home/łukasz/Sicherung");
       },
       "Das Feld „Verzeichnis für die Sicherungskopien“ enthält Zeichen, die OLA nicht speichern kann: „ł“"},
      {[](auto& f) { f.Proxy = QStringLiteral("proxy.şirket.tr"); }, "Das Feld „Proxy“"},
      {[](auto& f) { f.AutoKennwort = QStringLiteral("Łódź"); }, "Das Feld „Kennwort“"},
      {[](auto& f) { f.Programme = QStringList{QStringLiteral("Brief;/opt/北/brief;;")}; },
       "Das Feld „Titel;Befehl;Parameter;Verzeichnis“"},
  };
  for (const Fall& fall : faelle) {
    TEinstellungsformular f = TEinstellungsformular::Laden();
    f.EndeBestaetigen = true;
    f.AutoLogin = QStringLiteral("Kasse");
    f.AutoKennwort = QStringLiteral("kasse");
    fall.aendern(f);
    interaktion.Meldungen.clear();
    EXPECT_FALSE(f.Schreiben()) << fall.meldungBeginn;
    ASSERT_EQ(interaktion.Meldungen.size(), 1u) << fall.meldungBeginn;
    EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith(QString::fromUtf8(fall.meldungBeginn)))
        << interaktion.Meldungen[0].text.toStdString();
    EXPECT_TRUE(Datei().isEmpty()) << fall.meldungBeginn;
    EXPECT_TRUE(schluesselbund.Eintraege.isEmpty()) << fall.meldungBeginn;
  }
}

TEST_F(Einstellungsformular, FrischeEinstellungenUndRueckschreiben) {
  TEinstellungsformular f = TEinstellungsformular::Laden();
  EXPECT_FALSE(f.Sortieren);
  EXPECT_EQ(f.Sortierkriterium, skKeines);
  EXPECT_EQ(f.Blockabstand, QStringLiteral("1,50"));
  EXPECT_TRUE(f.UpdateAktiv);
  EXPECT_TRUE(f.AutoKennwort.isEmpty());
  // FTP is passive unless switched off, and OK keeps it so.
  EXPECT_TRUE(f.FtpPassiv);

  f.Sortieren = true;  // ticked, neither criterion chosen: 204 is not written
  f.Blockabstand = QStringLiteral("2");
  f.FtpJedesmal = true;
  f.FtpTage = QStringLiteral("17");
  f.UpdateAktiv = false;
  f.UpdateTage = 44;
  f.ProxyBenutzer = QStringLiteral("Jörg");
  f.ProxyPort = QStringLiteral("3128");
  f.SelbesVerzeichnis = true;
  f.Tabellen = {QStringLiteral("A;1"), QStringLiteral("B;2"), QStringLiteral("C;3")};
  ASSERT_TRUE(f.Schreiben());
  EXPECT_EQ(EinstellungLesenZahl(204), 0);
  EXPECT_FALSE(Datei().contains("Auto Sortieren"));
  EXPECT_EQ(EinstellungLesen(231), QStringLiteral("200"));
  EXPECT_EQ(EinstellungLesen(245), QStringLiteral("0"));
  EXPECT_EQ(EinstellungLesen(251), QStringLiteral("0"));
  EXPECT_EQ(EinstellungLesen(254), QStringLiteral("3128"));
  EXPECT_EQ(EinstellungLesen(esProxyName), HexText(QStringLiteral("Jörg")));
  EXPECT_EQ(EinstellungLesen(esSicherungsverzeichnis), QStringLiteral("Datei"));
  EXPECT_EQ(EinstellungLesen(403), QStringLiteral("C;3"));
  EXPECT_TRUE(TFtpOptionen::AusEinstellungen().Passiv);

  // Read back; a shorter list clears the entries behind it.
  TEinstellungsformular g = TEinstellungsformular::Laden();
  EXPECT_TRUE(g.FtpJedesmal);
  EXPECT_FALSE(g.UpdateAktiv);
  EXPECT_EQ(g.ProxyBenutzer, QStringLiteral("Jörg"));
  EXPECT_EQ(g.Tabellen.size(), 3);
  g.Tabellen.removeFirst();
  g.Sortierkriterium = skNummer;
  g.Sortieren = true;
  ASSERT_TRUE(g.Schreiben());
  EXPECT_EQ(EinstellungLesenZahl(esTabellen), 2);
  EXPECT_EQ(EinstellungLesen(401), QStringLiteral("B;2"));
  EXPECT_EQ(EinstellungLesen(402), QStringLiteral("C;3"));
  EXPECT_FALSE(Datei().contains("Tabelle 3=C"));
  EXPECT_EQ(EinstellungLesenZahl(204), 2);
}

TEST_F(Einstellungsformular, AutomatischeAnmeldung) {
  TEinstellungsformular f = TEinstellungsformular::Laden();
  f.AutoLogin = QStringLiteral(" Kasse ");
  f.AutoKennwort = QStringLiteral("kasse");
  ASSERT_TRUE(f.Schreiben());
  const QString digest = MD5Hex(QStringLiteral("kasseKasse"));
  EXPECT_EQ(EinstellungLesenGeschuetzt(esAutoLogin), QStringLiteral("Kasse"));
  EXPECT_EQ(EinstellungLesenGeschuetzt(esAutoHash), digest);
  EXPECT_FALSE(Datei().contains(digest.toLatin1()));

  struct Fall {
    const char* login;
    const char* kennwort;
    const char* erwarteterDigest;  // MD5 input, empty = unchanged
  };
  const Fall faelle[] = {
      {"Kasse", "*****", nullptr},   // opened and closed with OK
      {"Vorstand", "", nullptr},     // new login without a new password keeps the digest
      {"Vorstand", "vs", "vsVorstand"},
  };
  for (const Fall& fall : faelle) {
    TEinstellungsformular g = TEinstellungsformular::Laden();
    const QString vorher = EinstellungLesenGeschuetzt(esAutoHash);
    EXPECT_EQ(g.AutoKennwort, QStringLiteral("*****"));
    g.AutoLogin = QString::fromLatin1(fall.login);
    g.AutoKennwort = QString::fromLatin1(fall.kennwort);
    ASSERT_TRUE(g.Schreiben());
    EXPECT_EQ(EinstellungLesenGeschuetzt(esAutoLogin), QString::fromLatin1(fall.login));
    EXPECT_EQ(EinstellungLesenGeschuetzt(esAutoHash),
              fall.erwarteterDigest ? MD5Hex(QString::fromLatin1(fall.erwarteterDigest)) : vorher)
        << fall.login << "/" << fall.kennwort;
  }
}

TEST_F(Einstellungsformular, OhneSchluesselbundWirdNichtsGeschrieben) {
  schluesselbund.Verfuegbar = false;
  TEinstellungsformular f = TEinstellungsformular::Laden();
  f.EndeBestaetigen = true;
  f.ProxyKennwort = QStringLiteral("geheim");
  EXPECT_FALSE(f.Schreiben());
  EXPECT_FALSE(Datei().contains("Ende Meldung"));
  // Without a change of the credentials the keyring is not needed.
  TEinstellungsformular g = TEinstellungsformular::Laden();
  g.EndeBestaetigen = true;
  EXPECT_TRUE(g.Schreiben());
  EXPECT_EQ(EinstellungLesenZahl(201), 1);
}

TEST(Schriftelemente, ReihenfolgeUndNummern) {
  std::vector<int> nummern;
  for (const TSchriftelement& e : Schriftelemente())
    if (e.Nummer > 0) nummern.push_back(e.Nummer);
  EXPECT_EQ(nummern, (std::vector<int>{101, 102, 103, 111, 112, 121, 122, 123, 113, 124, 131, 132}));
  EXPECT_EQ(Schriftelemente()[1].Bezeichnung, QStringLiteral("Vereinsbezeichnung"));
  EXPECT_TRUE(Schriftelemente()[14].Trenner);
}
