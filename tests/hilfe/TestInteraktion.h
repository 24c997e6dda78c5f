#pragma once
// A scripted interaction for tests: records every message and answers
// questions and prompts from queues given in advance.

#include "base/U_Interaktion.h"

#include <QString>
#include <deque>
#include <vector>

struct TAufgezeichneteMeldung {
  QString text;
  int art;
  int knoepfe;
};

class TTestInteraktion : public IInteraktion {
 public:
  TTestInteraktion();
  ~TTestInteraktion() override;

  int Meldung(const QString& text, int art, int knoepfe, int vorgabe) override;
  void WartenAnzeigen(const QString& text) override { Wartetexte.push_back(text); }
  void WartenBalken(int position) override { Balken.push_back(position); }
  bool WartenAbgebrochen() override;
  void WartenAbbruchSperren(bool gesperrt) override { AbbruchGesperrt = gesperrt; }
  void WartenVerbergen() override {}
  void WartenWiederZeigen() override {}
  void WartenSchliessen() override {}
  bool AnmeldungErfragen(const TOLA& datenbank, QString& name, QString& kennwort) override;
  bool KennwortErfragen(const TOLA& datenbank, const QString& name, QString& kennwort) override;
  void ZeigeBericht(const QString& text) override { Berichte.push_back(text); }
  bool GeheimnisErfragen(const QString& titel, const QString& frage, QString& wert) override;

  // Answers for the next questions (a TErgebnis each); without one the
  // default button answers.
  std::deque<int> Antworten;
  // Logins to offer: (name, password); empty = the user cancels.
  std::deque<std::pair<QString, QString>> Anmeldungen;
  std::deque<QString> Kennwoerter;
  // Answers to GeheimnisErfragen (empty = the user cancels); the questions asked.
  std::deque<QString> Geheimnisse;
  std::vector<QString> Geheimnisfragen;
  // Cancel the wait window after this many polls (-1 = never).
  int AbbruchNachAbfragen = -1;

  std::vector<TAufgezeichneteMeldung> Meldungen;
  std::vector<QString> Wartetexte;
  std::vector<QString> Berichte;
  std::vector<int> Balken;
  bool AbbruchGesperrt = false;
};
