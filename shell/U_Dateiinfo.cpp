/*
 * Collects what the info window shows about a database as "label;value" rows. Fixed sections are
 * appended in a set order: file, sizes, state, FTP (only when active), persons, club, accounts and
 * contribution classes. Empty rows separate groups, and single "-" rows divide the master-data
 * blocks. The same rows become the clipboard text. The file also formats numbers with thousands
 * dots and amounts with a decimal comma, builds the sentences of a member's record info and
 * returns the version history.
 */
#include "shell/U_Dateiinfo.h"

#include "core/U_OLA.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>

namespace {

// CRLF is used for the clipboard text, the record-info sentences and the history.
const QString kZeilenende = QStringLiteral("\r\n");

QString JaNein(bool wert) { return wert ? QStringLiteral("ja") : QStringLiteral("nein"); }

// A missing user gives an empty value.
QString VollerNameVon(const TBenutzer* benutzer) { return benutzer ? benutzer->VollerName : QString(); }

// A stamp of a user reference that does not resolve still names the login
// name it stores.
QString NameDesVerweises(const TOLA& db, const TVerweisBen& verweis) {
  // A resolved user's full name is preferred over the stored login name.
  if (const TBenutzer* b = verweis.GetZiel(db)) return b->VollerName;
  return verweis.Name;
}

// 12.5 gives "12,50 €".
QString Euro(double betrag) { return BetragZweiStellen(betrag) + QStringLiteral(" €"); }

void Zeile(QStringList& zeilen, const QString& bezeichnung, const QString& wert) {
  // Label and value are joined by ';'; rows with an empty label continue the label above.
  zeilen << bezeichnung + QStringLiteral(";") + wert;
}

void Datei(const TOLA& db, QStringList& z) {
  Zeile(z, QStringLiteral("Dateibeschreibung:"), db.Dateibeschreibung);
  Zeile(z, QStringLiteral("Dateierstellung:"), ZeitText(db.Erstellungszeit));
  Zeile(z, QStringLiteral("Dateiversion (Dateiformat):"), QString::number(db.DateiVersion));
  z << QString();
  const QFileInfo datei(db.Dateiname);
  // An unnamed database shows empty name and folder rows. The folder is shown with a trailing
  // separator in native form.
  Zeile(z, QStringLiteral("Dateiname:"), db.Dateiname.isEmpty() ? QString() : datei.fileName());
  Zeile(z, QStringLiteral("Verzeichnis:"),
        db.Dateiname.isEmpty() ? QString() : QDir::toNativeSeparators(datei.absolutePath() + QStringLiteral("/")));
  Zeile(z, QStringLiteral("Letzte Dateiänderung am:"), ZeitText(db.Aenderungszeit));
  Zeile(z, QStringLiteral("Letzte Dateiänderung von:"), NameDesVerweises(db, db.Bearbeiter));
  Zeile(z, QStringLiteral("Anzahl von Schreibvorgängen:"), TausenderText(db.Speicherzaehler));
  Zeile(z, QStringLiteral("Verschleierte Datenspeicherung:"), JaNein(db.Verschleiert));
  z << QString();
}

void Groessen(const TOLA& db, QStringList& z) {
  const QString bytes = QStringLiteral(" Bytes");
  const QString bei = QStringLiteral(" Bytes bei ");
  const QString saetze = QStringLiteral(" Datensätzen");
  Zeile(z, QStringLiteral("Dateigröße beim Öffnen:"), TausenderText(db.GroesseBeimOeffnen) + bytes);
  Zeile(z, QStringLiteral("Größe der Stammdaten und Benutzerverw."), TausenderText(db.GroesseStammdaten) + bytes);
  Zeile(z, QStringLiteral("Größe der Mitgliedsdaten:"),
        TausenderText(db.GroesseMitglieder) + bei + TausenderText(db.AnzahlMitglieder()) + saetze);
  Zeile(z, QStringLiteral("Größe des Archivs:"),
        TausenderText(db.GroesseArchiv) + bei + TausenderText(db.AnzahlArchiv()) + saetze);
  Zeile(z, QStringLiteral("Zahl unbekannter Dateielemente:"), TausenderText(db.AnzahlFremdfelder));
  z << QString();
}

void Zustand(const TOLA& db, QStringList& z) {
  Zeile(z, QStringLiteral("Status:"), db.Modifiziert ? QStringLiteral("geändert") : QStringLiteral("nicht geändert"));
  const int fenster = db.AnzahlFenster();
  // The count sits in the label; the first window title takes this row and each further title gets
  // its own row without a label. With no windows the value is empty.
  Zeile(z, QStringLiteral("Referenzen auf globales Vereinsobjekt: ") + QString::number(fenster),
        fenster > 0 ? db.FensterTitel(0) : QString());
  for (int i = 1; i < fenster; ++i) Zeile(z, QString(), db.FensterTitel(i));
}

void Ftp(const TOLA& db, QStringList& z) {
  const TFtpDaten& ftp = db.FtpDaten;
  // An inactive FTP setup adds no rows, not even the separating empty row.
  if (!ftp.IstAktiv()) return;
  z << QString();
  Zeile(z, QStringLiteral("FTP-Dateiname:"), ftp.Datei);
  Zeile(z, QStringLiteral("FTP-Serveradresse:"), ftp.Server);
  Zeile(z, QStringLiteral("FTP-Aktualisierung:"), ZeitText(ftp.LetzterAbgleich));
  Zeile(z, QStringLiteral("FTP-Upload-Zeit:"), ZeitText(ftp.UploadZeit));
  Zeile(z, QStringLiteral("FTP-Upload-Benutzer:"), ftp.UploadName);
  Zeile(z, QStringLiteral("FTP-Upload-OLA-Vers.:"), ftp.UploadVersion);
  Zeile(z, QStringLiteral("Länge des FTP-Schlüssels:"), TausenderText(ftp.Schluessel.size()) + QStringLiteral(" Bytes"));
}

void Personen(const TOLA& db, QStringList& z) {
  z << QString();
  Zeile(z, QStringLiteral("Hauptanwender:"), db.Hauptanwender);
  // A missing administrator or logged-in user leaves the value empty.
  Zeile(z, QStringLiteral("Name des Administrators:"), VollerNameVon(db.Administrator()));
  Zeile(z, QStringLiteral("Angemeldeter Benutzer:"), VollerNameVon(db.AktBenutzer()));
  z << QString();
}

void Verein(const TStammdaten& s, QStringList& z) {
  Zeile(z, QStringLiteral("Vereinsbezeichnung:"), s.Vereinsbezeichnung);
  // Postcode and place are joined by a space even when either one is empty.
  Zeile(z, QStringLiteral("Ort des Vereins:"), s.Postleitzahl + QStringLiteral(" ") + s.Ort);
  Zeile(z, QStringLiteral("Gründungsdatum:"), DatumText(s.Gruendungsdatum));
  Zeile(z, QStringLiteral("Vereinsnummer:"), s.Vereinsnummern);
  z << QString();
  // The lists are stored with ';', which would split the row, so they are shown with commas.
  Zeile(z, QStringLiteral("Jubiläum Geburtstag:"), SemikolonZuKomma(s.JubilaeumsAlter));
  Zeile(z, QStringLiteral("Jubiläum Mitgliedschaft:"), SemikolonZuKomma(s.EhrungsJahre));
}

void Vereinskonten(const TStammdaten& s, QStringList& z) {
  const QString pfeil = QStringLiteral("  >  ");
  // The "-" rows open the accounts block and each single account.
  z << QStringLiteral("-");
  Zeile(z, QStringLiteral("Anzahl Vereinskonten:"), QString::number(s.Vereinskonten.Anzahl()));
  for (int i = 0; i < s.Vereinskonten.Anzahl(); ++i) {
    const TVereinskonto& k = s.Vereinskonten[i];
    z << QStringLiteral("-");
    Zeile(z, QStringLiteral("Vereinskonto ") + k.Schluessel + QStringLiteral(":"), k.Bezeichnung);
    Zeile(z, pfeil + QStringLiteral("Gläubigername:"), k.Kontoinhaber);
    Zeile(z, pfeil + QStringLiteral("Gläubiger-ID:"), k.Glaeubigerident);
    Zeile(z, pfeil + QStringLiteral("Kontonummer:"), KontoText(k.Kontonummer));
    Zeile(z, pfeil + QStringLiteral("Bankleitzahl:"), BLZText(k.Bankleitzahl));
    Zeile(z, pfeil + QStringLiteral("IBAN:"), IBANText(k.IBAN));
    Zeile(z, pfeil + QStringLiteral("Geldinstitut:"), k.Bankname);
  }
}

// The run totals the last contribution run left in an age class.
void Rechenwerte(const TAltKlasse& a, QStringList& z) {
  const QString pfeil = QStringLiteral("  >  ");
  // Only positive totals and counts appear; zero adds no row.
  if (a.Summe > 0) Zeile(z, pfeil + QStringLiteral("Rechensumme"), Euro(a.Summe));
  if (a.Anzahl > 0) Zeile(z, pfeil + QStringLiteral("Rechenanzahl"), QString::number(a.Anzahl) + QStringLiteral(" Mitglied(er)"));
}

void Familienklasse(const TBtrKlasse& k, QStringList& z) {
  const QString pfeil = QStringLiteral("  >  ");
  Zeile(z, QStringLiteral("Option:"), QStringLiteral("Familienbeitrag"));
  z << QString();
  // A family class shows only its first age class; with none, the name and amount rows are left
  // out.
  if (!k.Altersklassen.empty()) {
    const TAltKlasse& a = *k.Altersklassen.front();
    Zeile(z, pfeil + QStringLiteral("Bezeichnung:"), a.Verwendungszweck);
    Zeile(z, pfeil + QStringLiteral("Betrag:"), Euro(a.Betrag));
    Rechenwerte(a, z);
  }
  // Both limits can appear. The adult-age row follows once when either limit is set.
  if (k.FamilienIst > 0)
    Zeile(z, pfeil + QStringLiteral("Beschränkung:"),
          QStringLiteral("genau ") + QString::number(k.FamilienIst) + QStringLiteral(" Erwachsene"));
  if (k.FamilienMax > 0)
    Zeile(z, pfeil + QStringLiteral("Beschränkung:"),
          QStringLiteral("maximal ") + QString::number(k.FamilienMax) + QStringLiteral(" Erwachsene"));
  if (k.FamilienIst > 0 || k.FamilienMax > 0)
    Zeile(z, pfeil + QStringLiteral("Erwachsen bedeutet:"),
          QStringLiteral("ab ") + QString::number(k.FamilienAlter) + QStringLiteral(" Jahren"));
}

void Altersklassen(const TBtrKlasse& k, QStringList& z) {
  const QString pfeil = QStringLiteral("  >  ");
  Zeile(z, QStringLiteral("Option:"), QStringLiteral("Altersklassen"));
  int nummer = 0;
  // Age classes are numbered from 1 in list order, each preceded by an empty row.
  for (const auto& a : k.Altersklassen) {
    z << QString();
    Zeile(z, pfeil + QStringLiteral("Altersklasse ") + QString::number(++nummer) + QStringLiteral(":"),
          a->Verwendungszweck);
    Zeile(z, pfeil + QStringLiteral("Alter:"), QStringLiteral("bis ") + QString::number(a->BisAlter) + QStringLiteral(" Jahre"));
    Zeile(z, pfeil + QStringLiteral("Betrag:"), Euro(a->Betrag));
    Rechenwerte(*a, z);
  }
}

void Beitragsklassen(const TStammdaten& s, QStringList& z) {
  z << QStringLiteral("-");
  Zeile(z, QStringLiteral("Anzahl Beitragsklassen:"), QString::number(s.Beitragsklassen.Anzahl()));
  for (int i = 0; i < s.Beitragsklassen.Anzahl(); ++i) {
    const TBtrKlasse& k = s.Beitragsklassen[i];
    z << QStringLiteral("-");
    Zeile(z, QStringLiteral("Beitragsklasse ") + k.Schluessel + QStringLiteral(":"), k.Bezeichnung);
    // A class is shown either as a family contribution or as age classes, never both.
    if (k.Familienbeitrag)
      Familienklasse(k, z);
    else
      Altersklassen(k, z);
  }
}

}  // namespace

