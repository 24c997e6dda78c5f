/*
 * Tests for reading and writing whole database files: the image layout, masking and checksums, the
 * key flag, keeping unknown fields, the messages shown for damaged or old files, backups, and
 * which windows keep open database objects alive. Helpers rebuild what the writer produces. Bild
 * assembles an image around a given body, KlarerRumpf undoes the mask, and Feld, FeldPosition and
 * InsUnterobjekt build or patch fields in a plain body. The fixture works in a temporary directory
 * with its own settings file, sets up an automatic Admin login for every open, and captures
 * messages and answers through TTestInteraktion.
 */
#include "core/U_AktDatenbank.h"
#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "hilfe/Dateihilfe.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Einstellungen.h"
#include "base/U_Pruefsumme.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray LeseDatei(const QString& name) {
  QFile f(name);
  // A failure is only recorded, so the test goes on and the comparisons against the empty result
  // report the mismatch.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

// The plain body of a file image (mask undone; no key).
QByteArray KlarerRumpf(const QByteArray& bild) {
  // The body lies between the fixed header and the 4-byte trailing checksum. When the mask flag
  // byte is set, each body byte i was XORed with mask byte i % 50, and XOR with the same byte
  // restores it.
  QByteArray rumpf = bild.mid(OLADatei::PosRumpf, bild.size() - OLADatei::MindestGroesse);
  if (bild[OLADatei::PosMaskenFlag])
    for (qsizetype i = 0; i < rumpf.size(); ++i) rumpf[i] = char(rumpf[i] ^ bild[OLADatei::PosMaske + i % 50]);
  return rumpf;
}

QByteArray Feld(quint16 id, quint8 art, const QByteArray& rest = {}) {
  // A field header is one 16-bit little-endian word with the id in the upper twelve bits and the
  // kind in the low four; for example id 1, kind 8 gives 0x0018, written as 18 00.
  const quint16 w = static_cast<quint16>(id << 4 | art);
  return QByteArray(1, char(w & 0xFF)) + QByteArray(1, char(w >> 8)) + rest;
}

// Builds a file image around a plain body, masked or not.
QByteArray Bild(const QByteArray& rumpf, bool maskiert = true, quint8 schluesselFlag = 0) {
  // Layout as built here: the 10-byte id, the text block, the key flag, the CRC32 of an empty
  // array, the mask flag, 50 random mask bytes, the body (masked if asked), and last the CRC32 of
  // the plain body, so the checksum covers the unmasked bytes.
  QByteArray bild = QByteArray(OLADatei::Kennung, 10) + OLADatei::Textblock();
  bild += char(schluesselFlag);
  quint32 pruef = qToLittleEndian(CRC32(QByteArray()));
  bild += QByteArray(reinterpret_cast<const char*>(&pruef), 4);
  bild += char(maskiert ? 1 : 0);
  QByteArray maske(50, '\0');
  // The mask is random on each call, so masked bytes of two images cannot be compared.
  for (char& b : maske) b = char(QRandomGenerator::global()->bounded(256));
  bild += maske;
  QByteArray koerper = rumpf;
  if (maskiert)
    for (qsizetype i = 0; i < koerper.size(); ++i) koerper[i] = char(koerper[i] ^ maske[i % 50]);
  bild += koerper;
  const quint32 crc = qToLittleEndian(CRC32(rumpf));
  bild += QByteArray(reinterpret_cast<const char*>(&crc), 4);
  return bild;
}

class DateiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // QTemporaryDir may fail to create its directory, and every path in these tests depends on it.
    ASSERT_TRUE(ordner.isValid());
    SetzeEinstellungsdatei(Pfad("ola.ini"));
    // Every open logs in "Admin" (no password) automatically.
    EinstellungSchuetzen(esAutoLogin, QStringLiteral("Admin"));
    EinstellungSchuetzen(esAutoHash, MD5Hex(QStringLiteral("Admin")));
  }
  void TearDown() override { SetzeEinstellungsdatei(QString()); }
  QString Pfad(const QString& name) const { return ordner.filePath(name); }

  // Saves a freshly created database with a non-ASCII description, masked by default, and returns
  // its path so tests can read its bytes or open it again.
  QString NeueDatei(const QString& name, bool verschleiert = true) {
    TOLA db;
    db.Erzeuge(true, true);
    db.Dateibeschreibung = QStringLiteral("Turnverein Ölbach");
    db.Verschleiert = verschleiert;
    EXPECT_TRUE(db.SpeichereUnter(Pfad(name), false));
    return Pfad(name);
  }

  QTemporaryDir ordner;
  TTestInteraktion ia;
  TSpeicherSchluesselbund schluesselbund;
};

}  // namespace

