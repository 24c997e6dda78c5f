// "Liste vergleichen mit": the open member list against the list of another
// database file. Persons are matched by number, birth and entry date; a
// different Bearbeiter time marks a changed record.

#include "core/U_OLA.h"

#include "base/U_Interaktion.h"

#include <QHash>

namespace {

enum : quint8 { vsKeiner = 0, vsIdentisch = 1, vsGeaendert = 2 };

quint64 Identitaet(const TMitglied& m) {
  // Day numbers of real dates fit in 24 bits each; the number takes 16.
  return (quint64(m.Mitgliedsnummer) << 48) ^ (quint64(quint32(m.Geburtsdatum)) << 24) ^ quint64(quint32(m.Eintrittsdatum));
}

bool GleichePerson(const TMitglied& a, const TMitglied& b) {
  return a.Mitgliedsnummer == b.Mitgliedsnummer && a.Geburtsdatum == b.Geburtsdatum && a.Eintrittsdatum == b.Eintrittsdatum;
}

}  // namespace

const std::vector<int>& TOLA::TVergleich::Spalten() {
  static const std::vector<int> spalten{1, 3, 25, 28, 41, 43, 61, 161, 162, 163, 164};
  return spalten;
}

TOLA::TVergleich TOLA::VergleicheMit(TOLA& andere) {
  TVergleich ergebnis;
  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Vergleiche Listen"));
  warten.Zeige(QStringLiteral("Vergleiche Daten"));
  for (const auto& m : Mitglieder) m->Vergleichsstatus = vsKeiner;
  for (const auto& m : andere.Mitglieder) m->Vergleichsstatus = vsKeiner;

  // The first member of the other list per identity; the key may collide,
  // so every candidate with the key is checked in list order.
  QMultiHash<quint64, TMitglied*> personen;
  for (auto it = andere.Mitglieder.rbegin(); it != andere.Mitglieder.rend(); ++it)
    personen.insert(Identitaet(**it), it->get());

  const size_t anzahl = Mitglieder.size();
  for (size_t i = 0; i < anzahl; ++i) {
    if (WartenAbgebrochen()) {
      ergebnis.Abgebrochen = true;
      break;
    }
    if (i % 64 == 0) WartenFortschritt(double(i + 1) / double(anzahl));
    TMitglied& eigenes = *Mitglieder[i];
    TMitglied* gegenstueck = nullptr;
    // A key's entries come most recently inserted first, which is list order.
    const quint64 schluessel = Identitaet(eigenes);
    for (auto it = personen.constFind(schluessel); it != personen.cend() && it.key() == schluessel; ++it) {
      if (!GleichePerson(eigenes, **it)) continue;
      gegenstueck = *it;
      break;
    }
    if (!gegenstueck) continue;
    const bool geaendert = eigenes.Bearbeiter.Zeit != gegenstueck->Bearbeiter.Zeit;
    eigenes.Vergleichsstatus = gegenstueck->Vergleichsstatus = geaendert ? vsGeaendert : vsIdentisch;
    if (!geaendert) ++ergebnis.Identisch;
  }

  const QString titelZusatz = andere.Dateibeschreibung;
  ergebnis.TitelZusaetzlich = QStringLiteral("Zusätzliche Mitglieder verglichen mit ") + titelZusatz;
  ergebnis.TitelGeaendert = QStringLiteral("Geänderte Daten verglichen mit ") + titelZusatz;
  ergebnis.TitelFehlend = QStringLiteral("Fehlende Mitglieder verglichen mit ") + titelZusatz;
  if (ergebnis.Abgebrochen) {
    ergebnis.Meldung = QStringLiteral("Der Dateivergleich wurde abgebrochen und ist nicht vollständig.");
    return ergebnis;
  }

  warten.Zeige(QStringLiteral("Kopiere Daten"));
  for (const auto& m : Mitglieder) {
    if (m->Vergleichsstatus == vsKeiner) ergebnis.Zusaetzlich.push_back(m.get());
    if (m->Vergleichsstatus == vsGeaendert) ergebnis.Geaendert.push_back(m.get());
  }
  for (const auto& m : andere.Mitglieder)
    if (m->Vergleichsstatus == vsKeiner) ergebnis.Fehlend.push_back(m.get());
  warten.Zeige(QStringLiteral("Erstelle Tabellen"));

  const QString zeile = QStringLiteral("\r\n");
  const QString einzug = QStringLiteral("     ");
  ergebnis.Meldung =
      QStringLiteral("Der Dateivergleich ergab, daß bei der geöffneten Datei im Vergleich zur gewählten Datei \r\n\r\n     ") +
      QString::number(ergebnis.Zusaetzlich.size()) + QStringLiteral(" Mitglieder zusätzlich existieren,") + zeile +
      einzug + QString::number(ergebnis.Geaendert.size()) + QStringLiteral(" Datensätze verändert wurden und") + zeile +
      einzug + QString::number(ergebnis.Fehlend.size()) + QStringLiteral(" Mitglieder nicht vorhanden sind.") + zeile +
      zeile + QString::number(ergebnis.Identisch) + QStringLiteral(" Datensätze sind identisch.") + zeile + zeile +
      QStringLiteral("Die Identität wird mit Mitgliedsnummer, Geburts- und Eintrittsdatum bestimmt,") + zeile +
      QStringLiteral("Eine Änderung über das Änderungsdatum erkannt.");
  return ergebnis;
}
