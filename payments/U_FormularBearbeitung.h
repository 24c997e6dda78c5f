#pragma once
// Editing a batch one booking ("Formular") at a time: the number of the
// shown booking, whether its form was changed, and the question before a
// changed form is left. The batch behind it supplies the count and how a
// form is saved, a blank booking appended and a booking removed.

#include "base/U_Interaktion.h"

#include <QString>

#include <algorithm>

template <class TFormular>
class TFormularBearbeitung {
 public:
  virtual ~TFormularBearbeitung() = default;

  int Nummer() const { return FNummer; }
  virtual int Anzahl() const = 0;
  bool Geaendert() const { return FGeaendert; }
  void MarkiereGeaendert() { FGeaendert = true; }
  bool HatVorherige() const { return FNummer > 1; }
  bool HatNaechste() const { return FNummer < Anzahl(); }

  // Shows booking n (clipped to 1..Anzahl) unchanged; no question.
  void Zeige(int nummer) {
    FNummer = std::clamp(nummer, 1, std::max(1, Anzahl()));
    FGeaendert = false;
  }

  // Saves the form at the shown number; false after a refusal.
  bool Speichere(const TFormular& formular) {
    if (!SchreibeFormular(formular)) return false;
    FGeaendert = false;
    return true;
  }

  // Before leaving a changed form: "Ja" saves (false when that fails), "Nein"
  // drops the change, "Abbrechen" stays (false). True for an unchanged form.
  bool Verlasse(const TFormular& formular) {
    if (!FGeaendert) return true;
    switch (Meldung(QStringLiteral("Das aktuelle Formular wurde geändert. Sollen die Änderungen gespeichert werden?"),
                    mtFrage, kJa | kNein | kAbbrechen, 1)) {
      case erJa: return Speichere(formular);
      case erNein: FGeaendert = false; return true;
      default: return false;
    }
  }

  // Leave, then show booking n; false when the user stayed.
  bool GeheZu(int nummer, const TFormular& formular) {
    if (!Verlasse(formular)) return false;
    Zeige(nummer);
    return true;
  }

  // Leave, append a blank booking and show it.
  bool Hinzufuegen(const TFormular& formular) {
    if (!Verlasse(formular) || !HaengeLeereAn()) return false;
    Zeige(Anzahl());
    return true;
  }

  // Asks, then removes the shown booking; refused for the only booking. The
  // booking that moves up into its place is shown.
  bool Entferne() {
    if (Anzahl() <= 1) {
      Meldung(QStringLiteral("Mindestens ein Formular muß vorhanden sein."), mtWarnung, kOK, 1);
      return false;
    }
    if (Meldung(QStringLiteral("Hiermit entfernen Sie dieses Formular. Fortfahren?"), mtFrage, kJa | kNein, 1) != erJa)
      return false;
    LoescheNummer(FNummer);
    Zeige(FNummer);
    return true;
  }

 protected:
  // Checks and writes the form at the shown number; false (message shown) on a refusal.
  virtual bool SchreibeFormular(const TFormular& formular) = 0;
  virtual bool HaengeLeereAn() = 0;
  virtual void LoescheNummer(int nummer) = 0;

 private:
  int FNummer = 1;
  bool FGeaendert = false;
};
