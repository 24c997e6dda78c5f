#include "sync/U_Ftp.h"

#include "base/U_Datei.h"
#include "base/U_Einstellungen.h"
#include "base/U_Ini.h"
#include "base/U_Interaktion.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

#include <optional>
#include <type_traits>

namespace {

// libcurl and the libraries it brings along (TLS, Kerberos, LDAP, ...) are
// loaded when a transfer first needs them, so that everything that never
// goes online starts without them (6 MB less memory for every ola-cli
// command). Without the library no handle can be made: the callers report
// that as a failed connection.
struct TCurlBibliothek {
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  void (*easy_reset)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;
  bool geladen = false;
};

const TCurlBibliothek& Curl() {
  // Loaded and initialised once, also when threads ask at the same time.
  static const TCurlBibliothek bibliothek = [] {
    TCurlBibliothek b;
    void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!h) return b;
    const auto hole = [h](auto& ziel, const char* name) {
      ziel = reinterpret_cast<std::remove_reference_t<decltype(ziel)>>(dlsym(h, name));
      return ziel != nullptr;
    };
    b.geladen = hole(b.global_init, "curl_global_init") && hole(b.easy_init, "curl_easy_init") &&
                hole(b.easy_setopt, "curl_easy_setopt") && hole(b.easy_perform, "curl_easy_perform") &&
                hole(b.easy_cleanup, "curl_easy_cleanup") && hole(b.easy_reset, "curl_easy_reset") &&
                hole(b.easy_strerror, "curl_easy_strerror") && hole(b.slist_append, "curl_slist_append") &&
                hole(b.slist_free_all, "curl_slist_free_all") && b.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return b;
  }();
  return bibliothek;
}

void CurlVorbereiten() { Curl(); }

// The calls of the library; all but CurlNeu and CurlFehlertext are made
// only with a handle CurlNeu gave.
CURL* CurlNeu() { return Curl().geladen ? Curl().easy_init() : nullptr; }
template <class T>
CURLcode CurlSetze(CURL* c, CURLoption option, T wert) {
  return Curl().easy_setopt(c, option, wert);
}
CURLcode CurlAusfuehren(CURL* c) { return Curl().easy_perform(c); }
void CurlFreigeben(CURL* c) { Curl().easy_cleanup(c); }
void CurlZuruecksetzen(CURL* c) { Curl().easy_reset(c); }
const char* CurlFehlertext(CURLcode code) {
  return Curl().geladen ? Curl().easy_strerror(code) : "libcurl.so.4 nicht gefunden";
}
curl_slist* CurlListeAnhaengen(curl_slist* liste, const char* text) { return Curl().slist_append(liste, text); }
void CurlListeFreigeben(curl_slist* liste) { Curl().slist_free_all(liste); }

// Names end up in FTP command lines: a line break would smuggle in a command.
bool SichererName(const QString& name) {
  for (const QChar c : name)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0) return false;
  return true;
}

QString FehlerText(CURLcode code, const char* puffer) {
  QString text = QString::fromUtf8(puffer);
  if (text.isEmpty()) text = QString::fromUtf8(CurlFehlertext(code));
  return text;
}

// Splits "ftp://host:port/" or "host:port" into host and port.
void ZerlegeServer(QString server, QString& host, int& port, int vorgabePort) {
  server = server.trimmed();
  const int schema = server.indexOf(QStringLiteral("://"));
  if (schema >= 0) server = server.mid(schema + 3);
  const int schraeg = server.indexOf(QLatin1Char('/'));
  if (schraeg >= 0) server.truncate(schraeg);
  port = vorgabePort;
  host = server;
  const int doppelpunkt = server.lastIndexOf(QLatin1Char(':'));
  if (doppelpunkt > 0 && server.count(QLatin1Char(':')) == 1) {
    bool ok = false;
    const int p = server.mid(doppelpunkt + 1).toInt(&ok);
    if (ok && p > 0 && p < 65536) {
      port = p;
      host = server.left(doppelpunkt);
    }
  }
}

}  // namespace

// ---- options -----------------------------------------------------------------

