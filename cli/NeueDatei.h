#pragma once
// Base of the commands that create a new database file (the positional
// argument DATEI): "neu" and "beispiel".

#include "cli/Befehl.h"

class TNeueDateiBefehl : public TBefehl {
 public:
  TNeueDateiBefehl(QString name, QString beschreibung);

 protected:
  QString Datei() const { return Parser.positionalArguments().first(); }
  // The option "--ueberschreiben"; where it stands among the options is the command's.
  void UeberschreibenOption();
  // False (after the message) when the file exists and may not be replaced.
  bool DarfAnlegen() const;
  // The hint that the administrator of the new file has no password yet.
  static void KennwortHinweis(const QString& datei);
};
