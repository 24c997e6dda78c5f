// Writes that fail half-way: a small tmpfs filled to the last byte (needs
// root for the mount) or a file-size limit on the process (a write that
// fails after the first few kilobytes). Whatever the program writes then,
// every file written before stays byte for byte, and the user sees an error
// instead of a success message.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "exchange/U_Textexport.h"
#include "payments/U_SEPA.h"
#include "base/U_Einstellungen.h"

#include "hilfe/TestInteraktion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <vector>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray Inhalt(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The place whose writes fail once Sperren has run, until Freigeben.
class TSchreibsperre {
 public:
  virtual ~TSchreibsperre() = default;
  // Why the fault cannot be set up here; empty when it can.
  virtual QString Hindernis() const { return {}; }
  virtual QString Ordner() const = 0;
  virtual void Sperren() = 0;
  virtual void Freigeben() = 0;
};

// A tmpfs of its own, filled up before the write.
class TVollePlatte : public TSchreibsperre {
 public:
  TVollePlatte() {
    FPunkt = FBasis.filePath(QStringLiteral("platte"));
    if (geteuid() != 0) {
      FHindernis = QStringLiteral("ein eigenes tmpfs braucht root (mount)");
      return;
    }
    QDir().mkpath(FPunkt);
    if (mount("tmpfs", qPrintable(FPunkt), "tmpfs", 0, "size=4m") != 0)
      FHindernis = QStringLiteral("mount tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
    else
      FEingehaengt = true;
  }
  ~TVollePlatte() override {
    Freigeben();
    if (FEingehaengt) umount2(qPrintable(FPunkt), MNT_DETACH);
  }
  QString Hindernis() const override { return FHindernis; }
  QString Ordner() const override { return FPunkt; }
  // Writes a filler until not even one byte fits any more.
  void Sperren() override {
    const int fd = open(qPrintable(Fueller()), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    static const std::vector<char> block(1 << 16, 'x');
    for (size_t groesse = block.size(); groesse > 0;)
      if (write(fd, block.data(), groesse) <= 0) groesse /= 2;
    close(fd);
  }
  void Freigeben() override { QFile::remove(Fueller()); }

 private:
  QString Fueller() const { return FPunkt + QStringLiteral("/.fueller"); }
  QTemporaryDir FBasis;
  QString FPunkt;
  QString FHindernis;
  bool FEingehaengt = false;
};

// Files may not grow beyond a few kilobytes: the write fails with EFBIG
// part of the way through.
class TGroessengrenze : public TSchreibsperre {
 public:
  static constexpr rlim_t Grenze = 4096;
  QString Ordner() const override { return FOrdner.path(); }
  void Sperren() override {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FVorher);
    rlimit grenze = FVorher;
    grenze.rlim_cur = Grenze;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
    FGesperrt = true;
  }
  void Freigeben() override {
    if (FGesperrt) setrlimit(RLIMIT_FSIZE, &FVorher);
    FGesperrt = false;
  }
  ~TGroessengrenze() override { Freigeben(); }

 private:
  QTemporaryDir FOrdner;
  rlimit FVorher{};
  bool FGesperrt = false;
};

enum class TFehlerart { VollePlatte, Groessengrenze };

std::unique_ptr<TSchreibsperre> Erzeuge(TFehlerart art) {
  if (art == TFehlerart::VollePlatte) return std::make_unique<TVollePlatte>();
  return std::make_unique<TGroessengrenze>();
}

// A club of 200 members saved in the faulty folder, the settings beside it
// (where writing works).
class Schreibfehler : public ::testing::TestWithParam<TFehlerart> {
 protected:
  void SetUp() override {
    sperre = Erzeuge(GetParam());
    if (!sperre->Hindernis().isEmpty()) GTEST_SKIP() << "Übersprungen: " << sperre->Hindernis().toStdString();
    SetzeEinstellungsdatei(einstellungen.filePath(QStringLiteral("ola.ini")));
    EinstellungSchreiben(esSicherungsverzeichnis, sperre->Ordner());
    ErzeugeBeispielverein(db, 200, 11);
    db.Dateiname = Pfad("verein.ola");
    ASSERT_TRUE(db.Speichere());
  }
  void TearDown() override { SetzeEinstellungsdatei(QString()); }

  QString Pfad(const char* name) const { return sperre->Ordner() + u'/' + QString::fromUtf8(name); }