TFtpOptionen TFtpOptionen::AusEinstellungen() {
  TFtpOptionen o;
  o.Versuche = std::clamp(EinstellungLesenZahl(262), 1, 20);
  // Passive is the default; only a stored "0" asks for active mode.
  o.Passiv = EinstellungLesen(kEinstellungFtpPassiv).trimmed() != QStringLiteral("0");
  // TLS is not optional here: only a database can allow a plain connection.
  o.NurTls = true;
  o.CaDatei = IniLesen(EinstellungsAbschnitt(), QStringLiteral("FTP Zertifikate"), QString(), Einstellungsdatei());
  return o;
}

bool TFtpZugang::Vollstaendig() const {
  return !Server.trimmed().isEmpty() && !Benutzer.trimmed().isEmpty() && !Kennwort.trimmed().isEmpty();
}

// ---- the handle and its callbacks --------------------------------------------

struct TFtpVerbindung::TIntern {
  CURL* curl = nullptr;
  char fehler[CURL_ERROR_SIZE] = {};
  QStringList antworten;     // server reply lines of the running operation
  QByteArray empfangen;      // body of a download or listing
  const QByteArray* senden = nullptr;
  qint64 gesendet = 0;
  bool abgebrochen = false;
  qint64 erwartet = 0;
  qint64 grenze = 0;  // 0 = none
  bool zuGross = false;

  static size_t Schreiben(char* daten, size_t groesse, size_t anzahl, void* selbst) {
    auto* d = static_cast<TIntern*>(selbst);
    if (d->grenze > 0 && d->empfangen.size() + qint64(groesse * anzahl) > d->grenze) {
      // A server that sends more than it announced (or than is allowed).
      d->zuGross = true;
      return 0;
    }
    d->empfangen.append(daten, static_cast<qsizetype>(groesse * anzahl));
    return groesse * anzahl;
  }
  static size_t Lesen(char* ziel, size_t groesse, size_t anzahl, void* selbst) {
    auto* d = static_cast<TIntern*>(selbst);
    if (!d->senden) return 0;
    const qint64 rest = d->senden->size() - d->gesendet;
    const qint64 n = std::min<qint64>(rest, static_cast<qint64>(groesse * anzahl));
    if (n > 0) memcpy(ziel, d->senden->constData() + d->gesendet, static_cast<size_t>(n));
    d->gesendet += std::max<qint64>(n, 0);
    return static_cast<size_t>(std::max<qint64>(n, 0));
  }
  static size_t Kopfzeile(char* daten, size_t groesse, size_t anzahl, void* selbst) {
    auto* d = static_cast<TIntern*>(selbst);
    d->antworten << QString::fromUtf8(daten, static_cast<qsizetype>(groesse * anzahl)).trimmed();
    return groesse * anzahl;
  }
  static int Fortschritt(void* selbst, curl_off_t dlGesamt, curl_off_t dlJetzt, curl_off_t ulGesamt,
                         curl_off_t ulJetzt) {
    auto* d = static_cast<TIntern*>(selbst);
    const qint64 gesamt = d->erwartet > 0 ? d->erwartet : std::max<qint64>(dlGesamt, ulGesamt);
    const qint64 jetzt = std::max<qint64>(dlJetzt, ulJetzt);
    if (gesamt > 0) WartenFortschritt(std::clamp(double(jetzt) / double(gesamt), 0.0, 1.0));
    if (WartenAbgebrochen()) {
      d->abgebrochen = true;
      return 1;
    }
    return 0;
  }
};

TFtpVerbindung::TFtpVerbindung(TFtpOptionen optionen) : FOptionen(std::move(optionen)), d(new TIntern) {
  CurlVorbereiten();
}

TFtpVerbindung::~TFtpVerbindung() {
  Trenne();
  delete d;
}

void TFtpVerbindung::Trenne() {
  if (d->curl) CurlFreigeben(d->curl);
  d->curl = nullptr;
  FVerbunden = false;
  FVerschluesselt = false;
}

QString TFtpVerbindung::Pfad(const QString& name) const {
  if (name.startsWith(QLatin1Char('/'))) return name;
  QString pfad = FVerzeichnis;
  if (!pfad.endsWith(QLatin1Char('/'))) pfad += QLatin1Char('/');
  return pfad + name;
}

