/*
 * Implements the "tabelle" command, which builds a member table from a numbered standard table or
 * from a template given as text, fills it from the opened database and writes it either to a file
 * or as lines to the output. PruefeAufruf runs before any login: it turns --format into FFormat
 * and --bezug into FBezug, and MitDatenbank later reads both fields. NoetigesRecht reads --vorlage
 * again on its own and asks for the archive right only when a numbered standard template carries
 * the archive-table filter. MitDatenbank creates the table, fills it, renders it once with
 * GanzeTabelle and sends the same lines to the chosen target.
 */
#include "cli/BefehleTabelle.h"

#include "cli/Sitzung.h"
#include "lists/U_Standardtabellen.h"
#include "lists/U_Tabelle.h"

#include <cstdio>

namespace {

class TTabelleBefehl : public TDatenbankBefehl {
 public:
  TTabelleBefehl()
      : TDatenbankBefehl(QStringLiteral("tabelle"),
                         QStringLiteral("Erzeugt eine Mitgliedertabelle (Standardtabelle oder eigene Vorlage) "
                                        "und gibt sie als Text oder RTF aus.")) {
    // --vorlage is only checked for being non-empty before login; whether it is a number, and its
    // range, is settled in MitDatenbank.
    Parser.addOption(QCommandLineOption(
        QStringLiteral("vorlage"),
        QStringLiteral("Nummer einer Standardtabelle (0 bis 11) oder eine Vorlage in Textform "
                       "\"Titel;Spalte;Spalte;...\"."),
        QStringLiteral("VORLAGE")));
    Parser.addOption(QCommandLineOption(QStringLiteral("format"),
                                        QStringLiteral("tab (Vorgabe), semikolon, komma oder rtf."),
                                        QStringLiteral("FORMAT"), QStringLiteral("tab")));
    Parser.addOption(QCommandLineOption(
        QStringLiteral("ziel"),
        QStringLiteral("Zieldatei (Windows-1252, Zeilenende CR LF); ohne sie geht der Text (UTF-8) auf die Ausgabe."),
        QStringLiteral("ZIEL")));
    Parser.addOption(QCommandLineOption(QStringLiteral("bezug"),
                                        QStringLiteral("Bezugsdatum TT.MM.JJJJ (Vorgabe: Stichtag des Vereins)."),
                                        QStringLiteral("DATUM")));
    Parser.addOption(QCommandLineOption(QStringLiteral("nur-selektierte"),
                                        QStringLiteral("Nur selektierte Mitglieder auflisten.")));
  }

 protected:
  int PruefeAufruf() override {
    // The name is trimmed and lowercased, so " RTF " selects Rtf; "tab" leaves FFormat at its
    // default Tab, and any other name is a call error.
    const QString formatName = Parser.value(QStringLiteral("format")).trimmed().toLower();
    if (formatName == QStringLiteral("semikolon"))
      FFormat = TExportFormat::Semikolon;
    else if (formatName == QStringLiteral("komma"))
      FFormat = TExportFormat::Komma;
    else if (formatName == QStringLiteral("rtf"))
      FFormat = TExportFormat::Rtf;
    else if (formatName != QStringLiteral("tab"))
      return AufrufFehler(QStringLiteral("Unbekanntes Format \"%1\".").arg(formatName));
    if (Parser.value(QStringLiteral("vorlage")).isEmpty())
      return AufrufFehler(QStringLiteral("Bitte mit --vorlage eine Tabelle angeben."));
    // Without --bezug, FBezug stays as DatumOption returns it; a value of 0 or less counts as
    // invalid only when the option was actually given.
    FBezug = DatumOption(QStringLiteral("bezug"));
    if (Parser.isSet(QStringLiteral("bezug")) && FBezug <= 0)
      return AufrufFehler(QStringLiteral("Ungültiges Bezugsdatum \"%1\".").arg(Parser.value(QStringLiteral("bezug"))));
    return ausOK;
  }

  // The archive table needs the right to the archive, named by the rights
  // check like every other missing right.
  quint32 NoetigesRecht() const override {
    // A text template never needs a right here; a number that Standardvorlage does not accept
    // needs no right either, and it is rejected later in MitDatenbank.
    bool istNummer = false;
    const int typ = Parser.value(QStringLiteral("vorlage")).toInt(&istNummer);
    TTabVorlage vorlage;
    if (istNummer && Standardvorlage(vorlage, typ) && (vorlage.Optionen2 & Zeilenfilter::Archivtabelle))
      return Recht::Archiv;
    return 0;
  }

  int MitDatenbank(TOLA& db) override {
    const QString vorlageText = Parser.value(QStringLiteral("vorlage"));
    const bool nurSelektierte = Parser.isSet(QStringLiteral("nur-selektierte"));
    const qint32 bezug = FBezug;
    std::unique_ptr<TTabelle> tabelle;
    bool istNummer = false;
    const int typ = vorlageText.toInt(&istNummer);
    if (istNummer) {
      // This range check comes after the login, so a bad number still fails with the call-error
      // exit code of AufrufFehler.
      if (typ < 0 || typ >= StandardtabellenAnzahl)
        return AufrufFehler(QStringLiteral("Standardtabellen gibt es nur mit den Nummern 0 bis 11."));
      tabelle = ErzeugeStandardtabelle(db, typ, bezug, nurSelektierte);
      if (!tabelle) return ausFehler;
    } else {
      // A text template gets the selection filter as a row-filter bit, and both of its dates fall
      // back to the club's Stichtag when no positive --bezug was given.
      TTabVorlage vorlage;
      vorlage.VorlageAusText(vorlageText);
      if (nurSelektierte) vorlage.Optionen2 |= Zeilenfilter::OhneNichtSelektierte;
      vorlage.Bezugsdatum = bezug > 0 ? bezug : db.Stammdaten.Stichtag;
      vorlage.Rechendatum = vorlage.Bezugsdatum;
      tabelle = std::make_unique<TTabelle>(&db, vorlage);
      // The table is sorted and then filled; a failed fill ends the command with ausFehler.
      tabelle->Sortiere();
      if (!tabelle->Fuelle()) return ausFehler;
    }

    // The whole table is rendered once in FFormat, and either the file or the output receives
    // these same lines.
    const QStringList zeilen = tabelle->ErzeugeText(tabelle->GanzeTabelle(), FFormat);
    if (Parser.isSet(QStringLiteral("ziel"))) {
      // SpeichereTabelle returns an error text, which is empty on success; the option help
      // describes the file as Windows-1252 with CR LF.
      const QString fehler = SpeichereTabelle(Parser.value(QStringLiteral("ziel")), zeilen, {db.Dateiname});
      if (!fehler.isEmpty()) {
        Fehler() << fehler << Qt::endl;
        return ausFehler;
      }
      // The count reported is the table's Zeilenanzahl, not the number of rendered text lines.
      Aus() << tabelle->Zeilenanzahl() << " Zeilen geschrieben." << Qt::endl;
    } else {
      // Lines end in a plain '\n' with no endl, so the stream is flushed once after the loop.
      for (const QString& zeile : zeilen) Aus() << zeile << '\n';
      Aus().flush();
    }
    return ausOK;
  }

 private:
  // Set by PruefeAufruf; Tab unless --format chose otherwise.
  TExportFormat FFormat = TExportFormat::Tab;
  // 0 unless a valid --bezug was given.
  qint32 FBezug = 0;
};

}  // namespace

void RegistriereTabellenBefehle() { RegistriereBefehl<TTabelleBefehl>(); }
