/*
 * Provides two commands on the users of a database. "benutzer" lists the regular users and the
 * orphaned ones (Fremdbenutzer) as text or JSON, showing their rights and password protection as
 * hex plus text and only whether a password is set. "kennwort" picks the target user, checks the
 * right that fits own or other passwords, and gets the new password from OLA_NEUES_KENNWORT or
 * from two terminal prompts. It then verifies the password fits the Cp1252 repertoire, looks the
 * user up again, sets the password and saves.
 */
#include "cli/BefehleBenutzer.h"

#include "cli/Sitzung.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdlib>
#include <unistd.h>

namespace {

// Uppercase hexadecimal with a 0x prefix, for example 255 becomes "0xFF".
QString Hex(quint32 wert) { return QStringLiteral("0x") + QString::number(wert, 16).toUpper(); }

// What may be shown of a user: never the password digest or the picture.
QJsonObject BenutzerAlsJson(const TBenutzer& b, bool verwaist) {
  // "Kennwort" carries only the boolean from HatKennwort, and "Verwaist" is whatever the caller
  // passes: false for Benutzer, true for Fremdbenutzer.
  return QJsonObject{
      {"Name", b.Name},
      {"ID", b.ID},
      {"VollerName", b.VollerName},
      {"Funktion", b.Funktion},
      {"Rechte", Hex(b.Rechte)},
      {"RechteTexte", QJsonArray::fromStringList(RechteTexte(Rechteliste(), b.Rechte))},
      {"Kennwortschutz", Hex(b.Kennwortschutz)},
      {"KennwortschutzTexte", QJsonArray::fromStringList(RechteTexte(Kennwortschutzliste(), b.Kennwortschutz))},
      {"GueltigBis", DatumText(b.GueltigBis, true)},
      {"Kennwort", b.HatKennwort()},
      {"Verwaist", verwaist},
  };
}

// Shows the same fields as the JSON form except the orphan flag, which the text listing shows
// through its section headings instead.
void BenutzerAlsText(QTextStream& aus, const TBenutzer& b) {
  aus << b.Name << " (ID " << b.ID << ")\n";
  aus << "  Vollständiger Name: " << b.VollerName << "\n";
  aus << "  Funktion im Verein: " << b.Funktion << "\n";
  aus << "  Rechte: " << Hex(b.Rechte) << "\n";
  // RechteTexte turns each bit of the mask into its own indented line.
  for (const QString& text : RechteTexte(Rechteliste(), b.Rechte)) aus << "    - " << text << "\n";
  aus << "  Kennwortschutz: " << Hex(b.Kennwortschutz) << "\n";
  for (const QString& text : RechteTexte(Kennwortschutzliste(), b.Kennwortschutz)) aus << "    - " << text << "\n";
  aus << "  Gültigkeit bis: " << DatumText(b.GueltigBis, true) << "\n";
  aus << "  Kennwort gesetzt: " << (b.HatKennwort() ? "ja" : "nein") << "\n";
}

class TBenutzerAnzeigen : public TDatenbankBefehl {
 public:
  TBenutzerAnzeigen()
      : TDatenbankBefehl(QStringLiteral("benutzer"),
                         QStringLiteral("Zeigt die Benutzer und verwaisten Benutzer einer Datenbank.")) {
    JsonOption();
  }

 protected:
  int MitDatenbank(TOLA& db) override {
    if (Json()) {
      QJsonArray benutzer, verwaiste;
      // Both lists are indexed from 0 to Anzahl(), so an empty list yields an empty JSON array.
      for (int i = 0; i < db.Benutzer.Anzahl(); ++i) benutzer.append(BenutzerAlsJson(db.Benutzer[i], false));
      for (int i = 0; i < db.Fremdbenutzer.Anzahl(); ++i) verwaiste.append(BenutzerAlsJson(db.Fremdbenutzer[i], true));
      GibJsonAus(QJsonObject{{"Benutzer", benutzer}, {"Verwaiste", verwaiste}});
      return ausOK;
    }
    Aus() << "Benutzer (" << db.Benutzer.Anzahl() << "):\n";
    for (int i = 0; i < db.Benutzer.Anzahl(); ++i) BenutzerAlsText(Aus(), db.Benutzer[i]);
    Aus() << "Verwaiste Benutzer (" << db.Fremdbenutzer.Anzahl() << "):\n";
    for (int i = 0; i < db.Fremdbenutzer.Anzahl(); ++i) BenutzerAlsText(Aus(), db.Fremdbenutzer[i]);
    return ausOK;
  }
};

class TKennwortSetzen : public TDatenbankBefehl {
 public:
  TKennwortSetzen()
      : TDatenbankBefehl(QStringLiteral("kennwort"),
                         QStringLiteral("Setzt das Kennwort eines Benutzers (das neue Kennwort kommt aus "
                                        "OLA_NEUES_KENNWORT oder wird am Terminal zweimal erfragt).")) {
    Parser.addOption(QCommandLineOption(QStringLiteral("fuer"),
                                        QStringLiteral("Das Kennwort dieses Benutzers setzen statt des eigenen "
                                                       "(verlangt das Recht für Dateieinstellungen)."),
                                        QStringLiteral("ANDERER")));
  }

