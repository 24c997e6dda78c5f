/*
 * Holds the twelve predefined templates as a fixed array indexed by type, each giving a title,
 * column ids, Optionen2 row-filter bits and sort keys. Standardvorlage resets a template and
 * copies one row into it. ErzeugeStandardtabelle builds on it: it checks the archive right, adds
 * the selection filter, sets the dates, constructs the table, reports an empty result, and only
 * then sorts and fills. The remaining functions supply the date suggestion and the captions of the
 * "Ehrungsliste erstellen" dialog.
 */
#include "lists/U_Standardtabellen.h"

#include "core/U_Benutzer.h"
#include "core/U_Notiz.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

namespace {

struct TVorlagenzeile {
  const char* Titel;
  QVector<qint32> Spalten;
  quint8 Optionen2;
  QVector<qint32> Sortierung;
};

const TVorlagenzeile& Vorlagenzeile(int typ) {
  // The array index is the TStandardtabelle value. In Zeilenfilter bits, 0x24 means
  // OhneAusgetretene plus NurFaelligeEhrung, 0x44 means OhneAusgetretene plus NurAltersjubilaeum,
  // 0x10 means NurEhrenmitglieder, 0x08 means NurAusgetretene, and 0x80 means Archivtabelle.
  static const TVorlagenzeile zeilen[StandardtabellenAnzahl] = {
      {"Persönliche Daten / Adressenliste", {1, 3, 25, 41, 44, 28, 29, 47, 48, 50, 61}, 0, {}},
      {"Vereinstechnische Daten", {1, 3, 25, 41, 44, 28, 30, 61, 63, 65, 68, 69, 142}, 0, {}},
      {"Beitragsdaten", {1, 3, 25, 41, 44, 81, 83, 84, 85, 86, 101, 104, 105, 106, 121, 122}, 0, {}},
      {"Detaillierte Liste",
       {1, 3, 25, 41, 44, 28, 29, 49, 61, 63, 65, 68, 69, 142, 81, 83, 85, 86, 101, 104, 105, 106, 121, 122},
       0,
       {}},
      {"Vereinsehrungen (Jubiläumsliste)", {1, 3, 25, 41, 44, 61, 65, 67, 68, 69}, 0x24, {67, 21, 22}},
      {"Vereinsehrungen (Jubiläumsliste)", {1, 3, 25, 41, 44, 61, 63, 67}, 0x24, {-61, 21, 22}},
      {"Geburtstage (Jubiläumsliste)", {1, 3, 25, 41, 44, 28, 30, 31}, 0x44, {31, 21, 22}},
      {"Ehrenmitglieder", {1, 3, 25, 41, 44, 61, 63, 67, 68, 69}, 0x10, {}},
      {"Austretende Mitglieder", {1, 3, 25, 41, 44, 70, 71}, 0x08, {21, 22, 3}},
      {"Mitgliedsbeiträge der Rechnungszahler",
       {1, 3, 25, 28, 29, 41, 42, 43, 46, 81, 83, 84, 85, 86, 121, 122, 170},
       0,
       {}},
      {"Fehler und Hinweise beim Einziehen von Mitgliedsbeiträgen (nicht übernommene Datensätze!)",
       {1, 3, 25, 44, 81, 84, 85, 86, 106, 121, 122, 170},
       0,
       {}},
      {"Ehemalige Mitglieder (Archiv)", {1, 3, 25, 41, 44, 70, 71}, 0x80, {-70, 21, 22}},
  };
  // Does no range check, so typ must be 0 to 11. Standardvorlage checks this before calling.
  return zeilen[typ];
}

}  // namespace

bool Standardvorlage(TTabVorlage& vorlage, int typ) {
  // The reset happens before the range check, so an unknown type still leaves every field at its
  // default.
  const TTabVorlage vorgabe;
  vorlage.KopiereVon(vorgabe);
  if (typ < 0 || typ >= StandardtabellenAnzahl) return false;
  const TVorlagenzeile& z = Vorlagenzeile(typ);
  vorlage.Titel = QString::fromUtf8(z.Titel);
  vorlage.Spalten = z.Spalten;
  vorlage.Optionen2 = z.Optionen2;
  vorlage.Sortierung = z.Sortierung;
  return true;
}

QString KeineMitgliederGefunden() {
  return QStringLiteral("Es wurden keine Mitglieder gefunden, die den gewünschten Filterkriterien entsprechen.");
}

std::unique_ptr<TTabelle> ErzeugeStandardtabelle(TOLA& db, int typ, qint32 datum, bool nurSelektierte) {
  TTabVorlage vorlage;
  if (!Standardvorlage(vorlage, typ)) return nullptr;
  // A missing archive right ends here without any message, unlike the empty case below.
  if (vorlage.Optionen2 & Zeilenfilter::Archivtabelle) {
    const TBenutzer* benutzer = db.AktBenutzer();
    if (!benutzer || !benutzer->HatRecht(Recht::Archiv)) return nullptr;
  }
  // The bit is ORed onto the template's own bits. For the archive table it has no effect, because
  // BaueZeilen ignores the other bits there.
  if (nurSelektierte) vorlage.Optionen2 |= Zeilenfilter::OhneNichtSelektierte;
  // Computed contributions use the same date as ages and jubilees.
  vorlage.Bezugsdatum = datum > 0 ? datum : db.Stammdaten.Stichtag;
  vorlage.Rechendatum = vorlage.Bezugsdatum;
  auto tabelle = std::make_unique<TTabelle>(&db, vorlage);
  // The message is shown before returning null. Sorting and filling happen only for a table that
  // has rows.
  if (tabelle->Zeilen().Verweise.empty()) {
    Meldung(KeineMitgliederGefunden(), mtInformation);
    return nullptr;
  }
  tabelle->Sortiere();
  tabelle->Fuelle();
  return tabelle;
}

// A day in January to June of year Y gives 31 December of Y, and a day from July on gives 31
// December of Y + 1.
qint32 EhrungslisteVorschlag(qint32 vorgabe, qint32 heute) {
  if (vorgabe > 0) return vorgabe;
  const QDate d = DatumNachTag(heute);
  return TagAus(d.month() <= 6 ? d.year() : d.year() + 1, 12, 31);
}

// Three captions, for this year and the next two.
QStringList EhrungslisteJahrKnoepfe(qint32 heute) {
  const int jahr = DatumNachTag(heute).year();
  QStringList knoepfe;
  for (int i = 0; i < 3; ++i) knoepfe << QStringLiteral("Dezember ") + QString::number(jahr + i);
  return knoepfe;
}

QString EhrungslisteAuswahl(qint32 datum) { return QStringLiteral("Auswahl: ") + DatumText(datum); }
