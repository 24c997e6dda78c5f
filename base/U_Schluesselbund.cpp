#include "base/U_Schluesselbund.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

const QString kDienst = QStringLiteral("OLA Mitgliederverwaltung");
// A locked keyring may ask the user to unlock it; give that time, but do
// not hang for ever when the keyring service does not answer.
constexpr int kHoechstdauerMs = 120000;

// Runs one keychain job to its end on a local event loop and returns its
// error code. The job deletes itself when finished; the guard object cuts
// the connections should the wait time out first. On success the job is
// handed to ergebnis before it goes.
QKeychain::Error Ausfuehren(QKeychain::Job* job, const std::function<void(QKeychain::Job*)>& ergebnis = {}) {
  if (!QCoreApplication::instance()) {
    // No event loop, no D-Bus: the keyring is out of reach.
    delete job;
    return QKeychain::NoBackendAvailable;
  }
  bool fertig = false;
  QKeychain::Error fehler = QKeychain::OtherError;
  QObject waechter;
  QEventLoop schleife;
  QObject::connect(job, &QKeychain::Job::finished, &waechter, [&](QKeychain::Job* j) {
    fertig = true;
    fehler = j->error();
    if (fehler == QKeychain::NoError && ergebnis) ergebnis(j);
    schleife.quit();
  });
  QTimer::singleShot(kHoechstdauerMs, &waechter, [&] { schleife.quit(); });
  job->setAutoDelete(true);
  job->start();
  if (!fertig) schleife.exec();
  return fertig ? fehler : QKeychain::OtherError;
}

class TSystemSchluesselbund : public ISchluesselbund {
 public:
  bool Lesen(const QString& eintrag, QString& wert) override {
    auto* job = new QKeychain::ReadPasswordJob(kDienst);
    job->setKey(eintrag);
    QString gelesen;
    const bool ok = Ausfuehren(job, [&](QKeychain::Job* j) {
      gelesen = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
    }) == QKeychain::NoError;
    if (ok) wert = gelesen;
    return ok;
  }

  bool Schreiben(const QString& eintrag, const QString& wert) override {
    auto* job = new QKeychain::WritePasswordJob(kDienst);
    job->setKey(eintrag);
    job->setTextData(wert);
    return Ausfuehren(job) == QKeychain::NoError;
  }

  bool Loeschen(const QString& eintrag) override {
    auto* job = new QKeychain::DeletePasswordJob(kDienst);
    job->setKey(eintrag);
    const QKeychain::Error fehler = Ausfuehren(job);
    return fehler == QKeychain::NoError || fehler == QKeychain::EntryNotFound;
  }

  // Asked once per run: a read of an entry nobody writes answers "not
  // found" from a working keyring and another error from none.
  bool Erreichbar() override {
    if (FErreichbar < 0) {
      auto* job = new QKeychain::ReadPasswordJob(kDienst);
      job->setKey(QStringLiteral("Erreichbarkeit"));
      const QKeychain::Error fehler = Ausfuehren(job);
      FErreichbar = fehler == QKeychain::NoError || fehler == QKeychain::EntryNotFound ? 1 : 0;
    }
    return FErreichbar == 1;
  }

 private:
  int FErreichbar = -1;
};

ISchluesselbund* gGesetzt = nullptr;

}  // namespace

ISchluesselbund& Schluesselbund() {
  static TSystemSchluesselbund system;
  return gGesetzt ? *gGesetzt : system;
}

void SetzeSchluesselbund(ISchluesselbund* schluesselbund) { gGesetzt = schluesselbund; }

QString KeinSchluesselbundText() {
  return QStringLiteral("Auf diesem System ist kein Schlüsselbund verfügbar, in dem OLA Kennwörter sicher ablegen "
                        "kann.");
}
