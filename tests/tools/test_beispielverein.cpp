#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"
#include "payments/U_Pruefziffer.h"
#include "payments/U_SEPARegeln.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Pruefsumme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

std::unique_ptr<TOLA> Beispiel(int anzahl, quint32 saat) {
  auto db = std::make_unique<TOLA>();
  db->Erzeuge(false, true);
  ErzeugeBeispielverein(*db, anzahl, saat);
  return db;
}

// The plain body as a save would write it; the counter is fixed, so two
// databases with the same records give the same bytes.
QByteArray Rumpf(TOLA& db) {
  db.Verschleiert = false;
  db.Speicherzaehler = 0;
  TOLAStream stream;
  EXPECT_TRUE(db.SchreibeStream(stream, 0));
  return stream.Daten().mid(OLADatei::PosRumpf);
}

class BeispielvereinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { verein = Beispiel(2000, 42).release(); }
  static void TearDownTestSuite() {
    delete verein;
    verein = nullptr;
  }
  static TOLA* verein;
  TTestInteraktion ia;
};
TOLA* BeispielvereinTest::verein = nullptr;

void PruefeKonto(const TKonto& k, const QString& wer) {
  SCOPED_TRACE(wer.toStdString());
  EXPECT_TRUE(IBANGueltig(k.IBAN)) << k.IBAN.toStdString();
  EXPECT_EQ(k.IBAN.mid(4, 8), k.Bankleitzahl);
  EXPECT_EQ(k.IBAN.mid(12).toLongLong(), k.Kontonummer.toLongLong());
  TKontoZiffern ziffern{};
  ASSERT_TRUE(ZiffernAusText(k.IBAN.mid(12).toStdString(), ziffern));
  EXPECT_EQ(PruefeKontonummer(0, ziffern), TPruefung::Gueltig);
  EXPECT_FALSE(k.Kontoinhaber.trimmed().isEmpty());
}

}  // namespace

TEST_F(BeispielvereinTest, GleicheSaatGleicheDatenAndereSaatAndere) {
  auto a = Beispiel(300, 7);
  auto b = Beispiel(300, 7);
  auto c = Beispiel(300, 8);
  const QByteArray rumpfA = Rumpf(*a);
  EXPECT_EQ(rumpfA, Rumpf(*b));
  EXPECT_NE(rumpfA, Rumpf(*c));
  EXPECT_EQ(a->Mitglieder.size(), 300u);
}

TEST_F(BeispielvereinTest, KennungenSindGueltig) {
  const TStammdaten& s = verein->Stammdaten;
  ASSERT_GE(s.Vereinskonten.Anzahl(), 2);
  int mitGlaeubiger = 0;
  for (int i = 0; i < s.Vereinskonten.Anzahl(); ++i) {
    const TVereinskonto& k = s.Vereinskonten[i];
    PruefeKonto(k, k.Schluessel);
    if (k.Glaeubigerident.isEmpty()) continue;
    ++mitGlaeubiger;
    EXPECT_TRUE(GlaeubigerIDGueltig(k.Glaeubigerident)) << k.Glaeubigerident.toStdString();
  }
  EXPECT_GT(mitGlaeubiger, 0);

  int konten = 0;
  for (const auto* liste : {&verein->Mitglieder, &verein->Archiv}) {
    for (const auto& m : *liste) {
      if (!m->Konto) continue;
      ++konten;
      PruefeKonto(*m->Konto, m->NummerText());
      EXPECT_TRUE(m->Konto->Mandatsreferenz.startsWith(m->NummerText()));
      EXPECT_TRUE(s.Vereinskonto(m->Konto->Empfaengerkonto)) << m->Konto->Empfaengerkonto.toStdString();
    }
  }
  EXPECT_GT(konten, 1000);
}

TEST_F(BeispielvereinTest, MitgliederSindStimmig) {
  const TStammdaten& s = verein->Stammdaten;
  ASSERT_EQ(verein->Mitglieder.size(), 2000u);
  EXPECT_EQ(verein->Archiv.size(), 60u);
  const qint32 heute = Beispielverein::Bezugstag();
  std::set<QString> klassen;
  int mitfinanziert = 0;
  int familie = 0;
  for (size_t i = 0; i < verein->Mitglieder.size(); ++i) {
    TMitglied& m = *verein->Mitglieder[i];
    SCOPED_TRACE(m.NummerText().toStdString());
    EXPECT_EQ(m.Mitgliedsnummer, i + 1);
    EXPECT_GE(m.Geburtsdatum, TagAus(1930, 1, 1));
    EXPECT_LE(m.Geburtsdatum, TagAus(2020, 12, 31));
    EXPECT_GT(m.Eintrittsdatum, m.Geburtsdatum);
    EXPECT_LT(m.Eintrittsdatum, heute);
    EXPECT_TRUE(s.Beitragsklasse(m.Beitragsschluessel)) << m.Beitragsschluessel.toStdString();
    klassen.insert(m.Beitragsschluessel);
    if (m.Zahlart == zaLastschrift) {
      EXPECT_TRUE(m.Konto);
    }
    if (m.Zahlart != zaMitfinanziert) {
      EXPECT_FALSE(m.HatZahler());
      continue;
    }
    ++mitfinanziert;
    const TMitglied* zahler = m.ZahlerZiel();
    ASSERT_TRUE(zahler);
    EXPECT_EQ(zahler->Zahlart, zaLastschrift);
    EXPECT_TRUE(zahler->Konto);
    EXPECT_EQ(zahler->Nachname, m.Nachname);
    EXPECT_EQ(zahler->Adresse(), m.Adresse());
    if (m.Beitragsschluessel == QStringLiteral("F")) {
      ++familie;
      EXPECT_EQ(zahler->Beitragsschluessel, QStringLiteral("F"));
    }
  }
  EXPECT_GT(mitfinanziert, 200);
  EXPECT_GT(familie, 50);
  EXPECT_EQ(klassen, (std::set<QString>{"E", "J", "S", "P", "F", "EHR"}));

  // A family payment covers at most two adults.
  const TBtrKlasse* f = s.Beitragsklasse(QStringLiteral("F"));
  ASSERT_TRUE(f && f->Familienbeitrag);
  for (const auto& m : verein->Mitglieder) {
    if (m->Beitragsschluessel != QStringLiteral("F") || m->Zahlart == zaMitfinanziert) continue;
    m->Mitfinanzierte(false);
    int erwachsene = 0;
    for (const TMitglied* p : m->MitfinanzierteListe())
      erwachsene += JahreZwischen(p->Geburtsdatum, heute - 1) >= f->FamilienAlter ? 1 : 0;
    EXPECT_LE(erwachsene, f->FamilienMax) << m->NummerText().toStdString();
  }
  for (const auto& m : verein->Archiv) {
    EXPECT_TRUE(m->HatAustritt());
    EXPECT_LT(m->Austrittsdatum, heute);
  }
}