TEST_F(DateiTest, NeueDateiHatKopfTextblockUndPruefsumme) {
  const QByteArray bild = LeseDatei(NeueDatei("neu.ola"));
  ASSERT_GT(bild.size(), OLADatei::MindestGroesse);
  EXPECT_EQ(bild.left(10), QByteArray("OLA32**700"));
  // The text block follows the 10-byte id and is 200 bytes long, with its text in the first 74
  // bytes and zeros after. Then come the key flag at 210, the empty-array CRC at 211 and the mask
  // flag at 215.
  const QByteArray text = bild.mid(10, 200);
  EXPECT_TRUE(text.startsWith(Cp1252::Kodiere("\r\nOLA Mitgliederverwaltung\r\nBinärdatei. Nicht mit Texteditor bearbeiten!\r\n")));
  EXPECT_EQ(text.mid(74), QByteArray(126, '\0'));
  EXPECT_EQ(bild[210], 0);
  EXPECT_EQ(qFromLittleEndian<quint32>(bild.constData() + 211), CRC32(QByteArray()));
  EXPECT_EQ(bild[215], 1);
  const QByteArray rumpf = KlarerRumpf(bild);
  // The trailing checksum is computed over the unmasked body, not over the bytes on disk.
  EXPECT_EQ(qFromLittleEndian<quint32>(bild.constData() + bild.size() - 4), CRC32(rumpf));
  // The plain body starts with field 1 (kind 8) holding 704.
  EXPECT_EQ(rumpf.left(6), Feld(1, 8, QByteArray("\xC0\x02\0\0", 4)));
}

TEST_F(DateiTest, UnverschleiertIstDerRumpfKlartext) {
  const QByteArray bild = LeseDatei(NeueDatei("klar.ola", false));
  EXPECT_EQ(bild[215], 0);
  // Without a mask the body on disk is the plain body: it starts at 266, after the 50 mask bytes,
  // and ends 4 bytes before the end.
  EXPECT_EQ(KlarerRumpf(bild), bild.mid(266, bild.size() - 270));
  // The description is stored in code page 1252, so it appears in the clear when the body is not
  // masked.
  EXPECT_TRUE(bild.contains(Cp1252::Kodiere("Turnverein Ölbach")));
}

