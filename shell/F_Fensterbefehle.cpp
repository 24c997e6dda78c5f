/*
 * Runs the main-menu commands that open windows and dialogs. Fensterbefehle names the commands
 * handled here, and FensterbefehlAusfuehren returns false for any other command. Installation-wide
 * commands run first, without a rights check or a database. All others need PruefeBefehl to pass
 * and an open database; they then open their window and mostly refresh the main window afterwards.
 * FensterdialogeEinrichten and FtpAnbinden hand callbacks to other units' setters, which connects
 * those units to these dialogs and FTP functions.
 */
#include "shell/F_Fensterbefehle.h"

#include "config/F_OLADateieinstellungen.h"
#include "config/F_OLAStammdat.h"
#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "lists/F_Bereinigen.h"
#include "lists/F_Druck.h"
#include "lists/F_TabEhrung.h"
#include "lists/F_Tabelle.h"
#include "lists/U_Standardtabellen.h"
#include "lists/U_Tabellenvorlage.h"
#include "payments/F_BankInfo.h"
#include "payments/F_Kontoauszug.h"
#include "payments/F_Rechnungen.h"
#include "payments/F_SEPA.h"
#include "payments/F_SEPAUmstellung.h"
#include "payments/F_ZEB.h"
#include "payments/F_ZahlungenPruefen.h"
#include "payments/U_Bank.h"
#include "lists/F_Ehrungen.h"
#include "lists/F_Ersetzen.h"
#include "lists/F_Selektion.h"
#include "lists/F_Sortieren.h"
#include "lists/F_Statistik.h"
#include "lists/F_Tabellenvorlage.h"
#include "lists/F_Zaehlen.h"
#include "core/U_Mitglied.h"
#include "config/F_Einstellungen.h"
#include "shell/F_Update.h"
#include "core/U_AktDatenbank.h"
#include "shell/F_Hauptfenster.h"
#include "shell/F_Mitglied.h"
#include "shell/F_Hauptmenue.h"
#include "base/U_Interaktion.h"
#include "shell/U_Hauptfensterablauf.h"
#include "sync/F_Formulare.h"
#include "sync/U_FtpSync.h"

namespace {

using B = TBefehl;

// The synchronisation may replace the database object; the main window
// follows it, so the database is fetched again afterwards.
void NachAbgleich(TfrmOLA& fenster) {
  // The window and its menus are refreshed after each synchronisation command.
  fenster.Aktualisieren(true);
  fenster.MenuesAktualisieren();
}

// The bank code of the member's bank as the bank directory knows it (from
// the IBAN when the bank code is missing); empty when it finds no bank.
QString BankleitzahlDesMitglieds(const TMitglied* mitglied) {
  TBank* bank = AktBankverzeichnis();
  // Empty when there is no bank directory, no member or no account.
  if (!bank || !mitglied || !mitglied->Konto) return {};
  const TMitgliedskonto& konto = *mitglied->Konto;
  QString iban = konto.IBAN;
  // Spaces are stripped from copies of bank code and IBAN before the lookup. No bank found gives
  // an empty result.
  if (!bank->SucheBank(QString(konto.Bankleitzahl).remove(QLatin1Char(' ')), iban.remove(QLatin1Char(' '))))
    return {};
  return bank->Bankleitzahl().remove(QLatin1Char(' '));
}

// The start mode of the SEPA window for the "&Beiträge" commands.
int SepaStartmodus(TBefehl befehl) {
  // Maps the five SEPA commands to start modes 0 to 4. Any other command gives -1.
  switch (befehl) {
    case B::SepaOeffnen: return 0;
    case B::SepaAnlegen: return 1;
    case B::Testlauf: return 2;
    case B::BeitraegeEinziehen: return 3;
    case B::Sonderbuchungen: return 4;
    default: return -1;
  }
}

// The fixed tables that ask whether all or only the selected members.
int TabelleMitFrage(TBefehl befehl) {
  switch (befehl) {
    case B::PersoenlicheDaten: return stPersoenlich;
    case B::Vereinsdaten: return stVereinsdaten;
    case B::Beitragsdaten: return stBeitragsdaten;
    case B::DetaillierteListe: return stDetailliert;
    default: return -1;
  }
}

// The fixed tables over all members without a question.
int TabelleOhneFrage(TBefehl befehl) {
  switch (befehl) {
    case B::Geburtstage: return stGeburtstage;
    case B::Ehrenmitglieder: return stEhrenmitglieder;
    case B::Austritte: return stAustritte;
    case B::Archiv: return stArchiv;
    default: return -1;
  }
}

// Looks up the main menu among the window's children on each call. Null when there is no menu or
// no action for the command.
QAction* MenueAktion(TfrmOLA& fenster, TBefehl befehl) {
  const THauptmenue* menue = fenster.findChild<THauptmenue*>();
  return menue ? menue->Aktion(befehl) : nullptr;
}

// What a payment window reports when it shows or hides: the main menu swaps
// "&Beiträge" for the entry titel, whose click brings the window back.
std::function<void(bool)> Zahlungseintrag(TfrmOLA& fenster, const QString& titel, void (*zurueck)()) {
  // The callback holds a reference to fenster, so it may be called only while that window exists.
  // It looks up the menu anew on each call.
  return [&fenster, titel, zurueck](bool sichtbar) {
    if (THauptmenue* menue = fenster.findChild<THauptmenue*>()) menue->ZeigeZahlungseintrag(titel, sichtbar, zurueck);
  };
}

// "Auf Update prüfen..." and "Jetzt prüfen": the payment windows must be
// closed and the open data saved (or knowingly dropped) before the forced
// check; either refusal stops it.
void UpdateAufWunsch(TfrmOLA& fenster) {
  // Short-circuit: data saving is only asked once the payment windows are closed.
  if (!fenster.ZahlungsfensterGeschlossen() || !fenster.DatenSichern(sgAktualisierung)) return;
  PruefeUpdate(&fenster, false);
}

void ZeigeFehler(const QString& text) {
  // An empty text means no error and shows nothing.
  if (!text.isEmpty()) Meldung(text, mtFehler, kOK);
}

}  // namespace