TEST_F(BeispielvereinTest, BenutzerUndAnmeldung) {
  const TBenutzer* admin = verein->Administrator();
  ASSERT_TRUE(admin);
  EXPECT_TRUE(admin->PruefeKennwort(QString()));
  EXPECT_EQ(verein->AktBenutzer(), admin);
  const TBenutzer* kasse = verein->BenutzerNach(QString::fromLatin1(Beispielverein::KasseName), 0);
  ASSERT_TRUE(kasse);
  EXPECT_TRUE(kasse->PruefeKennwort(QString::fromLatin1(Beispielverein::KasseKennwort)));
  EXPECT_FALSE(kasse->HatRecht(Recht::Dateieinstellungen));
  std::set<quint16> ids;
  for (int i = 0; i < verein->Benutzer.Anzahl(); ++i) ids.insert(verein->Benutzer[i].ID);
  EXPECT_EQ(static_cast<int>(ids.size()), verein->Benutzer.Anzahl());
  EXPECT_GE(verein->Benutzer.Anzahl(), 3);
}

TEST_F(BeispielvereinTest, RundreiseDurchDatei) {
  TEinstellungsordner ordner;
  ASSERT_TRUE(ordner.isValid());
  TSpeicherSchluesselbund schluesselbund;
  EinstellungSchuetzen(esAutoLogin, QStringLiteral("Admin"));
  EinstellungSchuetzen(esAutoHash, MD5Hex(QStringLiteral("Admin")));
  const QString datei = ordner.filePath("beispiel.ola");
  ASSERT_TRUE(verein->SpeichereUnter(datei, false));
  const auto geladen = TOLA::Oeffne(datei);
  ASSERT_TRUE(geladen);
  EXPECT_EQ(geladen->Mitglieder.size(), verein->Mitglieder.size());
  EXPECT_EQ(geladen->Archiv.size(), verein->Archiv.size());
  EXPECT_EQ(geladen->AnzahlFremdfelder, 0);
  EXPECT_EQ(Rumpf(*geladen), Rumpf(*verein));
}

// A club of several megabytes: saving hands the image to the file in pieces
// as it is made, opening gives back the memory of what it has read while it
// reads on. Both must leave the records exactly as a whole image would.
TEST(BeispielvereinGross, GrosseDateiInStueckenGeschriebenUndGelesen) {
  TEinstellungsordner ordner;
  ASSERT_TRUE(ordner.isValid());
  TSpeicherSchluesselbund schluesselbund;
  TTestInteraktion ia;
  EinstellungSchuetzen(esAutoLogin, QStringLiteral("Admin"));
  EinstellungSchuetzen(esAutoHash, MD5Hex(QStringLiteral("Admin")));
  const auto verein = Beispiel(9000, 5);
  verein->Verschleiert = true;
  const QString datei = ordner.filePath("gross.ola");
  ASSERT_TRUE(verein->SpeichereUnter(datei, false));
  ASSERT_GT(QFileInfo(datei).size(), 2 << 20);

  const auto geladen = TOLA::Oeffne(datei);
  ASSERT_TRUE(geladen);
  EXPECT_FALSE(geladen->PruefsummeFalsch);
  EXPECT_TRUE(ia.Meldungen.empty());
  EXPECT_EQ(Rumpf(*geladen), Rumpf(*verein));

  // A text the code page cannot take near the end is found only after the
  // first pieces went to the temporary file: the old file stays as it was
  // and nothing else is left in the folder.
  QFile vorher(datei);
  ASSERT_TRUE(vorher.open(QIODevice::ReadOnly));
  const QByteArray alt = vorher.readAll();
  vorher.close();
  geladen->Mitglieder.back()->Nachname = QStringLiteral("Łukasiewicz");
  EXPECT_FALSE(geladen->SpeichereUnter(datei, false));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_TRUE(ia.Meldungen[0].text.contains(QStringLiteral("Łukasiewicz"))) << ia.Meldungen[0].text.toStdString();
  ASSERT_TRUE(vorher.open(QIODevice::ReadOnly));
  EXPECT_EQ(vorher.readAll(), alt);
  EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"gross.ola", "ola.ini"}));
}