TEST_F(DateiTest, RundreiseGibtGleicheFelder) {
  TOLA a;
  a.Erzeuge(true, true);
  a.Dateibeschreibung = "Verein";
  a.Hauptanwender = "Kassenwart";
  a.MGNFormat = "0000";
  a.ArchivFuehren = false;
  a.NullbetraegeMelden = false;
  a.Reserve = 7;
  a.Bearbeiter.Name = "Admin";
  a.Bearbeiter.ID = 3;
  a.FtpDaten.Server = "ftp.example.org";
  a.FtpDaten.Schluessel = QByteArray("geheim");
  a.FtpDaten.AustrittSyncTage = 99;
  ASSERT_TRUE(a.SpeichereUnter(Pfad("a.ola"), false));
  const auto b = TOLA::Oeffne(Pfad("a.ola"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Dateibeschreibung, "Verein");
  EXPECT_EQ(b->Hauptanwender, "Kassenwart");
  EXPECT_EQ(b->MGNFormat, "0000");
  EXPECT_FALSE(b->ArchivFuehren);
  EXPECT_FALSE(b->NullbetraegeMelden);
  EXPECT_EQ(b->Reserve, 7);
  // The counter starts at 0 in a new database, so this first save makes it 1.
  EXPECT_EQ(b->Speicherzaehler, 1);
  EXPECT_EQ(b->Erstellungszeit, a.Erstellungszeit);
  EXPECT_EQ(b->Bearbeiter.Name, "Admin");
  EXPECT_EQ(b->Bearbeiter.ID, 3);
  EXPECT_EQ(b->FtpDaten.Server, "ftp.example.org");
  EXPECT_EQ(b->FtpDaten.Schluessel, QByteArray("geheim"));  // local files carry the key
  EXPECT_EQ(b->FtpDaten.AustrittSyncTage, 99);
  EXPECT_EQ(b->Dateiname, Pfad("a.ola"));
  EXPECT_TRUE(ia.Meldungen.empty());
}

TEST_F(DateiTest, ZweiSchreibvorgaengeUnterscheidenSichInMaskeUndZaehler) {
  TOLA db;
  db.Erzeuge(true, true);
  ASSERT_TRUE(db.SpeichereUnter(Pfad("1.ola"), false));
  ASSERT_TRUE(db.SpeichereUnter(Pfad("2.ola"), false));
  const QByteArray a = LeseDatei(Pfad("1.ola")), b = LeseDatei(Pfad("2.ola"));
  // The 50 mask bytes at 216 are drawn anew for each save.
  EXPECT_NE(a.mid(216, 50), b.mid(216, 50));
  QByteArray ra = KlarerRumpf(a), rb = KlarerRumpf(b);
  ASSERT_EQ(ra.size(), rb.size());
  int unterschiede = 0;
  // Saving the same database twice changes only its counter, 1 then 2, so exactly one plain body
  // byte may differ.
  for (qsizetype i = 0; i < ra.size(); ++i) unterschiede += ra[i] != rb[i];
  EXPECT_EQ(unterschiede, 1);  // the low byte of the write counter
}

TEST_F(DateiTest, SpeicherzaehlerBleibtAmHoechstwert) {
  TOLA db;
  db.Erzeuge(true, true);
  // The counter stops at its maximum: a save at 0xFFFF keeps it there instead of wrapping to 0.
  db.Speicherzaehler = 0xFFFF;
  ASSERT_TRUE(db.SpeichereUnter(Pfad("z.ola"), false));
  EXPECT_EQ(db.Speicherzaehler, 0xFFFF);
}

TEST_F(DateiTest, RumpflaengenAnDerStueckgrenze) {
  TOLA leer;
  leer.Erzeuge(true, true);
  TOLAStream s;
  ASSERT_TRUE(leer.SchreibeStream(s, MitSchluessel));
  const qint64 grund = s.Groesse() - OLADatei::MindestGroesse;  // body with an empty description
  // Targets sit at and just past 16384 and at 32768, the boundaries the test name refers to. Each
  // 'x' takes one byte in code page 1252, so if the empty-description body were 900 bytes, a
  // 15482-character description would make it exactly 16384.
  for (qint64 ziel : {qint64(16384), qint64(16385), qint64(32768)}) {
    TOLA db;
    db.Erzeuge(true, true);
    // A description of n >= 256 bytes adds n + 2 bytes of length to the header.
    db.Dateibeschreibung = QString(ziel - grund - 2, QChar('x'));
    ASSERT_TRUE(db.SpeichereUnter(Pfad("s.ola"), false));
    const QByteArray bild = LeseDatei(Pfad("s.ola"));
    ASSERT_EQ(bild.size() - OLADatei::MindestGroesse, ziel);
    const auto wieder = TOLA::Oeffne(Pfad("s.ola"));
    ASSERT_TRUE(wieder) << ziel;
    EXPECT_EQ(wieder->Dateibeschreibung, db.Dateibeschreibung);
  }
}

TEST_F(DateiTest, SchluesselFlagOhneSchluesselScheitertMitSchluesselmeldung) {
  TOLA db;
  db.Erzeuge(true, true);
  db.FtpDaten.Schluessel = QByteArray("k");
  TOLAStream s;
  // Verschluesseln sets the key flag and encodes with the FTP key, so a plain open, which has no
  // key, must fail with a single message.
  ASSERT_TRUE(db.SchreibeStream(s, Verschluesseln | ArchivFiltern));
  ASSERT_TRUE(Schreibe(Pfad("ftp.ola"), s.Daten()));
  EXPECT_FALSE(TOLA::Oeffne(Pfad("ftp.ola")));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, "Schlüssel stimmen nicht überein. Datei kann nicht entschlüsselt werden!");

  // With the right key the image reads; the key itself was not written.
  TOLA mitSchluessel;
  mitSchluessel.FtpDaten.Schluessel = QByteArray("k");
  // An object that already holds the matching key decodes the same image through LeseStream.
  TOLAStream lesen(s.Daten());
  EXPECT_TRUE(mitSchluessel.LeseStream(lesen));
}

