#include "base/U_Interaktion.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Records what happens to the wait window, in order.
class TWarteprotokoll : public TStilleInteraktion {
 public:
  TWarteprotokoll() { SetzeInteraktion(this); }
  ~TWarteprotokoll() override { SetzeInteraktion(nullptr); }
  void WartenAnzeigen(const QString& text) override { Ablauf << text; }
  void WartenSchliessen() override { Ablauf << QStringLiteral("zu"); }
  int Meldung(const QString& text, int, int, int) override {
    Ablauf << QStringLiteral("Meldung ") + text;
    return erOK;
  }
  QStringList Ablauf;
};

// A routine that leaves its window to the caller's guard.
void Oeffne() { TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Lade Datei")); }

}  // namespace

TEST(Wartefenster, SchliesstAufJedemWegAusDemBereich) {
  const struct Fall {
    const char* name;
    void (*ablauf)();
    QStringList erwartet;
  } faelle[] = {
      {"normales Ende", [] { TWartefenster warten(QStringLiteral("Lade")); }, {"Lade", "zu"}},
      {"Ausnahme",
       [] {
         try {
           TWartefenster warten(QStringLiteral("Lade"));
           throw std::runtime_error("Fehler");
         } catch (const std::runtime_error&) {
           Meldung(QStringLiteral("gefangen"));
         }
       },
       {"Lade", "zu", "Meldung gefangen"}},
      {"früh geschlossen vor einer Meldung",
       [] {
         TWartefenster warten(QStringLiteral("Lade"));
         warten.Zeige(QStringLiteral("Rechne"));
         warten.Schliessen();
         Meldung(QStringLiteral("fertig"));
       },
       {"Lade", "Rechne", "zu", "Meldung fertig"}},
      {"ohne Text: schließt, was die Aufgerufenen offen lassen",
       [] {
         TWartefenster warten;
         Oeffne();
         Meldung(QStringLiteral("noch offen"));
       },
       {"Lade Datei", "Meldung noch offen", "zu"}},
      {"offen lassen ohne Wächter außen: schließt selbst", [] { Oeffne(); }, {"Lade Datei", "zu"}},
      {"offen lassen in einem Wächter mit Text",
       [] {
         TWartefenster warten(QStringLiteral("Speichere"));
         Oeffne();
         warten.Zeige(QStringLiteral("Schreibe"));
       },
       {"Speichere", "Lade Datei", "Schreibe", "zu"}},
      {"innerer Wächter mit Text schließt wie bisher",
       [] {
         TWartefenster aussen(QStringLiteral("Erstelle"));
         { TWartefenster innen(QStringLiteral("Sortiere")); }
         Meldung(QStringLiteral("danach"));
       },
       {"Erstelle", "Sortiere", "zu", "Meldung danach", "zu"}},
  };
  for (const Fall& f : faelle) {
    TWarteprotokoll protokoll;
    f.ablauf();
    EXPECT_EQ(protokoll.Ablauf, f.erwartet) << f.name;
  }
}

TEST(Wartefenster, OffenLassenNachAusnahmeImAeusserenWaechterGeschlossen) {
  TWarteprotokoll protokoll;
  try {
    TWartefenster warten;
    TWartefenster innen(TWartefenster::OffenLassen, QStringLiteral("Lese"));
    throw std::runtime_error("Fehler");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(protokoll.Ablauf, QStringList({"Lese", "zu"}));
  // Afterwards no guard is left: the next routine closes its own window.
  Oeffne();
  EXPECT_EQ(protokoll.Ablauf, QStringList({"Lese", "zu", "Lade Datei", "zu"}));
}