  // Every file of the folder with its bytes.
  std::map<QString, QByteArray> Bestand() const {
    std::map<QString, QByteArray> dateien;
    for (const QString& name : QDir(sperre->Ordner()).entryList(QDir::Files | QDir::Hidden))
      if (name != QStringLiteral(".fueller")) dateien[name] = Inhalt(sperre->Ordner() + u'/' + name);
    return dateien;
  }

  // Runs the write with the fault in place and checks what it left.
  template <typename F>
  void Pruefe(F schreiben) {
    const auto vorher = Bestand();
    ASSERT_FALSE(vorher.empty());
    ia.Meldungen.clear();
    sperre->Sperren();
    bool ok = true;
    EXPECT_NO_THROW(ok = schreiben());
    sperre->Freigeben();
    EXPECT_FALSE(ok) << "ein gescheitertes Schreiben meldet Erfolg";
    EXPECT_EQ(Bestand(), vorher) << "eine frühere Datei wurde verändert oder es blieb eine halbe Datei liegen";
    bool fehler = false;
    for (const TAufgezeichneteMeldung& m : ia.Meldungen) {
      fehler = fehler || m.art == mtFehler;
      EXPECT_NE(m.art, mtInformation) << m.text.toStdString();
    }
    EXPECT_TRUE(fehler) << "keine Fehlermeldung";
  }

  TTestInteraktion ia;
  QTemporaryDir einstellungen;
  std::unique_ptr<TSchreibsperre> sperre;
  TOLA db;
};

TEST_P(Schreibfehler, DatenbankSpeichern) {
  // A small file goes through the write buffer, a large one past it (the
  // size limit lets a small file through, so only the full disk has both).
  TOLA klein;
  klein.Erzeuge(true, true);
  klein.Dateiname = Pfad("klein.ola");
  ASSERT_TRUE(klein.Speichere());
  std::vector<TOLA*> datenbanken{&db};
  if (GetParam() == TFehlerart::VollePlatte) datenbanken.push_back(&klein);
  for (TOLA* datenbank : datenbanken) {
    SCOPED_TRACE(datenbank->Dateiname.toStdString());
    datenbank->MarkiereGeaendert();
    Pruefe([&] { return datenbank->Speichere(); });
    EXPECT_TRUE(datenbank->Modifiziert);
  }
}

TEST_P(Schreibfehler, SicherungskopieUeberEineFruehere) {
  EinstellungSchreibenZahl(esSicherungsdatei, 9);
  ASSERT_TRUE(db.Sicherungskopie());
  ASSERT_TRUE(QFile::exists(Pfad("~Sicherungskopie0.~la")));
  EinstellungSchreibenZahl(esSicherungsdatei, 9);  // the next one replaces it
  Pruefe([&] { return db.Sicherungskopie(); });
}

TEST_P(Schreibfehler, SepaBuchungsliste) {
  const auto einzug = [&](const char* name) {
    return Beitragseinzug(Pfad(name), QStringLiteral("Beiträge"), QStringLiteral("Beitrag %JahrBis4%"),
                          QStringLiteral("HAUPT"));
  };
  TBuchungslistenErgebnis ergebnis;
  {
    const auto frueher = ErstelleEinzug(db, einzug("einzug.rok"), ergebnis);
    ASSERT_TRUE(frueher);
    ASSERT_GT(qint64(frueher->AnzahlSaetze()) * SepaDatei::Satzlaenge, qint64(TGroessengrenze::Grenze));
  }
  for (const char* name : {"einzug.rok", "neu.rok"}) {
    SCOPED_TRACE(name);
    Pruefe([&] { return ErstelleEinzug(db, einzug(name), ergebnis) != nullptr; });
  }
}

TEST_P(Schreibfehler, TextexportUeberEinenFrueheren) {
  ASSERT_TRUE(ExportiereMitglieder(db, Pfad("mitglieder.txt")));
  ASSERT_GT(QFileInfo(Pfad("mitglieder.txt")).size(), qint64(TGroessengrenze::Grenze));
  Pruefe([&] { return ExportiereMitglieder(db, Pfad("mitglieder.txt")); });
}

INSTANTIATE_TEST_SUITE_P(Fehlerarten, Schreibfehler,
                         ::testing::Values(TFehlerart::VollePlatte, TFehlerart::Groessengrenze),
                         [](const ::testing::TestParamInfo<TFehlerart>& info) {
                           return info.param == TFehlerart::VollePlatte ? "VollePlatte" : "Groessengrenze";
                         });

}  // namespace