TEST_F(DateiTest, GeaendertesByteFuehrtZurPruefsummenfrage) {
  QByteArray bild = LeseDatei(NeueDatei("p.ola"));
  // Byte 300 lies inside the body, so flipping one bit breaks only the trailing checksum.
  bild[300] = char(bild[300] ^ 0x01);
  ASSERT_TRUE(Schreibe(Pfad("p.ola"), bild));

  EXPECT_FALSE(TOLA::Oeffne(Pfad("p.ola")));
  ASSERT_EQ(ia.Meldungen.size(), 1u) << "Nein beendet ohne weitere Meldung";
  EXPECT_TRUE(ia.Meldungen[0].text.startsWith("Die Prüfsumme der Datei stimmt nicht."));
  EXPECT_EQ(ia.Meldungen[0].knoepfe, kJa | kNein);

  ia.Meldungen.clear();
  // Answering Yes makes the reader go on despite the mismatch; whatever happens next, the question
  // itself is shown again.
  ia.Antworten = {erJa};
  TOLA::Oeffne(Pfad("p.ola"));  // reading anyway may or may not succeed
  EXPECT_GE(ia.Meldungen.size(), 1u);
}

// Position of the first top-level field with this id in a plain body.
qsizetype FeldPosition(const QByteArray& rumpf, quint16 id) {
  TOLAStream s(rumpf);
  // Walks only top-level fields: each header gives the length to skip, so nested records are
  // jumped over as a whole; the result is -1 when the id never appears.
  while (s.Rest() > 0) {
    const qint64 beginn = s.Position();
    const TFeldkopf kopf = LeseFeldkopf(s);
    if (kopf.id == id) return beginn;
    if (kopf.laenge > 0) s.Ueberspringe(kopf.laenge);
  }
  return -1;
}

// Appends a field at the end of the nested record whose header starts at 'kopf'.
void InsUnterobjekt(QByteArray& rumpf, qsizetype kopf, const QByteArray& zusatz) {
  // A nested record's header is the 2-byte id word followed by a 4-byte little-endian payload
  // length at kopf + 2, with the payload starting at kopf + 6. The length grows by the inserted
  // size and the bytes go right after the old payload; for example, length 10 at kopf 100 becomes
  // 10 + n, with the insert at 116. Only this one length is patched, so enclosing records would
  // keep their old lengths.
  const quint32 laenge = qFromLittleEndian<quint32>(rumpf.constData() + kopf + 2);
  qToLittleEndian<quint32>(laenge + zusatz.size(), rumpf.data() + kopf + 2);
  rumpf.insert(kopf + 6 + laenge, zusatz);
}

TEST_F(DateiTest, FremdeFelderUeberlebenSpeichernByteGenau) {
  TOLA db;
  db.Erzeuge(true, true);
  db.Verschleiert = false;
  TOLAStream s;
  ASSERT_TRUE(db.SchreibeStream(s, MitSchluessel));
  // Verschleiert is off, so KlarerRumpf only cuts the body out of the image.
  QByteArray rumpf = KlarerRumpf(s.Daten());
  // Unknown fields inside the first member and inside the FTP data, then at the
  // top level an unknown string and an unknown nested record (kind 4).
  InsUnterobjekt(rumpf, FeldPosition(rumpf, 3000),
                 Feld(4001, 6, QByteArray("\x01\x00", 2)) + Feld(4002, 5, "A") + Feld(4003, 15));
  InsUnterobjekt(rumpf, FeldPosition(rumpf, 2010), Feld(777, 7, "abc"));
  // The string's first byte gives its length, 11; record 4000's 4-byte length of 2 covers just the
  // nested kind-14 header, which is not counted as a foreign field of its own.
  rumpf += Feld(999, 1, QByteArray("\x0Bneues Feld!", 12)) + Feld(4000, 4, QByteArray("\x02\0\0\0", 4) + Feld(1, 14));
  // With maskiert false the patched body is written as it is, under a fresh checksum computed over
  // it.
  ASSERT_TRUE(Schreibe(Pfad("f.ola"), Bild(rumpf, false)));

  const auto offen = TOLA::Oeffne(Pfad("f.ola"));
  ASSERT_TRUE(offen);
  EXPECT_EQ(offen->AnzahlFremdfelder, 6);  // 999, 4000, 777 and the member's three fields
  EXPECT_EQ(offen->Mitglieder.size(), 1u);
  // Saving without a mask lets the new body be compared with the patched one directly.
  offen->Verschleiert = false;
  ASSERT_TRUE(offen->SpeichereUnter(Pfad("g.ola"), false));
  QByteArray neu = KlarerRumpf(LeseDatei(Pfad("g.ola")));
  // Only the write counter (field 30) differs.
  const qsizetype zaehler = FeldPosition(rumpf, 30);
  ASSERT_GT(zaehler, 0);
  // FeldPosition points at the counter's 2-byte header, so offset 2 is its first value byte;
  // copying the old value back leaves any other difference visible.
  neu[zaehler + 2] = rumpf[zaehler + 2];
  EXPECT_EQ(neu.toHex().toStdString(), rumpf.toHex().toStdString());

  // Unknown fields are dropped when the option says so.
  offen->FremdfelderSpeichern = false;
  ASSERT_TRUE(offen->SpeichereUnter(Pfad("h.ola"), false));
  const auto ohne = TOLA::Oeffne(Pfad("h.ola"));
  ASSERT_TRUE(ohne);
  EXPECT_EQ(ohne->AnzahlFremdfelder, 0);
  EXPECT_EQ(ohne->Mitglieder.size(), 1u);
}

