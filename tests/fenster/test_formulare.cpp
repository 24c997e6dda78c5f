// The window "Online-Formulare" against the loopback FTP server: listing,
// upload, download that opens through the hook, rename, delete, and the
// editing buttons that only the right to edit online forms enables.
//
// With OLA_SCHAUBILD=formulare the test "Schaubild" shows the window for
// OLA_SCHAUBILD_SEKUNDEN seconds (default 6) for scripts/screenshots.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "hilfe/Dateihilfe.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"
#include "sync/F_Formulare.h"
#include "sync/FtpTestserver.h"
#include "base/U_Datum.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

QStringList Spalte(const QTreeWidget& liste, int spalte) {
  QStringList texte;
  for (int i = 0; i < liste.topLevelItemCount(); ++i) texte << liste.topLevelItem(i)->text(spalte);
  return texte;
}

class Formularfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Laeuft());
    SetzeJetztFuerTests(Beispielverein::Bezugstag() + 0.5);
    db.Erzeuge(false, true);
    ErzeugeBeispielverein(db, 10, 3);
    db.Dateiname = lokal.filePath(QStringLiteral("verein.ola"));
    db.FtpDaten.Server = server.Server();
    db.FtpDaten.Benutzername = QString::fromLatin1(TFtpTestserver::Benutzer);
    db.FtpDaten.Kennwort = QString::fromLatin1(TFtpTestserver::Kennwort);
    db.FtpDaten.Datei = QStringLiteral("verein.ola");
    db.FtpDaten.Schluessel = QByteArray(16, 'k');
    Kasse()->Rechte = Recht::FormulareAnzeigen | Recht::FormulareBearbeiten;
    db.SetzeAktBenutzer(Kasse());
    SetzeFormularOeffner([this](const QString& pfad, bool imOrdner) {
      Geoeffnet.push_back({pfad, imOrdner});
      return true;
    });
    ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Antrag.pdf")), QByteArray(1536, 'a')));
    ASSERT_TRUE(Schreibe(AmServer(QStringLiteral(".versteckt")), QByteArray(10, 'v')));
  }
  void TearDown() override {
    SetzeFormularOeffner(nullptr);
    EchteUhrVerwenden();
  }
  TBenutzer* Kasse() const { return db.BenutzerNach(QString::fromLatin1(Beispielverein::KasseName), 0); }
  QString AmServer(const QString& name) const { return server.Pfad(QStringLiteral("Formulare/") + name); }
  void Waehle(TfrmFTPFormulare& fenster, const QString& name) {
    const auto treffer = fenster.Liste()->findItems(name, Qt::MatchExactly, 0);
    ASSERT_EQ(treffer.size(), 1) << name.toStdString();
    fenster.Liste()->setCurrentItem(treffer[0]);
  }

  TFtpTestserver server;
  QTemporaryDir lokal;
  TSpeicherSchluesselbund schluesselbund;
  TTestInteraktion interaktion;
  TOLA db;
  std::vector<std::pair<QString, bool>> Geoeffnet;
};