const std::set<TBefehl>& Fensterbefehle() {
  // Built once, on the first call. Membership here decides whether FensterbefehlAusfuehren takes a
  // command.
  static const std::set<TBefehl> befehle = {
      B::Vereinsstammdaten, B::Dateioptionen, B::Programmeinstellungen, B::Schriftarten,
      B::Herunterladen,     B::Ausspeichern,  B::Einspeichern,          B::Gesamtselektion,
      B::Listenselektion,   B::ErweiterteSortierung, B::Bestandszaehlung, B::Statistik,
      B::DatenErsetzen,     B::EhrungenAktualisieren, B::Bereinigen,  B::PersoenlicheDaten,
      B::Vereinsdaten,      B::Beitragsdaten, B::DetaillierteListe,     B::Geburtstage,
      B::Ehrungen,          B::Ehrenmitglieder, B::Austritte,           B::Archiv,
      B::DatenDrucken,      B::StammdatenDrucken, B::DruckerEinrichten, B::SepaOeffnen,
      B::SepaAnlegen,       B::Testlauf,        B::BeitraegeEinziehen,    B::Sonderbuchungen,
      B::BeitraegePruefen,  B::Rechnungen,      B::ZebOeffnen,            B::SepaUmstellung,
      B::KontoauszugAbgleichen,
      B::Formulare,         B::Bankverzeichnis, B::UpdatePruefen,
  };
  return befehle;
}