 protected:
  bool SchreibtDatenbank() const override { return true; }
  int MitDatenbank(TOLA& db) override {
    const bool fuerAndere = Parser.isSet(QStringLiteral("fuer"));
    // With --fuer the user is looked up by that name; without it the target is the logged-in user.
    TBenutzer* ziel = fuerAndere ? db.BenutzerNach(Parser.value(QStringLiteral("fuer")), 0) : db.AktBenutzer();
    if (!ziel) {
      Fehler() << "Einen Benutzer \"" << Parser.value(QStringLiteral("fuer")).trimmed()
               << "\" gibt es in dieser Datei nicht.\n";
      return ausFehler;
    }
    // One's own password needs the right for personal settings, anybody
    // else's the right of the user administration.
    const bool eigenes = ziel == db.AktBenutzer();
    // Changing one's own password needs PersoenlicheEinstellungen, while any other user's needs
    // Dateieinstellungen. A missing right ends with ausRecht before anything is prompted.
    if (!db.PruefeRecht(eigenes ? Recht::PersoenlicheEinstellungen : Recht::Dateieinstellungen)) return ausRecht;

    QString kennwort;
    // NeuesKennwort prints its own error messages, so only the exit code is returned here.
    if (!NeuesKennwort(ziel->Name, kennwort)) return ausFehler;
    // The user may have gone away while the prompts ran; look it up again.
    ziel = eigenes ? db.AktBenutzer() : db.BenutzerNach(Parser.value(QStringLiteral("fuer")), 0);
    // The user is looked up again by the same name or as the current user, and the command stops
    // if it is gone.
    if (!ziel) return ausFehler;
    ziel->SetzeKennwort(kennwort);
    db.MarkiereGeaendert();
    if (!db.Speichere()) return Speicherfehler();
    // An empty password is reported as removed, any other as changed.
    Aus() << "Das Kennwort von \"" << ziel->Name << "\" wurde "
          << (kennwort.isEmpty() ? "entfernt" : "geändert") << ".\n";
    return ausOK;
  }

 private:
  // From OLA_NEUES_KENNWORT, else twice on the terminal without echo.
  bool NeuesKennwort(const QString& name, QString& kennwort) {
    // The same variable name is used for the availability check and passed to KennwortHolen for
    // each prompt.
    const char* umgebung = "OLA_NEUES_KENNWORT";
    // Without the variable and without a terminal on stdin there is nothing to read a password
    // from, so the command fails before prompting.
    if (!std::getenv(umgebung) && !isatty(STDIN_FILENO)) {
      Fehler() << "Kein neues Kennwort: Setzen Sie die Umgebungsvariable OLA_NEUES_KENNWORT oder rufen Sie "
                  "den Befehl an einem Terminal auf.\n";
      return false;
    }
    if (!TCliInteraktion::KennwortHolen(QStringLiteral("Neues Kennwort für %1: ").arg(name), umgebung, kennwort))
      return false;
    // A password from the environment is taken once. Only a typed password must be entered twice
    // and match.
    if (!std::getenv(umgebung)) {
      QString wiederholung;
      if (!TCliInteraktion::KennwortHolen(QStringLiteral("Neues Kennwort wiederholen: "), umgebung, wiederholung))
        return false;
      if (wiederholung != kennwort) {
        Fehler() << "Die beiden Eingaben stimmen nicht überein. Das Kennwort bleibt unverändert.\n";
        return false;
      }
    }
    // Checked after the confirmation, because characters outside the Cp1252 repertoire cannot be
    // written to the database.
    if (!Cp1252::PasstInRepertoire(kennwort)) {
      Fehler() << "Das Kennwort enthält Zeichen, die die Datenbank nicht speichern kann.\n";
      return false;
    }
    return true;
  }
};

}  // namespace

// Registers the listing and the password command.
void RegistriereBenutzerBefehle() {
  RegistriereBefehl<TBenutzerAnzeigen>();
  RegistriereBefehl<TKennwortSetzen>();
}
