/*
 * Translates between a table template (TTabVorlage) and the flat dialog state TVorlagenDialog, and
 * builds the texts and menu entries around it. DialogAusVorlage unpacks the template's bit fields,
 * signed sort keys and column ids into dialog values, and DialogInVorlage packs them back, so the
 * two must encode sort direction, font choice and scaling the same way. Columns pass in both
 * directions through the "id;name" strings of VerfuegbareFelder and are turned back into ids by
 * FeldId. The menu lists the club templates from the master data, then the program templates kept
 * as numbered settings after esTabellen.
 */
#include "lists/U_Tabellenvorlage.h"

#include "core/U_Benutzer.h"
#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "lists/U_Spalten.h"
#include "base/U_Einstellungen.h"

// Any mode not listed, vmFilterTabelle included, gets the filter table title.
QString VorlagenDialogTitel(int modus) {
  switch (modus) {
    case vmProgramm: return QStringLiteral("Programmtabellenvorlage bearbeiten");
    case vmVerein: return QStringLiteral("Vereinstabellenvorlage bearbeiten");
    case vmFesteListe: return QStringLiteral("Tabelleneigenschaften");
    default: return QStringLiteral("Eigenschaften der Filtertabelle");
  }
}

bool ZeigtSchriften(int modus) { return modus != vmProgramm; }
// Depends on the enum order: only vmFesteListe and vmFilterTabelle (2 and 3) show the reference
// date.
bool ZeigtBezugsdatum(int modus) { return modus >= vmFesteListe; }
bool ZeigtFilterung(int modus) { return modus != vmFesteListe && modus != vmProgramm; }

const std::vector<TKriterium>& VorlagenKriterien() {
  // A function-local static built once on first use; each Bit is a single Optionen2 bit, and the
  // vector order is the order in which the criteria are listed.
  static const std::vector<TKriterium> kriterien = {
      {0x01, QStringLiteral("Mitglied ist nicht selektiert")},
      {0x02, QStringLiteral("Mitglied ist selektiert")},
      {0x04, QStringLiteral("Mitglied ohne Austritt")},
      {0x08, QStringLiteral("Austretendes Mitglied")},
      {0x10, QStringLiteral("Ehrenmitglied")},
      {0x20, QStringLiteral("Anstehende Vereinsehrung")},
      {0x40, QStringLiteral("Anstehende Geburtstagsjub.")},
      {0x80, QStringLiteral("Nur ehemalige Mitglieder (Archiv, schließt andere aus)")},
  };
  return kriterien;
}

// Example: optionen2 0x12 gives "Mitglied ist selektiert&Ehrenmitglied"; 0 gives "Alle
// Mitglieder".
QString KriterienText(quint8 optionen2) {
  QStringList namen;
  for (const TKriterium& k : VorlagenKriterien())
    if (optionen2 & k.Bit) namen << k.Name;
  return namen.isEmpty() ? QStringLiteral("Alle Mitglieder") : namen.join(QLatin1Char('&'));
}

QString GruppenText(quint32 maske, const QStringList& gruppennamen) {
  QStringList namen;
  // Bit k of the mask belongs to gruppennamen[k], so names past index 31 are never shown. Example:
  // mask 5 with names A, B, C gives "A; C".
  for (int k = 0; k < gruppennamen.size() && k < 32; ++k)
    if (maske & (1u << k)) namen << gruppennamen[k];
  return namen.isEmpty() ? QStringLiteral("Alle Gruppen") : namen.join(QStringLiteral("; "));
}

QStringList VerfuegbareFelder() {
  QStringList felder;
  // Ids are zero-padded to three digits so that the string sort below orders the entries by id:
  // "009;…" comes before "010;…".
  for (const TSpalteninfo& info : Spaltenkatalog())
    if (info.Id >= 0 && info.Id <= 170 && !info.Lang.isEmpty())
      felder << QStringLiteral("%1;%2").arg(info.Id, 3, 10, QLatin1Char('0')).arg(info.Lang);
  felder.sort();
  return felder;
}

int FeldId(const QString& eintrag) {
  bool ok = false;
  // Reads the text before the first ';': "012;Name" gives 12, and an entry without a leading
  // number gives -1.
  const int id = eintrag.section(QLatin1Char(';'), 0, 0).toInt(&ok);
  return ok ? id : -1;
}

