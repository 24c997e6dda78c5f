#pragma once
// Rules of the window "Programmeinstellungen": its fields read from the
// numbered settings, the checks of "OK", and writing them back (all checks
// first, then every setting, or none). Also the element list of the font
// window "Schriftarten einstellen".

#include <QString>
#include <QStringList>

#include <vector>

// The block spacing (setting 231, hundredths of a millimetre) as the window
// shows it: two decimals with a decimal comma, whatever the locale.
QString BlockabstandText(qint32 hundertstel);
// Reads "1,5", "2,00", "3": digits with at most one comma; the value × 100
// rounded to the nearest integer, halves to the even one. False for anything else.
bool BlockabstandLesen(const QString& text, qint32& hundertstel);

// Each setting list holds at most this many entries (keys 1..99).
inline constexpr int kListenHoechstzahl = 99;
QString ListeVollText();

// The sort criterion of setting 204.
enum TSortierkriterium : int { skKeines = 0, skName = 1, skNummer = 2 };

struct TEinstellungsformular {
  // "&Optionen"
  bool EndeBestaetigen = false;        // 201
  bool DateiMerken = false;            // 229
  bool Einspeichern = false;           // 261
  bool MeldungVorne = false;           // 206
  bool AutoSuchen = false;             // 202
  bool JubiSortierung = false;         // 225
  bool JubiSelektion = false;          // 226
  bool Sonderzeichen = false;          // 238
  // "&Aut. Sortieren" (204)
  bool Sortieren = false;
  int Sortierkriterium = skKeines;
  // "&Sicherungskopie" (208, 210)
  bool Sicherungskopie = false;
  bool SelbesVerzeichnis = true;
  QString Sicherungsverzeichnis;
  // "FTP-Aktualisierung" (240, 245, 262, 246)
  bool FtpAktualisieren = false;
  QString FtpTage;
  bool FtpJedesmal = false;
  int Verbindungsversuche = 5;
  bool FtpPassiv = false;
  // "&Drucken" (211-214, 239, 230, 231, 236, 237)
  QString RandOben, RandLinks, RandRechts, RandUnten;
  QString Zeilenabstand;
  QString ZeilenProBlock;
  QString Blockabstand;
  bool Schattierung = false;
  quint32 Schattierfarbe = 0;
  // "&Tabellen" (400 ff.) and "&Zubehör" (205, 300 ff.)
  QStringList Tabellen;
  bool ZubehoerMenue = false;
  QStringList Programme;
  // "Programm-Update" (251-256)
  bool UpdateAktiv = false;
  int UpdateTage = 30;
  QString UpdateServer, Proxy, ProxyPort, ProxyBenutzer, ProxyKennwort;
  // "Aut. Anmeldung" (257, 258)
  QString AutoLogin;
  QString AutoKennwort;

  // All fields from the settings.
  static TEinstellungsformular Laden();
  // The checks of "OK" in their order: the first message, or empty.
  QString Pruefen() const;
  // Checks, then writes every setting. False (after the message) when a check
  // failed or a protected value could not be stored; nothing else is written then.
  bool Schreiben() const;

 private:
  // The protected values as read, so that untouched ones need no keyring.
  QString FProxyKennwortGelesen, FAutoLoginGelesen;
};

// ---- font window ----

struct TSchriftelement {
  int Nummer = 0;  // setting 101..132; 0 for a heading and the separator
  QString Bezeichnung;
  QString Muster;
  bool Trenner = false;
};
// The entries of the font window in their order.
const std::vector<TSchriftelement>& Schriftelemente();
// The sizes the size box offers.
const std::vector<int>& Schriftgroessen();
