#pragma once
// The system keyring (Secret Service, KWallet, Windows credential store,
// macOS keychain) as a small name -> secret store for the credentials the
// settings must not hold in clear text.

#include <QString>

class ISchluesselbund {
 public:
  virtual ~ISchluesselbund() = default;
  // False when the entry is missing or the keyring cannot be reached.
  virtual bool Lesen(const QString& eintrag, QString& wert) = 0;
  // False when the keyring cannot store the value.
  virtual bool Schreiben(const QString& eintrag, const QString& wert) = 0;
  // False when the entry could not be removed (a missing entry is no error).
  virtual bool Loeschen(const QString& eintrag) = 0;
  // Whether a keyring can be reached at all (an entry may still be missing).
  // Without one, secrets live only in memory for the running session.
  virtual bool Erreichbar() { return true; }
};

// The text that tells the user there is no keyring, for messages that
// explain why a secret has to be typed in again.
QString KeinSchluesselbundText();

// The keyring in use: the system keyring unless another one is set;
// nullptr returns to the system keyring. The caller keeps ownership.
ISchluesselbund& Schluesselbund();
void SetzeSchluesselbund(ISchluesselbund* schluesselbund);