TVorlagenDialog DialogAusVorlage(const TTabVorlage& v, int gruppenAnzahl) {
  TVorlagenDialog d;
  d.Titel = v.Titel;
  d.Abteilungen = v.Filter;
  d.Bezugsdatum = v.Bezugsdatum;
  d.Kriterien = v.Optionen2;
  // One bool per listed group, where index k holds bit k of Gruppenmaske, for at most 32 groups.
  for (int k = 0; k < gruppenAnzahl && k < 32; ++k) d.Gruppen.push_back((v.Gruppenmaske >> k) & 1u);
  // The sign of a stored key gives the direction, and a negative key means descending. A key of 0,
  // or one for which SpalteSortfeld finds no field, shows as KeineSortierung. Slots past the
  // stored keys keep the default KeineSortierung.
  for (int i = 0; i < 3 && i < v.Sortierung.size(); ++i) {
    const int feld = SpalteSortfeld(v.Sortierung[i]);
    d.Sortfeld[i] = v.Sortierung[i] != 0 && feld >= 0 ? feld : KeineSortierung;
    d.Absteigend[i] = v.Sortierung[i] < 0;
  }
  // Program fonts are chosen only when toDruckerSchriften is set and toEigeneSchriften is not;
  // every other combination shows as template fonts.
  d.Schriftwahl = (v.Optionen & toDruckerSchriften) && !(v.Optionen & toEigeneSchriften) ? dsProgramm : dsVorlage;
  // toNichtSkalieren takes precedence over toSeitenbreite; with neither flag set the choice is
  // skVerkleinern.
  d.Skalierung = (v.Optionen & toNichtSkalieren)  ? skNicht
                 : (v.Optionen & toSeitenbreite) ? skAnpassen
                                                  : skVerkleinern;
  // The chosen columns in template order (unknown ids are not offered).
  const QStringList felder = VerfuegbareFelder();
  // The nested search keeps the template's column order. Ids that are not in the available list
  // are dropped here and so are gone once the dialog is saved.
  for (qint32 id : v.Spalten)
    for (const QString& feld : felder)
      if (FeldId(feld) == id) {
        d.Gewaehlt << feld;
        break;
      }
  return d;
}

void DialogInVorlage(const TVorlagenDialog& d, TTabVorlage& v) {
  v.Titel = d.Titel.trimmed();
  v.Filter = d.Abteilungen.trimmed();
  v.Bezugsdatum = d.Bezugsdatum;
  v.Optionen2 = d.Kriterien;
  // Only bits 0 to Gruppen.size()-1 are written; higher bits of the mask keep their previous
  // value.
  for (size_t k = 0; k < d.Gruppen.size() && k < 32; ++k) {
    if (d.Gruppen[k])
      v.Gruppenmaske |= 1u << k;
    else
      v.Gruppenmaske &= ~(1u << k);
  }
  QVector<qint32> schluessel;
  bool keiner = true;
  for (int i = 0; i < 3; ++i) {
    // Out-of-range fields and KeineSortierung map to column id 0; the next line negates the id for
    // descending.
    const int id = d.Sortfeld[i] >= 0 && d.Sortfeld[i] < KeineSortierung ? SortfeldSpalte(d.Sortfeld[i]) : 0;
    schluessel << (d.Absteigend[i] ? -id : id);
    keiner = keiner && id == 0;
  }
  // When all three slots are unsorted, the template gets an empty key list rather than three
  // zeros; otherwise all three keys are stored, zeros included.
  v.Sortierung = keiner ? QVector<qint32>() : schluessel;
  // Optionen is overwritten as a whole, so any other bits it held are lost. Exactly one font flag
  // and then one scaling flag are set.
  v.Optionen = d.Schriftwahl == dsProgramm ? toDruckerSchriften : toEigeneSchriften;
  v.Optionen |= d.Skalierung == skNicht ? toNichtSkalieren : d.Skalierung == skAnpassen ? toSeitenbreite : toVerkleinern;
  v.Spalten.clear();
  for (const QString& feld : d.Gewaehlt)
    if (const int id = FeldId(feld); id >= 0) v.Spalten << id;
}

std::vector<TTabellenMenueEintrag> BenutzerTabellenMenue(const TOLA& db) {
  std::vector<TTabellenMenueEintrag> eintraege;
  // Club templates come first, with Vereinsvorlage true and Nummer set to their list index.
  for (int i = 0; i < db.Stammdaten.Tabellen.Anzahl(); ++i)
    eintraege.push_back({db.Stammdaten.Tabellen[i].Titel, QStringLiteral("Benutzerdefinierte Tabelle aus Stammdaten"),
                         true, i});
  // Setting esTabellen holds the number of program templates, and template n is stored in setting
  // esTabellen + n, capped at 99. The menu title is the text before the first ';'.
  const int programm = EinstellungLesenZahl(esTabellen);
  for (int n = 1; n <= programm && n <= 99; ++n)
    eintraege.push_back({EinstellungLesen(static_cast<quint16>(esTabellen + n)).section(QLatin1Char(';'), 0, 0),
                         QStringLiteral("Benutzerdefinierte Tabelle aus Programmeinstellungen"), false, n});
  return eintraege;
}

void Programmvorlage(int n, TTabVorlage& vorlage) {
  vorlage.VorlageAusText(EinstellungLesen(static_cast<quint16>(esTabellen + n)));
}

QString ArchivVerweigert(const TOLA& db, const TTabVorlage& vorlage) {
  // An empty result means the template may be shown. Templates without the archive bit always
  // pass; those with it pass only for a current user holding Recht::Archiv. Without a current
  // user, the message has an empty name.
  if (!(vorlage.Optionen2 & Zeilenfilter::Archivtabelle)) return {};
  const TBenutzer* benutzer = db.AktBenutzer();
  if (benutzer && benutzer->HatRecht(Recht::Archiv)) return {};
  return QStringLiteral("Sie sind im Moment als ") + (benutzer ? benutzer->VollerName : QString()) +
         QStringLiteral(" angemeldet und besitzen leider nicht das Recht auf Zugriff zum Archiv.");
}