bool FensterbefehlAusfuehren(TfrmOLA& fenster, IHauptfenster& zugriff, TBefehl befehl) {
  // Returns false only for commands outside the set. Every command in the set returns true, even
  // when refused, cancelled or without a database.
  if (!Fensterbefehle().count(befehl)) return false;
  // Settings and fonts belong to the installation, not to a database.
  switch (befehl) {
    case B::Programmeinstellungen:
    {
      // The update check runs only when the settings window ended with "Jetzt prüfen", and only
      // after the main window and menus were refreshed.
      const bool pruefen = ZeigeEinstellungen(0, &fenster) == TfrmEinstellungen::erJetztPruefen;
      fenster.Aktualisieren(true);
      fenster.MenuesAktualisieren();
      if (pruefen) UpdateAufWunsch(fenster);
      return true;
    }
    case B::UpdatePruefen:
      UpdateAufWunsch(fenster);
      return true;
    case B::Bankverzeichnis:
      // The bank window is preset with the current member's bank code, which may be empty.
      ZeigeBankdaten(&fenster, BankleitzahlDesMitglieds(fenster.AktMitgliedHolen()));
      return true;
    case B::ZebOeffnen:
      // The ZEB window opens with no file preset. Its menu entry "&ZEB" brings it back.
      ZeigeZEB(&fenster, fenster.Datenbank(), QString(), Zahlungseintrag(fenster, QStringLiteral("&ZEB"), HoleZEBZurueck));
      return true;
    case B::Schriftarten:
      ZeigeSchriftarten(&fenster);
      fenster.Aktualisieren(true);
      return true;
    case B::DruckerEinrichten:
      DruckerEinrichten(&fenster);
      return true;
    default:
      break;
  }
  // A failed rights check still counts as handled.
  if (!PruefeBefehl(zugriff, befehl)) return true;
  TOLA* db = fenster.Datenbank();
  if (!db) return true;
  switch (befehl) {
    case B::Gesamtselektion:
      Gesamtselektion(*db, &fenster);
      fenster.Aktualisieren(true);
      break;
    case B::Listenselektion:
      Listenselektion(*db, &fenster);
      fenster.Aktualisieren(true);
      break;
    case B::ErweiterteSortierung: {
      std::vector<int> schluessel;
      // Sorting runs only when the key dialog confirms and fills the keys.
      if (SortierSchluessel(0, schluessel)) SortiereListe(zugriff, schluessel);
      break;
    }
    case B::Bestandszaehlung: Bestandszaehlung(*db, &fenster); break;
    case B::Statistik: Mitgliederstatistik(*db, &fenster); break;
    case B::DatenErsetzen:
      MitgliedsdatenErsetzen(*db, &fenster);
      fenster.Aktualisieren(true);
      break;
    case B::EhrungenAktualisieren:
      EhrungenAktualisierenFenster(*db, &fenster);
      fenster.Aktualisieren(true);
      break;
    case B::Bereinigen:
      DatenbankBereinigen(*db, &fenster);
      fenster.Aktualisieren(true);
      break;
    case B::PersoenlicheDaten:
    case B::Vereinsdaten:
    case B::Beitragsdaten:
    case B::DetaillierteListe: {
      // 0 means cancel; 2 means only the selected members. For example, an answer of 2 passes true
      // as the selection flag.
      const int antwort = FrageAlleOderSelektierte(*db, MenueAktion(fenster, B::Nachfragen));
      if (antwort == 0) break;  // cancelled
      ZeigeStandardtabelle(&fenster, *db, TabelleMitFrage(befehl), 0, antwort == 2);
      break;
    }
    case B::Geburtstage:
    case B::Ehrenmitglieder:
    case B::Austritte:
    case B::Archiv:
      ZeigeStandardtabelle(&fenster, *db, TabelleOhneFrage(befehl));
      break;
    case B::Ehrungen: {
      TEhrungslistenWahl wahl;
      if (EhrungslisteErstellen(*db, wahl, &fenster))
        ZeigeStandardtabelle(&fenster, *db, stEhrungen, wahl.Datum, wahl.NurSelektierte);
      break;
    }
    case B::DatenDrucken:
      // Needs a current member. Printing errors come back as text and are shown.
      if (TMitglied* mitglied = fenster.AktMitgliedHolen()) ZeigeFehler(DruckeMitglied(&fenster, *mitglied));
      break;
    case B::StammdatenDrucken: ZeigeFehler(DruckeStammdaten(&fenster, *db)); break;
    case B::SepaOeffnen:
    case B::SepaAnlegen:
    case B::Testlauf:
    case B::BeitraegeEinziehen:
    case B::Sonderbuchungen:
      // The current member is fetched through the lambda whenever the SEPA window asks, not once
      // here.
      ZeigeSepa(&fenster, *db, SepaStartmodus(befehl), [&fenster] { return fenster.AktMitgliedHolen(); },
                Zahlungseintrag(fenster, QStringLiteral("SE&PA"), HoleSepaZurueck));
      fenster.Aktualisieren(true);
      break;
    case B::BeitraegePruefen: ZeigeZahlungenPruefen(&fenster, *db); break;
    case B::KontoauszugAbgleichen:
      ZeigeKontoauszug(&fenster, *db);
      fenster.Aktualisieren(true);
      break;
    case B::Rechnungen:
      ZeigeRechnungen(&fenster, *db);
      fenster.Aktualisieren(true);
      break;
    case B::SepaUmstellung:
      ZeigeSepaUmstellung(&fenster, *db);
      fenster.Aktualisieren(true);
      break;
    case B::Formulare: ZeigeFormulare(&fenster, *db); break;
    case B::Vereinsstammdaten:
      // Class and account changes stay even when the window is cancelled.
      BearbeiteVereinsstammdaten(&fenster, *db);
      // The member list is rebuilt before the window is refreshed.
      fenster.ListeNeu();
      fenster.Aktualisieren(true);
      break;
    case B::Dateioptionen: {
      const TDateieinstellungenErgebnis ergebnis = ZeigeDateieinstellungen(*db, &fenster);
      // Regeneration uses the database fetched from the window again, not db, and only after a
      // confirmed dialog that asked for it.
      if (ergebnis.Bestaetigt && ergebnis.NeuGenerieren) FtpNeuGenerieren(*fenster.Datenbank());
      NachAbgleich(fenster);
      break;
    }
    case B::Herunterladen:
      FtpVonServerLaden(*db);
      NachAbgleich(fenster);
      break;
    case B::Ausspeichern:
      FtpReservieren(*db);
      NachAbgleich(fenster);
      break;
    case B::Einspeichern:
      FtpHochladenUndFreigeben(*db);
      NachAbgleich(fenster);
      break;
    default:
      break;
  }
  return true;
}

