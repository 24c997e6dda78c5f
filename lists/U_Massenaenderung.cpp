/*
 * Applies the replacement window's rows to the members. Each member is copied, every enabled row
 * is tried on the copy, and a member that matched takes the copy back only in the changing pass.
 * FuehreErsetzungAus calls ErsetzeDaten twice, first to count without writing and then to write,
 * so a number or date that cannot be read stops the work before any member is touched. Reading
 * errors travel as EFormatfehler from the row helpers up to ErsetzeDaten, which shows the one
 * message. Setting 226 gives the selection box's preset and setting 221 records its last use.
 */
#include "lists/U_Massenaenderung.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "lists/U_Selektion.h"
#include "base/U_Allgemein.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

namespace {

constexpr quint16 EinstellungSelektion = 221;
constexpr quint16 EinstellungJubiSelektiert = 226;
const QString Alles = QStringLiteral("*");

// A reading error of the pass; it ends the pass.
struct EFormatfehler {};

int LeseZahl(const QString& text) {
  bool ok = false;
  const int wert = text.trimmed().toInt(&ok, 10);
  // Any text that toInt cannot read, with blanks removed, throws. The pass catches it in
  // ErsetzeDaten.
  if (!ok) throw EFormatfehler{};
  return wert;
}

qint32 LeseDatum(const QString& text) {
  try {
    // The conversion error becomes the pass's own error, so one catch handles numbers and dates
    // alike.
    return TextZuDatum(text);
  } catch (const EKonvertierungsfehler&) {
    throw EFormatfehler{};
  }
}

// A text row: "*" or the upper-cased whole value equals the search text.
bool ErsetzeText(const TErsetzZeile& zeile, QString& feld, int laenge = -1) {
  if (!zeile.Aktiv) return false;
  // Case is ignored, so the search text "main" matches the value "Main". The whole value must
  // match, not just a part of it.
  if (zeile.Suche != Alles && Cp1252::Gross(zeile.Suche) != Cp1252::Gross(feld)) return false;
  // With laenge the replacement is cut, to five characters for the contribution key and for the
  // recipient account key.
  feld = laenge < 0 ? zeile.Ersatz : zeile.Ersatz.left(laenge);
  return true;
}

// A date row; with 'leerErlaubt' an empty replacement clears the date.
bool ErsetzeDatum(const TErsetzZeile& zeile, qint32& feld, bool leerErlaubt) {
  if (!zeile.Aktiv) return false;
  if (zeile.Suche != Alles && LeseDatum(zeile.Suche) != feld) return false;
  // A search or replacement text that is no date throws before the field is set. Only with
  // leerErlaubt does an empty replacement store 0.
  feld = leerErlaubt && zeile.Ersatz.trimmed().isEmpty() ? 0 : LeseDatum(zeile.Ersatz);
  return true;
}

bool ErsetzeEhrung(const TErsetzZeile& zeile, quint8& feld) {
  if (!zeile.Aktiv) return false;
  if (zeile.Suche != Alles && LeseZahl(zeile.Suche) != feld) return false;
  const int wert = LeseZahl(zeile.Ersatz);
  // An honour is stored in one byte, so a replacement outside 0..255 ends the pass instead of
  // wrapping.
  if (wert < 0 || wert > 255) throw EFormatfehler{};
  feld = static_cast<quint8>(wert);
  return true;
}

// Applies every enabled row to the copy; true when one applied. Every row
// is evaluated (no short cut), so a reading error shows up in either pass.
bool WendeAn(const TErsetzKriterien& k, TMitglied& m) {
  bool passt = false;
  passt |= ErsetzeText(k.Strasse, m.Strasse);
  passt |= ErsetzeText(k.Postleitzahl, m.Postleitzahl);
  passt |= ErsetzeText(k.Wohnort, m.Wohnort);
  passt |= ErsetzeText(k.Land, m.Land);
  passt |= ErsetzeText(k.Abteilungen, m.Abteilungen);
  // Setting or clearing a group needs no search text, so an enabled group row with a number from 1
  // to MaxGruppen matches every member it reaches. The payment mode below behaves the same way.
  if (k.GruppeAktiv && k.Gruppe >= 1 && k.Gruppe <= MaxGruppen) {
    m.SetzeGruppe(k.Gruppe, k.GruppeSetzen);
    passt = true;
  }
  passt |= ErsetzeEhrung(k.Ehrung, m.Ehrung);
  passt |= ErsetzeText(k.Beitragsschluessel, m.Beitragsschluessel, 5);
  passt |= ErsetzeDatum(k.GezahltBis, m.GezahltBis, false);
  if (k.ZahlartAktiv) {
    m.Zahlart = static_cast<quint8>(k.Zahlart);
    passt = true;
  }
  // Account rows are skipped for members without an account, so they cannot match there.
  if (m.Konto) {
    passt |= ErsetzeText(k.Empfaengerkonto, m.Konto->Empfaengerkonto, 5);
    passt |= ErsetzeText(k.Bankleitzahl, m.Konto->Bankleitzahl);
    passt |= ErsetzeText(k.Kontoinhaber, m.Konto->Kontoinhaber);
    passt |= ErsetzeDatum(k.Erstlastschrift, m.Konto->Erstlastschrift, true);
  }
  return passt;
}

// A payment mode the member cannot have: direct debit needs an account,
// co-financing a payer.
bool ZahlartUnmoeglich(const TErsetzKriterien& k, const TMitglied& m) {
  if (!k.ZahlartAktiv) return false;
  // This is checked on the original member, which WendeAn leaves unchanged.
  if (k.Zahlart == zaLastschrift) return !m.Konto;
  if (k.Zahlart == zaMitfinanziert) return !m.HatZahler();
  return false;
}

QString Uebersprungentext(int anzahl) {
  if (anzahl == 0) return {};
  return QStringLiteral(" %1 Mitglieder ohne Bankverbindung bzw. ohne Zahler werden bei der Zahlart übersprungen.")
      .arg(anzahl);
}

// The replacement texts hold only characters the file can take: each
// active row is checked like any other input (near letters on request).
bool ErsatzZeichenPruefen(TErsetzKriterien& k) {
  // The list holds pointers to the replacement texts of the enabled rows, so the letters offered
  // by the check can be written back into the criteria.
  std::vector<TEingabefeld> felder;
  const std::pair<const char*, TErsetzZeile*> zeilen[] = {
      {"Straße", &k.Strasse},           {"PLZ", &k.Postleitzahl},
      {"Ort", &k.Wohnort},              {"Land", &k.Land},
      {"Abteilungen", &k.Abteilungen},  {"Beitragsschlüssel", &k.Beitragsschluessel},
      {"Empfängerkonto", &k.Empfaengerkonto}, {"Bankleitzahl", &k.Bankleitzahl},
      {"Kontoinhaber", &k.Kontoinhaber},
  };
  for (const auto& [name, zeile] : zeilen)
    if (zeile->Aktiv) felder.push_back({QString::fromUtf8(name), &zeile->Ersatz});
  return EingabeZeichenPruefen(felder);
}

}  // namespace