QString TausenderText(qint64 zahl) {
  // The magnitude is formed unsigned, so even the smallest qint64 formats. Dots go in from the
  // right: -1234567 gives "1234567", then "1234.567", then "1.234.567", and finally "-1.234.567".
  QString ziffern = QString::number(zahl < 0 ? -static_cast<quint64>(zahl) : static_cast<quint64>(zahl));
  for (int i = ziffern.size() - 3; i > 0; i -= 3) ziffern.insert(i, QLatin1Char('.'));
  return zahl < 0 ? QStringLiteral("-") + ziffern : ziffern;
}

QString BetragZweiStellen(double betrag) {
  // NaN or infinity gives "Fehler!". Otherwise the value gets two decimals with a comma and no
  // grouping, so 1234.5 gives "1234,50".
  if (!std::isfinite(betrag)) return QStringLiteral("Fehler!");
  return QString::number(betrag, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QStringList DateiinfoZeilen(const TOLA& datenbank) {
  QStringList zeilen;
  Datei(datenbank, zeilen);
  Groessen(datenbank, zeilen);
  Zustand(datenbank, zeilen);
  Ftp(datenbank, zeilen);
  Personen(datenbank, zeilen);
  Verein(datenbank.Stammdaten, zeilen);
  Vereinskonten(datenbank.Stammdaten, zeilen);
  Beitragsklassen(datenbank.Stammdaten, zeilen);
  return zeilen;
}

QString DateiinfoZwischenablage(const QStringList& zeilen) {
  // The heading is followed by a blank line, because every row, the first included, starts with
  // CRLF. The ';' in each row becomes a tab.
  QString text = QStringLiteral("OLA Mitgliederverwaltung") + kZeilenende;
  for (const QString& zeile : zeilen) text += kZeilenende + SemikolonZuTab(zeile);
  return text;
}

TDatensatzinfo Datensatzinfo(const TOLA& datenbank, const TMitglied& mitglied) {
  TDatensatzinfo info;
  // An unresolved creator gives a fixed text with no name fallback, unlike the remover. The
  // pointer is kept for the caller either way.
  info.Ersteller = mitglied.Ersteller.GetZiel(datenbank);
  if (info.Ersteller)
    info.Aufnahme = mitglied.VornameName() + QStringLiteral(" wurde am ") + ZeitText(mitglied.Ersteller.Zeit) +
                    kZeilenende + QStringLiteral("von ") + info.Ersteller->VollerName + QStringLiteral(" angelegt.");
  else
    info.Aufnahme = QStringLiteral("Ersteller nicht vorhanden");

  info.Bearbeiter = mitglied.Bearbeiter.GetZiel(datenbank);
  if (info.Bearbeiter)
    info.Aenderung = QStringLiteral("Die letzte Änderung fand am ") + ZeitText(mitglied.Bearbeiter.Zeit) + kZeilenende +
                     QStringLiteral("durch ") + info.Bearbeiter->VollerName + QStringLiteral(" statt.");
  else
    info.Aenderung = QStringLiteral("Der Datensatz wurde noch nicht bearbeitet.");

  // The years are counted up to the master data's reference date (Stichtag) and joined directly to
  // "jährige", as in "12jährige".
  info.MitAustritt = mitglied.HatAustritt();
  if (info.MitAustritt) {
    info.Entferner = mitglied.Entferner.GetZiel(datenbank);
    // A remover that no longer resolves is named by the login name stored in
    // the reference; with none at all the sentence says so.
    QString von = info.Entferner ? info.Entferner->VollerName : mitglied.Entferner.Name.trimmed();
    if (von.isEmpty()) von = QStringLiteral("einem unbekannten Benutzer");
    info.Austritt = QStringLiteral("Am ") + DatumText(mitglied.Austrittsdatum) + QStringLiteral(" endet die ") +
                    QString::number(mitglied.Mitgliedschaftsjahre(datenbank.Stammdaten.Stichtag)) +
                    QStringLiteral("jährige Mitgliedschaft. ") + kZeilenende +
                    QStringLiteral("Als Austrittsgrund ist angegeben: ") + mitglied.Austrittsgrund + kZeilenende +
                    QStringLiteral("Das Löschen wurde am ") + ZeitText(mitglied.Entferner.Zeit) + kZeilenende +
                    QStringLiteral("von ") + von + QStringLiteral(" eingeleitet.");
  } else {
    info.Austritt = QStringLiteral("Es liegt keine Austrittserklärung vor.");
  }
  info.Speicherbedarf =
      QStringLiteral("Der Speicherbedarf beträgt ") + TausenderText(mitglied.Datensatzlaenge) + QStringLiteral(" Bytes.");
  return info;
}

QString Versionsgeschichte() {
  // Newest edition first, editions separated by an empty line; a release of
  // an edition is an indented letter ("  a") in place of the version.
  static const char* const kZeilen[] = {
      "1.0\t- Neu: Erste Ausgabe der Mitgliederverwaltung für Linux",
      "1.0\t- Neu: Mitgliederliste, Stammdaten, Benutzer und Rechte in einer Datei",
      "1.0\t- Neu: Beitragsberechnung und SEPA-Lastschriften (pain.008)",
      "1.0\t- Neu: Anmeldung mit Benutzerbildern, Datei- und Datensatzinformationen",
      "1.0\t- Neu: Kommandozeilenwerkzeug ola-cli für Beispiel- und Prüfläufe",
  };
  QStringList zeilen;
  for (const char* zeile : kZeilen) zeilen << QString::fromUtf8(zeile);
  // Joined with CRLF and no line end after the last row.
  return zeilen.join(kZeilenende);
}