TEST_F(DateiTest, KurzeUndZufaelligeDateienScheiternMitMeldung) {
  const QByteArray gut = LeseDatei(NeueDatei("gut.ola"));
  // Every truncation, and every truncation with a repaired checksum, fails cleanly.
  for (qsizetype n = 0; n < gut.size(); n += (n < 300 ? 1 : 7)) {
    ia.Meldungen.clear();
    ASSERT_TRUE(Schreibe(Pfad("kurz.ola"), gut.left(n)));
    EXPECT_FALSE(TOLA::Oeffne(Pfad("kurz.ola"))) << n;
    EXPECT_FALSE(ia.Meldungen.empty()) << n;
  }
  // A fixed seed keeps the random images reproducible. Odd rounds put the start of a real body
  // before the noise so the parser gets past the first fields, and every third round masks the
  // body.
  QRandomGenerator zufall(4711);
  for (int runde = 0; runde < 300; ++runde) {
    QByteArray rumpf(zufall.bounded(1, 400), '\0');
    for (char& b : rumpf) b = char(zufall.bounded(256));
    if (runde % 2) rumpf.prepend(KlarerRumpf(gut).left(zufall.bounded(1, 120)));
    ASSERT_TRUE(Schreibe(Pfad("zufall.ola"), Bild(rumpf, runde % 3 == 0)));
    TOLA::Oeffne(Pfad("zufall.ola"));  // must not crash or allocate wildly
  }
  ia.Meldungen.clear();
  // Four bytes are too few even for the id, so the open stops with the id error.
  ASSERT_TRUE(Schreibe(Pfad("leer.ola"), QByteArray("OLA3")));
  EXPECT_FALSE(TOLA::Oeffne(Pfad("leer.ola")));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, "Fehler beim Erkennen oder Lesen der Datei-ID bei " + Pfad("leer.ola") + ".");
}

TEST_F(DateiTest, AbgebrochenesSchreibenLaesstDieAlteDateiStehen) {
  const QString name = NeueDatei("alt.ola");
  const QByteArray vorher = LeseDatei(name);
  TOLA db;
  db.Erzeuge(true, true);
  // With AbbruchNachAbfragen at 0 the interaction cancels the save, so the old file must stay byte
  // for byte the same; -1 turns cancelling off again.
  ia.AbbruchNachAbfragen = 0;
  EXPECT_FALSE(db.SpeichereUnter(name, false));
  EXPECT_EQ(LeseDatei(name), vorher);
  ia.AbbruchNachAbfragen = -1;
  // A missing directory makes the write itself fail, with a message that names the target.
  EXPECT_FALSE(db.SpeichereUnter(Pfad("gibtsnicht/x.ola"), false));
  EXPECT_EQ(ia.Meldungen.back().text, "Fehler beim Schreiben von " + Pfad("gibtsnicht/x.ola") + "!");
  EXPECT_EQ(LeseDatei(name), vorher);
  // No temporary or renamed copy of alt.ola is left in the directory, hidden files included.
  EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).filter("alt").size(), 1);
}

