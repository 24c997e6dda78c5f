// Member text export: the file byte for byte, quoting, the refusal of the
// open database, and the round trip import -> export of a generated file.

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "exchange/U_Textexport.h"
#include "exchange/U_Textimport.h"
#include "base/U_Datum.h"

#include "Austauschhilfe.h"
#include "hilfe/TestInteraktion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

QByteArray Inhalt(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Textexport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ordner.isValid());
    db.Erzeuge(false, true);
    db.Stammdaten.GruppenAnzahl = 4;
  }
  TMitglied& Neu(quint16 nummer, const char* nachname) {
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Nachname = QString::fromUtf8(nachname);
    m.Geburtsdatum = D(1, 2, 1980);
    m.Eintrittsdatum = D(15, 3, 2001);
    return m;
  }
  QString Datei(const char* name) const { return ordner.filePath(QString::fromUtf8(name)); }

  TTestInteraktion ia;
  QTemporaryDir ordner;
  TOLA db;
};

const QByteArray kKopf =
    "Mitgl.-Nr;Nachname;Vorname;Zusatz;Stra\xDF" "e;PLZ;Wohnort;Geburt;Geschl.;Telefon;Email;Eintritt;Anrechn.;"
    "Ehrenmitl.;Ehrung;Abteilungen;Gruppen;BTS;BLZ;Kto.-Nr.;Kto.-Inh.;IBAN;Mandat;Ma.-Dat.;EKS;ZMG;BIC\r\n";

TEST_F(Textexport, DateiByteFuerByte) {
  db.MGNFormat = QStringLiteral("0000");
  TMitglied& a = Neu(7, "Müller");
  a.Vorname = QStringLiteral("Jürgen");
  a.Zusatz = QStringLiteral("jun.");
  a.Strasse = QStringLiteral("Hauptstraße 1 ");  // stored texts are not trimmed
  a.Postleitzahl = QStringLiteral("50667");
  a.Wohnort = QStringLiteral("Köln");
  a.Festnetz = QStringLiteral("0221 123");
  a.EMail = QStringLiteral("j@example.org");
  a.Anrechnungsjahre = 3;
  a.EhrenmitgliedSeit = D(1, 1, 2020);
  a.Ehrung = 25;
  a.Abteilungen = QStringLiteral("Fußball,Tennis");
  a.SetzeGruppe(1, true);
  a.SetzeGruppe(3, true);
  a.Beitragsschluessel = QStringLiteral("E");
  a.Konto = std::make_unique<TMitgliedskonto>();
  a.Konto->Bankleitzahl = QStringLiteral("37050198");
  a.Konto->Kontonummer = QStringLiteral("1234");
  a.Konto->Kontoinhaber = QStringLiteral("Müller, Jürgen");
  a.Konto->IBAN = QStringLiteral("DE02370501980000001234");
  a.Konto->Mandatsreferenz = QStringLiteral("0007J");
  a.Konto->Mandatsdatum = D(2, 1, 2014);
  a.Konto->Empfaengerkonto = QStringLiteral("HAUPT");
  a.Konto->BIC = QStringLiteral("COLSDE33XXX");
  TMitglied& b = Neu(12, "Weiß");
  b.Geschlecht = false;
  b.Geburtsdatum = 0;  // written as 30.12.1899
  b.Zahlart = zaMitfinanziert;
  b.Zahler = std::make_unique<TVerweisMitgl>();
  b.Zahler->SetzeMitglied(&a);
  TMitglied& c = Neu(13, "Ex");
  db.HaengeAn(TMitglied::Neu(db, 14), true).Nachname = QStringLiteral("Archiviert");
  c.Austrittsdatum = D(1, 1, 2030);  // members with an exit date are exported

  const QString ziel = Datei("mitglied.txt");
  ASSERT_TRUE(ExportiereMitglieder(db, ziel));
  const QByteArray erwartet =
      kKopf +
      "0007;M\xFCller;J\xFCrgen;jun.;Hauptstra\xDF" "e 1 ;50667;K\xF6ln;01.02.1980;m;0221 123;j@example.org;"
      "15.03.2001;3;01.01.2020;25;Fu\xDF" "ball,Tennis;1010;E;37050198;1234;M\xFCller, J\xFCrgen;"
      "DE02370501980000001234;0007J;02.01.2014;HAUPT;;COLSDE33XXX\r\n"
      "0012;Wei\xDF;;;;;;30.12.1899;w;;;15.03.2001;0;;0;;0000;;;;;;;;;0007;\r\n"
      "0013;Ex;;;;;;01.02.1980;m;;;15.03.2001;0;;0;;0000;;;;;;;;;;\r\n";
  EXPECT_EQ(Inhalt(ziel), erwartet);
  EXPECT_EQ(ia.Wartetexte, std::vector<QString>({QStringLiteral("Exportiere Datensätze")}));
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Alle Datensätze wurden erfolgreich exportiert."));
  // Each line: 26 separators.
  for (const QByteArray& zeile : erwartet.split('\n')) {
    if (!zeile.isEmpty()) {
      EXPECT_EQ(zeile.count(';'), 26) << zeile.constData();
    }
  }
}