// Opens a table window from a stored club template or a program template. False when no database
// is open or the template index is out of range.
bool BenutzertabelleZeigen(TfrmOLA& fenster, TPunktArt art, int tag) {
  TOLA* db = fenster.Datenbank();
  if (!db) return false;
  TTabVorlage vorlage;
  if (art == TPunktArt::Vorlage) {
    // A club template index must lie within the master data's table templates.
    if (tag < 0 || tag >= db->Stammdaten.Tabellen.Anzahl()) return false;
    // The table window gets a local copy of the template, not the stored one.
    vorlage.KopiereVon(db->Stammdaten.Tabellen[tag]);
  } else {
    Programmvorlage(tag, vorlage);
  }
  ZeigeTabelle(&fenster, *db, vorlage);
  return true;
}

void FensterdialogeEinrichten() {
  SortDialogEinrichten();
  SetzeTabellenEigenschaftenFenster([](QWidget* eltern, TTabVorlage& vorlage, TOLA& db, int modus) {
    return BearbeiteVorlage(vorlage, db, modus, eltern);
  });
  SetzeTabellenSelektionsFenster([](QWidget* eltern, TOLA& db) { return Gesamtselektion(db, eltern); });
  SetzeEhrungsvorschau([](TOLA& db, qint32 datum, bool nurSelektierte, QWidget* eltern) {
    ZeigeStandardtabelle(eltern, db, stEhrungenAktualisieren, datum, nurSelektierte);
  });
  SchriftDialogEinrichten();
  SetzeVereinsvorlagenDialog([](QWidget* eltern, TTabVorlage& vorlage, const QStringList& namen, int anzahl) {
    // Only the first anzahl names are passed, with anzahl clamped to 1..32. For example, 40 gives
    // 32 names and 0 gives 1.
    return BearbeiteVereinsvorlage(vorlage, namen.mid(0, qBound(1, anzahl, 32)), eltern);
  });
  SetzeArchivmitgliedDialog([](QWidget* eltern, TOLA& db, TMitglied& mitglied) {
    return MitgliedBearbeiten(eltern, db, mitglied, true);
  });
}

void FtpAnbinden() {
  // The reservation callback and the set of FTP functions are registered here for other units to
  // call.
  SetzeReservierung(FtpReservieren);
  SetzeFtpAnbindung({FtpVonMirReserviert, FtpReservieren, FtpHochladenUndFreigeben, FtpReservierteKopiePruefen,
                     FtpVomServerAktualisieren});
}