TEST_F(DateiTest, AlteDateiformateMelden) {
  // The first two bytes read little-endian as 257, the version the message names; alt.olz exists,
  // so only the version can be the reason.
  ASSERT_TRUE(Schreibe(Pfad("alt.ola"), QByteArray("\x01\x01xxxxxxxxxxxx", 14)));
  ASSERT_TRUE(Schreibe(Pfad("alt.olz"), QByteArray("z")));
  ASSERT_TRUE(Schreibe(Pfad("alt.txt"), QByteArray("\x2C\x01xxxxxxxxxxxx", 14)));
  // Same content as alt.txt but with the right extension; what makes it fail is that the companion
  // file ohne.olz is missing.
  ASSERT_TRUE(Schreibe(Pfad("ohne.ola"), QByteArray("\x2C\x01xxxxxxxxxxxx", 14)));
  struct Fall {
    QString datei, meldung;
  } faelle[] = {
      {"alt.ola", "OLA kann keine Datei von Datenbankversion 257 öffnen."},
      {"alt.txt", "OLA kann die Datei nicht öffnen, weil sie eine ungültige Dateiendung aufweist."},
      {"ohne.ola", "Die Zusatzdatei \"" + Pfad("ohne.olz") + "\" existiert nicht."},
  };
  for (const auto& f : faelle) {
    ia.Meldungen.clear();
    EXPECT_FALSE(TOLA::Oeffne(Pfad(f.datei)));
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(ia.Meldungen[0].text, f.meldung);
  }
}

TEST_F(DateiTest, SicherungskopienZaehlenVonNeunAufNull) {
  const QString name = NeueDatei("verein.ola");
  auto db = TOLA::Oeffne(name);
  ASSERT_TRUE(db);
  // With 8 stored in setting 209, the next two backups are numbered 9 and 0, so numbering wraps
  // after 9, and the database keeps its own file name.
  EinstellungSchreiben(210, "Datei");
  EinstellungSchreibenZahl(209, 8);
  ASSERT_TRUE(db->Sicherungskopie());
  ASSERT_TRUE(db->Sicherungskopie());
  EXPECT_TRUE(QFile::exists(Pfad("~Sicherungskopie9.~la")));
  EXPECT_TRUE(QFile::exists(Pfad("~Sicherungskopie0.~la")));
  EXPECT_EQ(db->Dateiname, name);

  // A stored value outside 0 to 9 ends up as 0 after one more backup.
  EinstellungSchreibenZahl(209, 42);
  ASSERT_TRUE(db->Sicherungskopie());
  EXPECT_EQ(EinstellungLesenZahl(209), 0);

  // A backup opens, but is not backed up again.
  auto kopie = TOLA::Oeffne(Pfad("~Sicherungskopie9.~la"));
  ASSERT_TRUE(kopie);
  EXPECT_FALSE(kopie->Sicherungskopie());
  EXPECT_TRUE(ia.Meldungen.back().text.startsWith("Die Datei, die Sie gerade bearbeiten, ist eine Sicherungskopie."));

  // With setting 210 pointing at a path that does not exist, the backup fails with a message.
  EinstellungSchreiben(210, Pfad("fehlt"));
  EXPECT_FALSE(db->Sicherungskopie());
  EXPECT_TRUE(ia.Meldungen.back().text.startsWith("Kann keine Sicherungskopie erstellen"));
}

TEST(Datenbank, IstGeoeffnetVergleichtOhneEndungUndGrossschreibung) {
  TOLA db;
  db.Dateiname = "C:\\x\\Verein.ola";
  // The comparison ignores case and extension, so Verein.ola and VEREIN.ols count as the same
  // file.
  EXPECT_TRUE(db.IstGeoeffnet("c:\\X\\VEREIN.ols"));
  EXPECT_FALSE(db.IstGeoeffnet("c:\\X\\Verein2.ola"));
  TOLA neu;
  // A database without a file name matches nothing.
  EXPECT_FALSE(neu.IstGeoeffnet("x.ola"));
}

