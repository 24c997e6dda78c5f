#include "cli/BefehleFtp.h"

#include "cli/Sitzung.h"
#include "core/U_AktDatenbank.h"
#include "sync/U_FtpSync.h"

#include <QProcessEnvironment>

namespace {

// The common frame: open the database, take the FTP password from
// OLA_FTP_KENNWORT when set (else the keyring), run, save what changed.
// The exit code is the operation's code (0 = success; "nothing to do" is 0).
// Not the frame of TDatenbankBefehl: a run may replace the database object.
class TFtpBefehl : public TSitzungsBefehl {
 public:
  TFtpBefehl(const char* name, const char* beschreibung, quint32 recht)
      : TSitzungsBefehl(QString::fromLatin1(name), QString::fromUtf8(beschreibung)), FRecht(recht) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"),
                                 QStringLiteral("Die Datenbankdatei. Das FTP-Kennwort kommt aus OLA_FTP_KENNWORT oder "
                                                "dem Schlüsselbund. Rückgabewert: der Code des Vorgangs (0 = "
                                                "erfolgreich)."));
    Parser.addOption(QCommandLineOption(QStringLiteral("ja"),
                                        QStringLiteral("Rückfragen mit \"Ja\" bzw. \"OK\" beantworten (Vorgabe: "
                                                       "\"Nein\" bzw. Abbruch).")));
    MindestArgumente = 1;
  }

 protected:
  virtual int Lauf(TFtpAbgleich& abgleich, TOLA*& db) = 0;

  int Ausfuehren() override {
    int ausgang = ausOK;
    std::unique_ptr<TOLA> geoeffnet = Oeffne(Parser.positionalArguments().first(), ausgang);
    if (!geoeffnet) return ausgang;
    if (Parser.isSet(QStringLiteral("ja"))) Interaktion.FrageAntwort = erJa;
    if (FRecht && !geoeffnet->PruefeRecht(FRecht)) return ausRecht;
    const QString kennwort = QProcessEnvironment::systemEnvironment().value(QStringLiteral("OLA_FTP_KENNWORT"));
    if (!kennwort.isEmpty()) geoeffnet->FtpDaten.Kennwort = kennwort;

    // The command owns the database; a download replaces it at the owner.
    TDatenbankbesitz besitz;
    TOLA* db = besitz.Uebernehmen(std::move(geoeffnet));
    TFtpAbgleich abgleich;
    const int code = Lauf(abgleich, db);
    if (db->Modifiziert && !db->Speichere()) return ausFehler;
    return code == kNichtsZuTun ? 0 : code;
  }

  static void Ergebnis(int code, const QString& text) {
    Aus() << QStringLiteral("Code ") << code;
    if (!text.isEmpty()) Aus() << QStringLiteral(": ") << text;
    Aus() << "\n";
  }

 private:
  quint32 FRecht;
};

class TFtpStatus : public TFtpBefehl {
 public:
  TFtpStatus() : TFtpBefehl("ftp status", "Vergleicht die Datei mit der Online-Datenbank auf dem FTP-Server.", 0) {}
  int Lauf(TFtpAbgleich& abgleich, TOLA*& db) override {
    const int code = abgleich.FTP_Status(*db, true);
    Ergebnis(code, StatusBeschreibung(code, abgleich.Info()));
    if (abgleich.Verbunden())
      Aus() << (abgleich.Verschluesselt()
                    ? QStringLiteral("Verbindung: verschlüsselt (TLS)\n")
                    : QStringLiteral("Verbindung: unverschlüsselt (Kennwort und Daten lesbar übertragen)\n"));
    return code;
  }
};

class TFtpAusspeichern : public TFtpBefehl {
 public:
  TFtpAusspeichern()
      : TFtpBefehl("ftp ausspeichern", "Reserviert die Online-Datenbank und übernimmt ihre Daten.", Recht::Ausspeichern) {}
  int Lauf(TFtpAbgleich& abgleich, TOLA*& db) override {
    const int code = abgleich.FTP_SetStatus(db, true, false);
    Ergebnis(code, code == 0 ? QStringLiteral("Die Mitgliederliste ist ausgespeichert und reserviert.")
                             : SetStatusText(code, abgleich.Info()));
    return code;
  }
};

class TFtpEinspeichern : public TFtpBefehl {
 public:
  TFtpEinspeichern()
      : TFtpBefehl("ftp einspeichern", "Lädt die ausgespeicherte Datei hoch und gibt die Reservierung frei.",
                   Recht::Ausspeichern) {}
  int Lauf(TFtpAbgleich& abgleich, TOLA*& db) override {
    const int code = abgleich.FTP_SetStatus(db, true, true);
    Ergebnis(code, code == 0 ? QStringLiteral("Die Mitgliederliste ist eingespeichert.")
                             : SetStatusText(code, abgleich.Info()));
    return code;
  }
};

class TFtpHochladen : public TFtpBefehl {
 public:
  TFtpHochladen()
      : TFtpBefehl("ftp hochladen",
                   "Lädt die Datei als neue Online-Datenbank hoch (hebt jede Reservierung auf; eine neuere oder "
                   "fremd reservierte Version auf dem Server nur mit --erzwingen).",
                   Recht::FtpEinstellungen) {
    Parser.addOption(QCommandLineOption(QStringLiteral("erzwingen"),
                                        QStringLiteral("Auch eine neuere oder von jemand anderem reservierte Version auf "
                                                       "dem Server überschreiben.")));
  }
  int Lauf(TFtpAbgleich& abgleich, TOLA*& db) override {
    const int code = abgleich.NeuGenerieren(
        *db, true, Parser.isSet(QStringLiteral("erzwingen")) ? TUeberschreiben::Immer : TUeberschreiben::Nie);
    Ergebnis(code, code == 0 ? QStringLiteral("Die Online-Datenbank wurde neu erstellt.") : AufServerText(code));
    return code;
  }
};

class TFtpHerunterladen : public TFtpBefehl {
 public:
  TFtpHerunterladen()
      : TFtpBefehl("ftp herunterladen", "Aktualisiert die Datei aus der Online-Datenbank.", 0) {}
  int Lauf(TFtpAbgleich& abgleich, TOLA*& db) override {
    const int code = abgleich.LadeVonServer(db, true, false);
    Ergebnis(code, code == 0 ? QStringLiteral("Die Mitgliederliste wurde vom Server aktualisiert.")
                   : code == kNichtsZuTun ? QStringLiteral("Die Mitgliederliste ist aktuell.")
                                          : VonServerText(code));
    return code;
  }
};

}  // namespace

void RegistriereFtpBefehle() {
  RegistriereBefehl<TFtpStatus>();
  RegistriereBefehl<TFtpAusspeichern>();
  RegistriereBefehl<TFtpEinspeichern>();
  RegistriereBefehl<TFtpHochladen>();
  RegistriereBefehl<TFtpHerunterladen>();
}