TErsetzErgebnis ErsetzeDaten(TOLA& datenbank, const TErsetzKriterien& kriterien, bool anwenden) {
  TErsetzErgebnis ergebnis;
  // The same object is reused for each member: KopiereVon refills it from the member before the
  // rows are tried.
  TMitglied kopie;  // one working copy for the whole pass
  try {
    for (const auto& m : datenbank.Mitglieder) {
      if (kriterien.NurSelektierte && !m->Selektiert) continue;
      kopie.KopiereVon(*m);
      if (!WendeAn(kriterien, kopie)) continue;
      // Only members that matched are checked here, so a skipped member is one the rows would
      // otherwise have changed.
      if (ZahlartUnmoeglich(kriterien, *m)) {
        ++ergebnis.Uebersprungen;
        continue;
      }
      ++ergebnis.Anzahl;
      // In the counting pass the members stay untouched. In the changing pass the copy is written
      // back and the member is stamped.
      if (!anwenden) continue;
      m->KopiereVon(kopie);
      m->Geaendert();
    }
  } catch (const EFormatfehler&) {
    Meldung(QStringLiteral("Ungültiges Zahlenformat eingegeben!"), mtFehler);
    // Counts made before the error are dropped, so callers see only Fehler.
    return {0, 0, true};
  }
  return ergebnis;
}