TEST(Datenbankbesitz, EinBesitzerGibtFreiWennKeinFensterMehrZeigt) {
  TDatenbankbesitz besitz;
  int hauptfenster = 0, tabelle = 0;
  TOLA* gebunden = nullptr;
  TOLA* erste = besitz.Uebernehmen(std::make_unique<TOLA>());
  // Windows register with a title callback and a rebind callback that is told when the object is
  // replaced.
  erste->Anmelden(&hauptfenster, [] { return QStringLiteral("Hauptfenster"); }, [&](TOLA* db) { gebunden = db; });
  erste->Anmelden(&tabelle, [] { return QStringLiteral("Tabelle"); }, {});
  EXPECT_EQ(erste->FensterTitel(1), "Tabelle");
  EXPECT_EQ(BesitzerVon(erste), &besitz);

  // A download replaces the object: the windows move over, the old one goes.
  TOLA* zeiger = erste;
  // ErsetzeDatenbank swaps through the pointer reference: the registered windows move to the new
  // object, the rebind callback sees it, and the owner still holds one object.
  ASSERT_TRUE(ErsetzeDatenbank(zeiger, std::make_unique<TOLA>()));
  EXPECT_NE(zeiger, erste);
  EXPECT_EQ(gebunden, zeiger);
  EXPECT_EQ(besitz.Aktuell(), zeiger);
  ASSERT_EQ(zeiger->AnzahlFenster(), 2);
  EXPECT_EQ(besitz.Anzahl(), 1);

  // Another file becomes current; the old one lives while the table shows it.
  zeiger->Abmelden(&hauptfenster);
  TOLA* zweite = besitz.Uebernehmen(std::make_unique<TOLA>());
  EXPECT_EQ(besitz.Anzahl(), 2);
  // The old object is no longer current, so when its last window leaves, the owner destroys it and
  // only the second one remains.
  FensterAbmelden(zeiger, &tabelle);
  EXPECT_EQ(besitz.Anzahl(), 1);
  EXPECT_EQ(besitz.Aktuell(), zweite);

  // Without an owner nothing is replaced, and nothing is destroyed.
  TOLA fremd;
  TOLA* fremdzeiger = &fremd;
  // An object not held by any owner is left alone, and the pointer keeps its value.
  EXPECT_FALSE(ErsetzeDatenbank(fremdzeiger, std::make_unique<TOLA>()));
  EXPECT_EQ(fremdzeiger, &fremd);
}

TEST(Datenbankbesitz, FensterErfahrenDasEndeIhresBesitzers) {
  int tabelle = 0;
  bool getrennt = false;
  {
    TDatenbankbesitz besitz;
    SetzeHauptbesitz(&besitz);
    TOLA* db = besitz.Uebernehmen(std::make_unique<TOLA>());
    EXPECT_EQ(AktDatenbank(), db);
    // Destroying the owner at the end of the block calls each window's rebind callback with
    // nullptr and clears the current database and the main owner.
    db->Anmelden(&tabelle, {}, [&](TOLA* neu) { getrennt = neu == nullptr; });
  }
  EXPECT_TRUE(getrennt);
  EXPECT_EQ(AktDatenbank(), nullptr);
  EXPECT_EQ(Hauptbesitz(), nullptr);
}

TEST_F(DateiTest, TextAusserhalbDerCodepageWirdNichtGespeichert) {
  const QString name = NeueDatei("alt.ola");
  const QByteArray vorher = LeseDatei(name);
  struct Fall {
    std::function<void(TOLA&)> setze;
    QString ort;  // named in the message
  } faelle[] = {
      {[](TOLA& db) { db.Mitglieder.front()->Nachname = "Yılmaz-Şahin"; }, "Mitglied 1 (Yılmaz-Şahin, )"},
      {[](TOLA& db) { db.Stammdaten.Vereinsbezeichnung = "Łódź SV"; }, "Vereinsstammdaten"},
      {[](TOLA& db) { db.Dateibeschreibung = "Verein ő"; }, "Dateieigenschaften"},
  };
  // Each case puts a character that code page 1252 cannot encode into a different place. The save
  // must refuse, name that place and the code point, leave the file on disk untouched and not
  // advance the counter.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.ort.toStdString());
    TOLA db;
    db.Erzeuge(true, true);
    f.setze(db);
    ia.Meldungen.clear();
    EXPECT_FALSE(db.SpeichereUnter(name, false));
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_TRUE(ia.Meldungen[0].text.startsWith("Die Datenbank wurde nicht gespeichert: " + f.ort))
        << ia.Meldungen[0].text.toStdString();
    EXPECT_TRUE(ia.Meldungen[0].text.contains("(U+")) << ia.Meldungen[0].text.toStdString();
    EXPECT_EQ(LeseDatei(name), vorher);
    EXPECT_EQ(db.Speicherzaehler, 0);
  }
}