TEST_F(Formularfenster, ListeHochladenOeffnenUmbenennenLoeschen) {
  TfrmFTPFormulare fenster(db, nullptr, server.Optionen());
  EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Online-Formulare"));
  EXPECT_EQ(fenster.Gruppe()->title(), QStringLiteral("Auf dem Server befinden sich folgende Formulare:"));
  ASSERT_TRUE(fenster.Vorbereiten()) << (interaktion.Meldungen.empty() ? "" : interaktion.Meldungen[0].text.toStdString());
  fenster.show();
  EXPECT_EQ(Spalte(*fenster.Liste(), 0), QStringList{QStringLiteral("Antrag.pdf")});
  EXPECT_EQ(Spalte(*fenster.Liste(), 2), QStringList{QStringLiteral("2 kB")});
  EXPECT_EQ(fenster.Gruppe()->title(), SpeicherbedarfText(1536));
  for (const char* knopf : {"Datei hochladen", "Datei umbenennen", "Datei löschen"})
    EXPECT_TRUE(fenster.Knopf(QString::fromUtf8(knopf))->isEnabled()) << knopf;

  // Without a selection nothing happens.
  fenster.Knopf(QStringLiteral("Formular öffnen"))->click();
  EXPECT_TRUE(Geoeffnet.empty());

  const QString satzung = lokal.filePath(QStringLiteral("Auswahl/Satzung.pdf"));
  ASSERT_TRUE(Schreibe(satzung, QByteArray(4000, 's')));
  fenster.DateiWaehlen = [&] { return satzung; };
  fenster.Knopf(QStringLiteral("Datei hochladen"))->click();
  EXPECT_EQ(Lies(AmServer(QStringLiteral("Satzung.pdf"))), Lies(satzung));
  QStringList namen = Spalte(*fenster.Liste(), 0);
  namen.sort();
  EXPECT_EQ(namen, (QStringList{QStringLiteral("Antrag.pdf"), QStringLiteral("Satzung.pdf")}));

  Waehle(fenster, QStringLiteral("Antrag.pdf"));
  fenster.Knopf(QStringLiteral("Formular öffnen"))->click();
  const QString kopie = lokal.filePath(QStringLiteral("Formulare/Antrag.pdf"));
  ASSERT_EQ(Geoeffnet.size(), 1u);
  EXPECT_EQ(Geoeffnet[0], std::make_pair(kopie, false));
  EXPECT_EQ(Lies(kopie), QByteArray(1536, 'a'));
  fenster.Knopf(QStringLiteral("Datei runterladen"))->click();
  ASSERT_EQ(Geoeffnet.size(), 2u);
  EXPECT_TRUE(Geoeffnet[1].second);

  fenster.NeuenNamenErfragen = [](const QString&) { return QStringLiteral("Aufnahmeantrag.pdf"); };
  fenster.Knopf(QStringLiteral("Datei umbenennen"))->click();
  EXPECT_TRUE(QFile::exists(AmServer(QStringLiteral("Aufnahmeantrag.pdf"))));
  EXPECT_FALSE(QFile::exists(AmServer(QStringLiteral("Antrag.pdf"))));

  Waehle(fenster, QStringLiteral("Satzung.pdf"));
  interaktion.Antworten = {erNein};
  fenster.Knopf(QStringLiteral("Datei löschen"))->click();
  EXPECT_TRUE(QFile::exists(AmServer(QStringLiteral("Satzung.pdf"))));
  interaktion.Antworten = {erJa};
  fenster.Knopf(QStringLiteral("Datei löschen"))->click();
  EXPECT_FALSE(QFile::exists(AmServer(QStringLiteral("Satzung.pdf"))));
  EXPECT_EQ(Spalte(*fenster.Liste(), 0), QStringList{QStringLiteral("Aufnahmeantrag.pdf")});
  ASSERT_EQ(interaktion.Meldungen.size(), 2u);
  EXPECT_EQ(interaktion.Meldungen[1].text, QStringLiteral("Hiermit wird die Datei Satzung.pdf vom Server gelöscht."));
}

TEST_F(Formularfenster, NurAnzeigenDarfNichtBearbeiten) {
  Kasse()->Rechte = Recht::FormulareAnzeigen;
  TfrmFTPFormulare fenster(db, nullptr, server.Optionen());
  ASSERT_TRUE(fenster.Vorbereiten());
  for (const char* knopf : {"Formular öffnen", "Datei runterladen"})
    EXPECT_TRUE(fenster.Knopf(QString::fromUtf8(knopf))->isEnabled()) << knopf;
  for (const char* knopf : {"Datei hochladen", "Datei umbenennen", "Datei löschen"})
    EXPECT_FALSE(fenster.Knopf(QString::fromUtf8(knopf))->isEnabled()) << knopf;
}

TEST_F(Formularfenster, OhneVerbindungOeffnetSichDasFensterNicht) {
  db.FtpDaten.Server = QStringLiteral("127.0.0.1:1");
  TfrmFTPFormulare fenster(db, nullptr, server.Optionen());
  EXPECT_FALSE(fenster.Vorbereiten());
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith(QStringLiteral("Keine Verbindung zum FTP-Server")));
}

TEST_F(Formularfenster, Schaubild) {
  if (qgetenv("OLA_SCHAUBILD") != "formulare") GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Beitrittserklärung 2026.docx")), QByteArray(48 * 1024, 'b')));
  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Satzung.pdf")), QByteArray(1234 * 1024, 's')));
  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Vereinslogo.png")), QByteArray(310 * 1024, 'l')));
  TfrmFTPFormulare fenster(db, nullptr, server.Optionen());
  ASSERT_TRUE(fenster.Vorbereiten());
  Waehle(fenster, QStringLiteral("Satzung.pdf"));
  fenster.show();
  fenster.move(40, 40);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