int ZaehleErsetzungen(TOLA& datenbank, const TErsetzKriterien& kriterien) {
  const TErsetzErgebnis e = ErsetzeDaten(datenbank, kriterien, false);
  if (e.Fehler) return -1;
  Meldung(QStringLiteral("Die Anzahl der gefundenen Datensätze lautet %1.").arg(e.Anzahl) +
          Uebersprungentext(e.Uebersprungen));
  return e.Anzahl;
}

bool FuehreErsetzungAus(TOLA& datenbank, const TErsetzKriterien& eingabe) {
  // A local copy is used because the character check may replace letters in the texts before the
  // count and the change.
  TErsetzKriterien kriterien = eingabe;
  if (!ErsatzZeichenPruefen(kriterien)) return false;
  const TErsetzZeile& ehrung = kriterien.Ehrung;
  // The honour texts are checked whether or not the row is enabled. This gives them their own
  // message before any pass runs.
  if ((ehrung.Suche != Alles && !IstGanzzahl(ehrung.Suche)) || !IstGanzzahl(ehrung.Ersatz)) {
    Meldung(QStringLiteral("Ungültige Angabe bei den Ehrungen."), mtFehler);
    return false;
  }
  // The count comes first: a reading error or no match ends here with nothing written, and the
  // count goes into the question.
  const TErsetzErgebnis zaehlung = ErsetzeDaten(datenbank, kriterien, false);
  if (zaehlung.Fehler) return false;
  if (zaehlung.Anzahl == 0) {
    Meldung(QStringLiteral("Es sind keine Datensätze mit übereinstimmenden Ersetzungskriterien vorhanden.") +
            Uebersprungentext(zaehlung.Uebersprungen));
    return false;
  }
  const QString frage = QStringLiteral("Achtung! Es werden %1 Datensätze geändert, was nicht mehr rückgängig "
                                       "gemacht werden kann.")
                            .arg(zaehlung.Anzahl) +
                        Uebersprungentext(zaehlung.Uebersprungen) + QStringLiteral(" Wollen Sie fortfahren?");
  if (Meldung(frage, mtFrage, kJa | kNein, 2) != erJa) return false;
  // The second pass works with the same criteria and data as the count, so its result is not
  // checked again.
  ErsetzeDaten(datenbank, kriterien, true);
  datenbank.MarkiereGeaendert();
  EinstellungSchreibenZahl(EinstellungSelektion, kriterien.NurSelektierte ? 1 : 0);
  return true;
}

TErsetzSelektion ErsetzSelektionAnzeigen(const TOLA& datenbank) {
  TErsetzSelektion s;
  const int selektiert = datenbank.AnzahlSelektiert();
  s.Status = SelektionsStatus(datenbank);
  // With no member selected, the box stays disabled and unticked and its text carries no count.
  if (selektiert == 0) {
    s.Text = QStringLiteral("Änderungen der Daten nur auf selektierte Mitglieder anwenden.");
    return s;
  }
  s.Aktiv = s.Markiert = true;
  s.Text = QStringLiteral("Änderungen der Daten nur auf die %1 selektierten Mitglieder anwenden.").arg(selektiert);
  return s;
}

bool ErsetzSelektionVorgabe(const TOLA& datenbank) {
  return datenbank.AnzahlSelektiert() > 0 && EinstellungLesenZahl(EinstellungJubiSelektiert) == 1;
}