TEST_F(Textexport, FelderMitTrennerAnfuehrungszeichenOderZeilenumbruch) {
  TMitglied& m = Neu(1, "Groß; Klein");
  m.Vorname = QStringLiteral("Eva \"Evi\"");
  m.Strasse = QStringLiteral("Zeile 1\r\nZeile 2");
  m.Wohnort = QStringLiteral("Ort\nmit LF");
  const QString zeile = Exportzeile(m, QStringLiteral(";"), false);
  EXPECT_TRUE(zeile.startsWith(QStringLiteral(
      "001;\"Groß; Klein\";\"Eva \"\"Evi\"\"\";;\"Zeile 1\r\nZeile 2\";;\"Ort\nmit LF\";01.02.1980;")))
      << zeile.toStdString();
  // The separator asked for decides what is quoted.
  EXPECT_EQ(ExportFeld(QStringLiteral("a,b"), QStringLiteral(",")), QStringLiteral("\"a,b\""));
  EXPECT_EQ(ExportFeld(QStringLiteral("a,b"), QStringLiteral(";")), QStringLiteral("a,b"));
}

TEST_F(Textexport, OffeneDatenbankWirdNichtUeberschrieben) {
  db.Dateiname = Datei("verein.ola");
  ASSERT_TRUE(db.SpeichereUnter(db.Dateiname, false));
  const QByteArray vorher = Inhalt(db.Dateiname);
  // Names are compared as canonical paths: a link to the file is the file.
  ASSERT_TRUE(QFile::link(db.Dateiname, Datei("verweis.ola")));
  for (const QString& name : {db.Dateiname, Datei("verweis.ola"), ordner.path() + QStringLiteral("/./verein.ola")}) {
    ia.Meldungen.clear();
    EXPECT_FALSE(ExportiereMitglieder(db, name)) << name.toStdString();
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(ia.Meldungen[0].text, QStringLiteral("Diese Datei ist bereits geöffnet."));
  }
  EXPECT_EQ(Inhalt(db.Dateiname), vorher);
}

TEST_F(Textexport, NichtAnlegbareDatei) {
  EXPECT_FALSE(ExportiereText(db, ordner.filePath(QStringLiteral("fehlt/x.txt")), QStringLiteral(";")));
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Die Datei konnte nicht angelegt werden."));
}

// Import of a generated file, then export: the same bytes again.
TEST_F(Textexport, ImportDannExportErgibtDieDatei) {
  const QByteArray original = Austausch::ErzeugeMitgliederdatei(800);
  const QString eingabe = Datei("eingabe.txt");
  {
    QFile f(eingabe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
  }
  TOLA ziel;
  ziel.Erzeuge(false, true);
  TTextimport imp;
  ASSERT_TRUE(imp.LadeDatei(eingabe));
  ASSERT_EQ(imp.Tabelle.size(), 800u);
  ASSERT_EQ(imp.Spalten, 27);
  for (int k = 1; k <= 27; ++k) imp.SetzeZuordnung(k, Austausch::ExportCodes()[k - 1]);
  ASSERT_TRUE(imp.Importiere(ziel, TImportziel::Mitgliederliste, true)) << ia.Meldungen.back().text.toStdString();
  const QString ausgabe = Datei("ausgabe.txt");
  ASSERT_TRUE(ExportiereMitglieder(ziel, ausgabe));
  const QByteArray zurueck = Inhalt(ausgabe);
  const QList<QByteArray> a = original.split('\n'), b = zurueck.split('\n');
  ASSERT_EQ(a.size(), b.size());
  for (int i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "Zeile " << i + 1;
}

}  // namespace