QString TFtpVerbindung::Url(const QString& name) const {
  QString host;
  int port = 0;
  ZerlegeServer(FZugang.Server, host, port, FOptionen.Port);
  // "%2F" makes the path absolute: the client changes to "/" first.
  QString url = QStringLiteral("ftp://") + host + QLatin1Char(':') + QString::number(port) + QStringLiteral("/%2F");
  const QStringList teile = Pfad(name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  url += QString::fromLatin1(QUrl::toPercentEncoding(teile.join(QLatin1Char('/')), "/"));
  if (name.isEmpty() || name.endsWith(QLatin1Char('/'))) {
    if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
  }
  return url;
}

void TFtpVerbindung::Zuruecksetzen() {
  CURL* c = d->curl;
  CurlZuruecksetzen(c);
  CurlSetze(c, CURLOPT_NOSIGNAL, 1L);
  CurlSetze(c, CURLOPT_ERRORBUFFER, d->fehler);
  CurlSetze(c, CURLOPT_USERNAME, FZugang.Benutzer.trimmed().toUtf8().constData());
  CurlSetze(c, CURLOPT_PASSWORD, FZugang.Kennwort.toUtf8().constData());
  CurlSetze(c, CURLOPT_USE_SSL, static_cast<long>(FOptionen.NurTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  CurlSetze(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  CurlSetze(c, CURLOPT_SSL_VERIFYPEER, 1L);
  CurlSetze(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // TLS 1.2 exactly: widespread FTP servers lose the end of uploads over
  // TLS 1.3 data connections (they answer 426 and keep a truncated file).
  CurlSetze(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
  if (!FOptionen.CaDatei.isEmpty()) CurlSetze(c, CURLOPT_CAINFO, QFile::encodeName(FOptionen.CaDatei).constData());
  if (FOptionen.Passiv)
    CurlSetze(c, CURLOPT_FTPPORT, static_cast<char*>(nullptr));
  else
    CurlSetze(c, CURLOPT_FTPPORT, "-");
  CurlSetze(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FOptionen.VerbindungsTimeoutMs));
  CurlSetze(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(std::max(1, FOptionen.LeseTimeoutMs / 1000)));
  CurlSetze(c, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(FOptionen.LeseTimeoutMs));
  // A transfer that stalls for the read timeout fails.
  CurlSetze(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  CurlSetze(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, FOptionen.LeseTimeoutMs / 1000)));
  CurlSetze(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
  CurlSetze(c, CURLOPT_HEADERFUNCTION, &TIntern::Kopfzeile);
  CurlSetze(c, CURLOPT_HEADERDATA, d);
  CurlSetze(c, CURLOPT_WRITEFUNCTION, &TIntern::Schreiben);
  CurlSetze(c, CURLOPT_WRITEDATA, d);
  CurlSetze(c, CURLOPT_READFUNCTION, &TIntern::Lesen);
  CurlSetze(c, CURLOPT_READDATA, d);
  CurlSetze(c, CURLOPT_NOPROGRESS, 0L);
  CurlSetze(c, CURLOPT_XFERINFOFUNCTION, &TIntern::Fortschritt);
  CurlSetze(c, CURLOPT_XFERINFODATA, d);
  d->antworten.clear();
  d->empfangen.clear();
  d->senden = nullptr;
  d->gesendet = 0;
  d->abgebrochen = false;
  d->erwartet = 0;
  d->grenze = 0;
  d->zuGross = false;
  d->fehler[0] = 0;
}

// Runs the prepared request; shows the text (when given) in the wait window.
bool TFtpVerbindung::Uebertrage(const QString& url, const QString& text) {
  FAbgebrochen = false;
  FAbgelehnt = false;
  FKeineAntwort = false;
  FZuGross = false;
  if (!d->curl) {
    FFehler = QStringLiteral("Keine Verbindung zum FTP-Server.");
    return false;
  }
  // The flow's wait window: the caller closes it.
  std::optional<TWartefenster> anzeige;
  if (!text.isEmpty()) anzeige.emplace(TWartefenster::OffenLassen, text);
  CurlSetze(d->curl, CURLOPT_URL, url.toUtf8().constData());
  const CURLcode code = CurlAusfuehren(d->curl);
  for (const QString& zeile : std::as_const(d->antworten))
    if (zeile.startsWith(QStringLiteral("234"))) FVerschluesselt = true;
  if (code == CURLE_OK) return true;
  FFehler = FehlerText(code, d->fehler);
  FAbgelehnt = code == CURLE_QUOTE_ERROR || code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_REMOTE_ACCESS_DENIED;
  FZuGross = d->zuGross || code == CURLE_FILESIZE_EXCEEDED;
  FKeineAntwort = !FAbgelehnt && !FZuGross &&
                  (code == CURLE_OPERATION_TIMEDOUT || code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR ||
                   code == CURLE_SEND_ERROR || code == CURLE_FTP_WEIRD_SERVER_REPLY ||
                   code == CURLE_FTP_ACCEPT_TIMEOUT || code == CURLE_COULDNT_CONNECT);
  if (d->abgebrochen || code == CURLE_ABORTED_BY_CALLBACK) {
    // Cancelling drops the connection, which makes the operation fail.
    FAbgebrochen = true;
    Trenne();
  }
  return false;
}

int TFtpVerbindung::Verbinde(const TFtpZugang& zugang) {
  Trenne();
  FAbgebrochen = false;
  if (!zugang.Vollstaendig()) return fvKeinZugang;
  FZugang = zugang;
  FVerzeichnis = QStringLiteral("/");
  const int versuche = std::max(1, FOptionen.Versuche);
  // The flow's wait window: the caller closes it.
  std::optional<TWartefenster> anzeige;
  for (int n = 1; n <= versuche; ++n) {
    if (n == 1) {
      anzeige.emplace(TWartefenster::OffenLassen, QStringLiteral("Verbinde mit FTP-Server..."));
    } else {
      QElapsedTimer uhr;
      uhr.start();
      while (uhr.elapsed() < FOptionen.VersuchsPauseMs) {
        if (WartenAbgebrochen()) return fvAbgebrochen;
        QThread::msleep(20);
      }
      anzeige->Zeige(QStringLiteral("Verbinde... (") + QString::number(n) + QStringLiteral(". Versuch)"));
    }
    if (WartenAbgebrochen()) return fvAbgebrochen;
    d->curl = CurlNeu();
    if (!d->curl) return fvKeineVerbindung;
    Zuruecksetzen();
    CurlSetze(d->curl, CURLOPT_NOBODY, 1L);
    if (Uebertrage(Url(QStringLiteral("/")), QString())) {
      FVerbunden = true;
      return fvOK;
    }
    const bool abgebrochen = FAbgebrochen;
    Trenne();
    if (abgebrochen) return fvAbgebrochen;
  }
  return fvKeineVerbindung;
}

// Sends raw commands after changing to "/"; replies go to 'antworten'.
// A command starting with "*" may fail without failing the call.
bool TFtpVerbindung::Befehle(const QStringList& befehle, QStringList* antworten) {
  for (const QString& b : befehle)
    if (!SichererName(b)) {
      FFehler = QStringLiteral("Ungültiger Dateiname.");
      return false;
    }
  if (!d->curl) return false;
  Zuruecksetzen();
  curl_slist* liste = nullptr;
  for (const QString& b : befehle) liste = CurlListeAnhaengen(liste, b.toUtf8().constData());
  CurlSetze(d->curl, CURLOPT_NOBODY, 1L);
  CurlSetze(d->curl, CURLOPT_QUOTE, liste);
  const bool ok = Uebertrage(Url(QStringLiteral("/")), QString());
  CurlSetze(d->curl, CURLOPT_QUOTE, nullptr);
  CurlListeFreigeben(liste);
  if (antworten) *antworten = d->antworten;
  return ok;
}

qint64 TFtpVerbindung::Groesse(const QString& name) {
  QStringList antworten;
  // Servers answer SIZE only in binary mode.
  if (!Befehle({QStringLiteral("*TYPE I"), QStringLiteral("*SIZE ") + Pfad(name)}, &antworten)) return -1;
  for (const QString& zeile : std::as_const(antworten)) {
    if (!zeile.startsWith(QStringLiteral("213 "))) continue;
    bool ok = false;
    const qint64 groesse = zeile.mid(4).trimmed().toLongLong(&ok);
    if (ok) return groesse;
  }
  return -1;
}

static QString GrenzeText(const QString& name, qint64 grenze) {
  return QStringLiteral("Die Datei ") + name + QStringLiteral(" auf dem Server ist größer als erlaubt (höchstens ") +
         QString::number((grenze + 1023) / 1024) + QStringLiteral(" KB). Sie wird nicht übernommen.");
}

bool TFtpVerbindung::Hole(const QString& name, QByteArray& daten, qint64 grenze) {
  if (!SichererName(name)) return false;
  const qint64 groesse = Groesse(name);
  if (groesse <= 0) {
    if (!FKeineAntwort) FFehler = QStringLiteral("Datei nicht gefunden: ") + name;
    return false;
  }
  if (grenze > 0 && groesse > grenze) {
    FZuGross = true;
    FFehler = GrenzeText(name, grenze);
    return false;
  }
  Zuruecksetzen();
  d->erwartet = groesse;
  // The announced size may be a lie: the limit holds for what arrives.
  d->grenze = grenze;
  if (grenze > 0) CurlSetze(d->curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(grenze));
  if (!Uebertrage(Url(name), QStringLiteral("Lade ") + name + QStringLiteral(" herunter"))) {
    if (FZuGross) FFehler = GrenzeText(name, grenze);
    return false;
  }
  daten = d->empfangen;
  d->empfangen.clear();
  return true;
}

bool TFtpVerbindung::HoleDatei(const QString& name, const QString& lokal, qint64 grenze) {
  QByteArray daten;
  if (!Hole(name, daten, grenze)) return false;
  if (!SchreibeDateiAtomar(lokal, daten)) {
    FFehler = QStringLiteral("Fehler beim Schreiben von ") + lokal;
    return false;
  }
  return true;
}

qint64 TFtpVerbindung::Lege(const QByteArray& daten, const QString& name, bool alsStream) {
  if (!SichererName(name)) return -1;
  Zuruecksetzen();
  d->senden = &daten;
  d->erwartet = daten.size();
  CurlSetze(d->curl, CURLOPT_UPLOAD, 1L);
  CurlSetze(d->curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(daten.size()));
  const QString text = QStringLiteral("Lade ") + name + (alsStream ? QStringLiteral(" hoch.") : QStringLiteral(" hoch"));
  const bool ok = Uebertrage(Url(name), text);
  d->senden = nullptr;
  if (!ok) return -1;
  return Groesse(name);
}

qint64 TFtpVerbindung::LegeDatei(const QString& lokal, const QString& name) {
  QFile datei(lokal);
  if (!datei.open(QIODevice::ReadOnly)) {
    FFehler = QStringLiteral("Kann ") + lokal + QStringLiteral(" nicht lesen.");
    return -1;
  }
  return Lege(datei.readAll(), name);
}

bool TFtpVerbindung::Loesche(const QString& name) { return Befehle({QStringLiteral("DELE ") + Pfad(name)}); }

bool TFtpVerbindung::Umbenenne(const QString& alt, const QString& neu) {
  return Befehle({QStringLiteral("RNFR ") + Pfad(alt), QStringLiteral("RNTO ") + Pfad(neu)});
}

bool TFtpVerbindung::ErstelleVerzeichnis(const QString& name) { return Befehle({QStringLiteral("MKD ") + Pfad(name)}); }

bool TFtpVerbindung::LoescheVerzeichnis(const QString& name) { return Befehle({QStringLiteral("RMD ") + Pfad(name)}); }

bool TFtpVerbindung::WechsleVerzeichnis(const QString& pfad) {
  if (!SichererName(pfad) || !d->curl) return false;
  QString ziel = pfad.startsWith(QLatin1Char('/')) ? pfad : Pfad(pfad);
  if (!ziel.endsWith(QLatin1Char('/'))) ziel += QLatin1Char('/');
  Zuruecksetzen();
  CurlSetze(d->curl, CURLOPT_NOBODY, 1L);
  if (!Uebertrage(Url(ziel), QString())) return false;
  FVerzeichnis = ziel;
  return true;
}

bool TFtpVerbindung::Namen(QStringList& namen) {
  if (!d->curl) return false;
  Zuruecksetzen();
  CurlSetze(d->curl, CURLOPT_DIRLISTONLY, 1L);
  if (!Uebertrage(Url(QStringLiteral("./")), QString())) return false;
  namen.clear();
  for (const QByteArray& zeile : d->empfangen.split('\n')) {
    QString name = QString::fromUtf8(zeile).trimmed();
    const int schraeg = name.lastIndexOf(QLatin1Char('/'));
    if (schraeg >= 0) name = name.mid(schraeg + 1);
    if (!name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")) namen << name;
  }
  return true;
}

bool TFtpVerbindung::Liste(std::vector<TFtpEintrag>& eintraege) {
  if (!d->curl) return false;
  eintraege.clear();
  Zuruecksetzen();
  CurlSetze(d->curl, CURLOPT_CUSTOMREQUEST, "MLSD");
  bool mlsd = Uebertrage(Url(QStringLiteral("./")), QString());
  if (!mlsd && FAbgebrochen) return false;
  if (!mlsd) {
    Zuruecksetzen();
    if (!Uebertrage(Url(QStringLiteral("./")), QString())) return false;
  }
  for (const QByteArray& roh : d->empfangen.split('\n')) {
    const QString zeile = QString::fromUtf8(roh).trimmed();
    TFtpEintrag eintrag;
    const bool gelesen = mlsd ? LeseMlsdZeile(zeile, eintrag) : LeseListenzeile(zeile, eintrag);
    if (gelesen && eintrag.Name != QStringLiteral(".") && eintrag.Name != QStringLiteral("..")) eintraege.push_back(eintrag);
  }
  return true;
}

// "type=file;size=12;modify=20240102030405; name"
bool TFtpVerbindung::LeseMlsdZeile(const QString& zeile, TFtpEintrag& eintrag) {
  const int trenner = zeile.indexOf(QStringLiteral("; "));
  if (trenner < 0) return false;
  eintrag = TFtpEintrag();
  eintrag.Name = zeile.mid(trenner + 2);
  if (eintrag.Name.isEmpty()) return false;
  for (const QString& fakt : zeile.left(trenner).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const int gleich = fakt.indexOf(QLatin1Char('='));
    if (gleich <= 0) continue;
    const QString schluessel = fakt.left(gleich).toLower();
    const QString wert = fakt.mid(gleich + 1);
    if (schluessel == QStringLiteral("type")) {
      const QString art = wert.toLower();
      eintrag.Verzeichnis = art == QStringLiteral("dir") || art == QStringLiteral("cdir") || art == QStringLiteral("pdir");
      if (art == QStringLiteral("cdir") || art == QStringLiteral("pdir")) eintrag.Name = QStringLiteral(".");
    } else if (schluessel == QStringLiteral("size")) {
      bool ok = false;
      const qint64 g = wert.toLongLong(&ok);
      if (ok && g >= 0) eintrag.Groesse = g;
    } else if (schluessel == QStringLiteral("modify")) {
      QDateTime zeit = QDateTime::fromString(wert.left(14), QStringLiteral("yyyyMMddHHmmss"));
      if (zeit.isValid()) {
        zeit.setTimeSpec(Qt::UTC);
        eintrag.Zeit = zeit;
      }
    }
  }
  return true;
}

// "-rw-r--r--   1 owner group   1234 Jan 02 03:04 name" (time or year).
bool TFtpVerbindung::LeseListenzeile(const QString& zeile, TFtpEintrag& eintrag) {
  const QStringList teile = zeile.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (teile.size() < 9 || teile[0].size() < 10) return false;
  eintrag = TFtpEintrag();
  eintrag.Verzeichnis = teile[0].startsWith(QLatin1Char('d'));
  bool ok = false;
  const qint64 g = teile[4].toLongLong(&ok);
  if (!ok) return false;
  eintrag.Groesse = g;
  // The name is everything after the eighth field, blanks included.
  int pos = 0;
  for (int feld = 0; feld < 8; ++feld) {
    pos = zeile.indexOf(teile[feld], pos) + teile[feld].size();
  }
  eintrag.Name = zeile.mid(pos).trimmed();
  if (eintrag.Name.isEmpty()) return false;
  const QString monatTag = teile[5] + QLatin1Char(' ') + teile[6];
  const QLocale c = QLocale::c();
  if (teile[7].contains(QLatin1Char(':'))) {
    const int jahr = QDate::currentDate().year();
    QDateTime zeit = c.toDateTime(monatTag + QLatin1Char(' ') + QString::number(jahr) + QLatin1Char(' ') + teile[7],
                                  QStringLiteral("MMM d yyyy HH:mm"));
    if (zeit.isValid()) {
      zeit.setTimeSpec(Qt::UTC);
      if (zeit > QDateTime::currentDateTimeUtc().addDays(1)) zeit = zeit.addYears(-1);
      eintrag.Zeit = zeit;
    }
  } else {
    const QDate datum = c.toDate(monatTag + QLatin1Char(' ') + teile[7], QStringLiteral("MMM d yyyy"));
    if (datum.isValid()) eintrag.Zeit = QDateTime(datum, QTime(0, 0), Qt::UTC);
  }
  return true;
}

// ---- HTTP ----------------------------------------------------------------------

bool HttpHole(const QString& url, const QString& datei, QString* fehler, const QString& caDatei, qint64 grenze) {
  CurlVorbereiten();
  CURL* c = CurlNeu();
  if (!c) return false;
  TFtpVerbindung::TIntern d;
  d.curl = c;
  d.grenze = grenze;
  if (grenze > 0) CurlSetze(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(grenze));
  CurlSetze(c, CURLOPT_NOSIGNAL, 1L);
  CurlSetze(c, CURLOPT_ERRORBUFFER, d.fehler);
  CurlSetze(c, CURLOPT_URL, url.toUtf8().constData());
  CurlSetze(c, CURLOPT_USERAGENT, "");
  CurlSetze(c, CURLOPT_FOLLOWLOCATION, 1L);
  CurlSetze(c, CURLOPT_MAXREDIRS, 5L);
  CurlSetze(c, CURLOPT_FAILONERROR, 1L);
  CurlSetze(c, CURLOPT_SSL_VERIFYPEER, 1L);
  CurlSetze(c, CURLOPT_SSL_VERIFYHOST, 2L);
  const QByteArray caPfad = QFile::encodeName(caDatei);
  if (!caDatei.isEmpty()) CurlSetze(c, CURLOPT_CAINFO, caPfad.constData());
  if (url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
    CurlSetze(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  CurlSetze(c, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
  CurlSetze(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  CurlSetze(c, CURLOPT_LOW_SPEED_TIME, 5L);
  CurlSetze(c, CURLOPT_WRITEFUNCTION, &TFtpVerbindung::TIntern::Schreiben);
  CurlSetze(c, CURLOPT_WRITEDATA, &d);
  CurlSetze(c, CURLOPT_NOPROGRESS, 0L);
  CurlSetze(c, CURLOPT_XFERINFOFUNCTION, &TFtpVerbindung::TIntern::Fortschritt);
  CurlSetze(c, CURLOPT_XFERINFODATA, &d);
  const QString proxy = EinstellungLesen(253).trimmed();
  QByteArray proxyName, proxyKennwort;
  if (!proxy.isEmpty()) {
    CurlSetze(c, CURLOPT_PROXY, proxy.toUtf8().constData());
    const int port = EinstellungLesenZahl(254);
    CurlSetze(c, CURLOPT_PROXYPORT, static_cast<long>(port > 0 && port < 65536 ? port : 8080));
    proxyName = QByteArray::fromHex(EinstellungLesen(255).toLatin1());
    if (!proxyName.isEmpty()) {
      proxyKennwort = EinstellungLesenGeschuetzt(256).toUtf8();
      CurlSetze(c, CURLOPT_PROXYUSERNAME, proxyName.constData());
      CurlSetze(c, CURLOPT_PROXYPASSWORD, proxyKennwort.constData());
    }
  }
  const CURLcode code = CurlAusfuehren(c);
  CurlFreigeben(c);
  d.curl = nullptr;
  if (code != CURLE_OK) {
    if (fehler) {
      if (d.zuGross || code == CURLE_FILESIZE_EXCEEDED)
        *fehler = QStringLiteral("Die Datei ist größer als erlaubt (höchstens ") + QString::number((grenze + 1023) / 1024) +
                  QStringLiteral(" KB). Sie wird nicht übernommen.");
      else
        *fehler = FehlerText(code, d.fehler);
    }
    return false;
  }
  if (!SchreibeDateiAtomar(datei, d.empfangen)) {
    if (fehler) *fehler = QStringLiteral("Fehler beim Schreiben von ") + datei;
    return false;
  }
  return true;
}
