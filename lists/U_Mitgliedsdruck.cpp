/*
 * Lays out two printouts as pages: one member's data sheet and the association's master data. Both
 * write through a TSeitenschreiber, whose Y position moves down with each text, and a
 * TAngabenliste that puts labels and values in two columns. When a row would not fit, the
 * TAngabenliste starts a new page with a shorter continuation header. The contribution section of
 * the member sheet appears only for a user with the right to see contributions. Both functions
 * return the pages collected in the writer.
 */
#include "lists/U_Mitgliedsdruck.h"

#include "core/U_Benutzer.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/U_Spalten.h"
#include "payments/U_Bank.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"

#include <QFileInfo>

#include <cmath>
#include <functional>

namespace {

// Writes sections of label/value rows; a row that would run past the
// printable area starts a new page with the continuation header.
class TAngabenliste {
 public:
  // The columns follow the printable width: with Links 100 and Breite 2000, labels start at 150
  // and values at 700. Unten is the bottom of the printable area.
  TAngabenliste(TSeitenschreiber& seite, std::function<void()> folgekopf)
      : S(seite), FFolgekopf(std::move(folgekopf)) {
    const TSeitenmasse& m = S.Masse();
    XL = m.Links + static_cast<int>(m.Breite * 0.025);
    XV = m.Links + static_cast<int>(m.Breite * 0.3);
    Unten = m.Oben + m.Hoehe;
  }
  // Room for n lines on this page, else a new page.
  void Platz(double zeilen) {
    // The check adds zeilen line heights to the current Y, and ending exactly at Unten still fits.
    // The continuation header runs after NeueSeite, so it is drawn at the top of the new page.
    if (S.Y + static_cast<int>(S.Zeilenhoehe() * zeilen) > Unten) {
      S.NeueSeite();
      FFolgekopf();
    }
  }
  void Ueberschrift(const QString& text) {
    // Two lines are asked for so that a heading is never the last line of a page with its first
    // row on the next.
    Platz(2);
    S.DruckeText(S.Masse().Links, arLinks, text, 1.25);
  }
  void Zeile(const QString& name, const QString& wert, double vorschub = 1.25, int einzug = -1) {
    Platz(1);
    // The label advances by 0, so the value that follows shares its line. einzug replaces the
    // label column, as it does for the age class rows.
    S.DruckeText(einzug >= 0 ? einzug : XL, arLinks, name, 0);
    S.DruckeText(XV, arLinks, wert, vorschub);
  }
  // A value under the previous one.
  void Wert(const QString& wert, double vorschub = 1.25) {
    Platz(1);
    S.DruckeText(XV, arLinks, wert, vorschub);
  }
  // Moves down without a page check; the next Platz call handles any overflow.
  void Abstand(double faktor) { S.Y += static_cast<int>(S.Zeilenhoehe() * faktor); }

  TSeitenschreiber& S;
  int XL = 0, XV = 0, Unten = 0;

 private:
  std::function<void()> FFolgekopf;
};

QString Benutzername(const TOLA& db, const TVerweisBen& verweis, bool mitFunktion) {
  const TBenutzer* b = verweis.GetZiel(db);
  // A reference that no longer resolves falls back to the name stored with it. The function is
  // added only for a resolved user.
  QString name = b ? b->VollerName : verweis.Name;
  if (mitFunktion && b && !b->Funktion.isEmpty()) name += QStringLiteral(", ") + b->Funktion;
  return name;
}

QString AktBenutzername(const TOLA& db) {
  const TBenutzer* b = db.AktBenutzer();
  return b ? b->VollerName : QString();
}

QString Stand(const TOLA& db) {
  // The integer part of the change time is the day that DatumText prints.
  return QStringLiteral("Stand: ") + DatumText(static_cast<int>(std::floor(db.Aenderungszeit)));
}

QString Listentext(const QString& liste) {
  QString text = liste;
  // A semicolon list such as "50;60;70" prints as "50, 60, 70".
  return text.replace(QLatin1Char(';'), QStringLiteral(", "));
}

QString Zahlmethode(quint8 zahlart) {
  switch (zahlart) {
    case zaRechnung: return QStringLiteral("Rechnung");
    case zaMitfinanziert: return QStringLiteral("mitfinanziert");
    // Any code other than invoice or co-financing prints as direct debit.
    default: return QStringLiteral("Lastschrift");
  }
}

}  // namespace

QString BetragMitEuro(double betrag) {
  // Two decimals with a comma: 12.5 gives "12,50 €".
  return QString::number(betrag, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" €");
}

std::vector<TDruckseite> Mitgliedsdruck(const TMitglied& m, const TOLA& db, const TSeitenmasse& masse,
                                        const TDruckmesser& messer, qint32 heute) {
  TSeitenschreiber s(masse, messer);
  const QStringList links{QStringLiteral("Einzelausdruck Mitgliedsdaten"), AktBenutzername(db)};
  const QStringList rechts{Stand(db), QStringLiteral("Ausdruck: ") + DatumText(heute)};
  // Font 113 is set again after every header, both on the first page and in the continuation
  // header.
  const TSchrift schrift = DruckSchrift(113);
  s.NeueSeite();
  s.DruckeSeitenkopf(db.Stammdaten.Vereinsbezeichnung, links, rechts, 0);
  s.SetzeSchrift(schrift);
  // The continuation header repeats only the first left and the first right line and carries the
  // page number. It captures links and rechts, which live until the pages are returned.
  TAngabenliste l(s, [&] {
    s.DruckeSeitenkopf(db.Stammdaten.Vereinsbezeichnung, {links[0]}, {rechts[0]}, s.Seitennummer());
    s.SetzeSchrift(schrift);
  });

  l.Ueberschrift(QStringLiteral("Persönliche Daten"));
  l.Zeile(QStringLiteral("Mitgliedsnummer:"), m.NummerText());
  l.Zeile(QStringLiteral("Name:"), m.NameVorname());
  l.Zeile(QStringLiteral("Geschlecht:"), m.Geschlecht ? QStringLiteral("männlich") : QStringLiteral("weiblich"));
  l.Zeile(QStringLiteral("Straße:"), m.Strasse);
  l.Zeile(QStringLiteral("Wohnort:"), m.Postleitzahl + QLatin1Char(' ') + m.Wohnort);
  l.Zeile(QStringLiteral("Telefon:"), m.Festnetz);
  l.Zeile(QStringLiteral("E-Mail:"), m.EMail);
  // An advance of 3 leaves space before the next section.
  l.Zeile(QStringLiteral("Geburtsdatum:"), DatumText(m.Geburtsdatum), 3);

  l.Ueberschrift(QStringLiteral("Vereinsbezogene Daten"));
  l.Zeile(QStringLiteral("Eintrittsdatum:"), DatumText(m.Eintrittsdatum));
  l.Zeile(QStringLiteral("Anrechnungsjahre:"), QString::number(m.Anrechnungsjahre));
  l.Zeile(QStringLiteral("Ehrung:"), QString::number(m.Ehrung));
  l.Zeile(QStringLiteral("Ehrenmitglied:"),
          m.EhrenmitgliedSeit > 0 ? DatumText(m.EhrenmitgliedSeit) : QStringLiteral("nein"));
  l.Zeile(QStringLiteral("Abteilungen:"), m.Abteilungen);
  // The label advances by 0, so the first group name lands on the label's line and each further
  // name goes below it.
  l.Zeile(QStringLiteral("Gruppen:"), QString(), 0);
  bool gruppen = false;
  for (int k = 1; k <= 32; ++k)
    if (m.Gruppen & (1u << (k - 1))) {
      l.Wert(db.Stammdaten.GruppenName(k));
      gruppen = true;
    }
  // Without names, the cursor still sits on the label line. With names, the last one already
  // advanced 1.25, and 1.25 plus 1.75 gives about the same 3 line heights.
  l.Abstand(gruppen ? 1.75 : 3);

  const TBenutzer* benutzer = db.AktBenutzer();
  // Without a current user, the contribution section is left out as well.
  if (benutzer && benutzer->HatRecht(Recht::BeitragAnzeigen)) {
    l.Ueberschrift(QStringLiteral("Beitragstechnische Daten"));
    // The class name is printed only when the member's key finds a class in the master data.
    l.Zeile(QStringLiteral("Beitragsklasse:"), db.Stammdaten.Beitragsklasse(m.Beitragsschluessel)
                                                   ? m.Beitragsbezeichnung()
                                                   : QStringLiteral("Keine Beitragsklasse gefunden"));
    l.Zeile(QStringLiteral("Zahlmethode:"), Zahlmethode(m.Zahlart));
    if (const TMitgliedskonto* k = m.Konto.get()) {
      // The bank name is looked up only when the cell environment has a bank directory that is
      // open; otherwise the line stays empty.
      const TZellenUmfeld umfeld = ZellenUmfeld(&db, 0, 0);
      l.Zeile(QStringLiteral("Bankleitzahl:"), BLZText(k->Bankleitzahl));
      l.Zeile(QStringLiteral("Kontonummer:"), KontoText(k->Kontonummer));
      l.Zeile(QStringLiteral("IBAN:"), IBANText(k->IBAN));
      l.Zeile(QStringLiteral("SEPA-Mandat:"), k->Mandatsreferenz);
      l.Zeile(QStringLiteral("SEPA-Mand.-Datum:"), DatumText(k->Mandatsdatum, true));
      l.Zeile(QStringLiteral("Erstlastschrift:"),
              k->Erstlastschrift ? DatumText(k->Erstlastschrift) : QStringLiteral("noch nicht ausgeführt"));
      l.Zeile(QStringLiteral("Geldinstitut:"), umfeld.Bank && umfeld.Bank->Geoeffnet()
                                                   ? umfeld.Bank->BanknameZu(k->Bankleitzahl, k->IBAN)
                                                   : QString());
      l.Zeile(QStringLiteral("Kontoinhaber:"), k->Kontoinhaber);
      l.Zeile(QStringLiteral("Empfängerkontoschl.:"), k->Empfaengerkonto);
    }
    // Printed only when the member has a payer, with the larger gap closing the section.
    if (m.Zahler) l.Zeile(QStringLiteral("Zahlende Mitgliedsnr.:"), m.ZahlerNummerText(), 3);
  }

  l.Ueberschrift(QStringLiteral("Datensatz-Info"));
  // An advance of 1 keeps the date line close to the name line.
  l.Zeile(QStringLiteral("Erstellt:"), QStringLiteral("von ") + Benutzername(db, m.Ersteller, true), 1);
  l.Wert(QStringLiteral("am ") + ZeitText(m.Ersteller.Zeit));
  // A member never edited since it was created has no change to tell.
  if (m.Bearbeiter.Zeit > 0) {
    l.Zeile(QStringLiteral("Letzte Änderung:"), QStringLiteral("von ") + Benutzername(db, m.Bearbeiter, true), 1);
    l.Wert(QStringLiteral("am ") + ZeitText(m.Bearbeiter.Zeit), 3);
  }
  // The pages are moved out of the writer, which ends here.
  return std::move(s.Seiten);
}

std::vector<TDruckseite> Stammdatendruck(const TOLA& db, const TSeitenmasse& masse, const TDruckmesser& messer,
                                         qint32 heute) {
  TSeitenschreiber s(masse, messer);
  const TStammdaten& st = db.Stammdaten;
  const TSchrift schrift = DruckSchrift(113);
  s.NeueSeite();
  // This first header passes page number 1, where the member sheet passes 0.
  s.DruckeSeitenkopf(st.Vereinsbezeichnung, {QStringLiteral("Vereinsstammdaten"), AktBenutzername(db)},
                     {Stand(db), QStringLiteral("Ausdruck: ") + DatumText(heute)}, 1);
  s.SetzeSchrift(schrift);
  // neueSeite opens a page itself. The TAngabenliste callback only draws the header, because Platz
  // has already opened the page.
  auto neueSeite = [&] {
    s.NeueSeite();
    s.DruckeSeitenkopf(st.Vereinsbezeichnung, {QStringLiteral("Vereinsstammdaten")}, {Stand(db)}, s.Seitennummer());
    s.SetzeSchrift(schrift);
  };
  TAngabenliste l(s, [&] {
    s.DruckeSeitenkopf(st.Vereinsbezeichnung, {QStringLiteral("Vereinsstammdaten")}, {Stand(db)}, s.Seitennummer());
    s.SetzeSchrift(schrift);
  });

  l.Ueberschrift(QStringLiteral("Dateiinformationen"));
  l.Zeile(QStringLiteral("Beschreibung:"), db.Dateibeschreibung);
  l.Zeile(QStringLiteral("Dateierstellung:"), DatumText(static_cast<int>(std::floor(db.Erstellungszeit))));
  l.Zeile(QStringLiteral("Letzte Änderung:"), ZeitText(db.Aenderungszeit));
  // The FTP lines appear only when a sync time, a server or a file name is recorded.
  if (db.FtpDaten.LetzterAbgleich > 0) l.Zeile(QStringLiteral("FTP-Aktualisierung:"), ZeitText(db.FtpDaten.LetzterAbgleich));
  if (!db.FtpDaten.Server.isEmpty()) l.Zeile(QStringLiteral("FTP-Servername:"), db.FtpDaten.Server);
  if (!db.FtpDaten.Datei.isEmpty()) l.Zeile(QStringLiteral("FTP-Dateiname:"), db.FtpDaten.Datei);
  l.Zeile(QStringLiteral("Anzahl von Aufrufen:"), QString::number(db.Speicherzaehler));
  l.Zeile(QStringLiteral("Datensatzlänge:"), QStringLiteral("dynamisch"));
  const QFileInfo datei(db.Dateiname);
  l.Zeile(QStringLiteral("Mitgliederdatei:"), datei.fileName());
  // Without a file name the directory stays empty instead of being taken from QFileInfo.
  l.Zeile(QStringLiteral("Verzeichnis:"), db.Dateiname.isEmpty() ? QString() : datei.absolutePath(), 2);

  l.Ueberschrift(QStringLiteral("Verwaltung der Datenbank"));
  const TBenutzer* admin = db.Administrator();
  l.Zeile(QStringLiteral("Administrator:"), admin ? admin->VollerName : QString());
  l.Zeile(QStringLiteral("Benutzer:"), AktBenutzername(db), 2);

  l.Ueberschrift(QStringLiteral("Vereinsdaten"));
  l.Zeile(QStringLiteral("Vereinsbezeichnung:"), st.Vereinsbezeichnung);
  l.Zeile(QStringLiteral("Ort des Vereins:"), st.Postleitzahl + QLatin1Char(' ') + st.Ort);
  l.Zeile(QStringLiteral("Gründungsdatum:"), DatumText(st.Gruendungsdatum));
  l.Zeile(QStringLiteral("Vereinsnummer:"), st.Vereinsnummern, 2);

  l.Ueberschrift(QStringLiteral("Jubiläumslisten"));
  l.Zeile(QStringLiteral("Indiv. Geburtstage:"), Listentext(st.JubilaeumsAlter));
  l.Zeile(QStringLiteral("Indiv. Ehrungen:"), Listentext(st.EhrungsJahre), 2);

  for (int i = 0; i < st.Vereinskonten.Anzahl(); ++i) {
    const TVereinskonto& k = st.Vereinskonten[i];
    // If fewer than nine line heights are left, the account block moves to a new page, so its
    // heading does not start near the bottom.
    l.Platz(9);
    l.Ueberschrift(QStringLiteral("Vereinskonto ") + k.Schluessel);
    l.Zeile(QStringLiteral("Bezeichnung:"), k.Bezeichnung);
    l.Zeile(QStringLiteral("Gläubigername:"), k.Kontoinhaber);
    l.Zeile(QStringLiteral("Gläubiger-ID:"), k.Glaeubigerident);
    l.Zeile(QStringLiteral("Kontonummer:"), KontoText(k.Kontonummer));
    l.Zeile(QStringLiteral("Bankleitzahl:"), BLZText(k.Bankleitzahl));
    l.Zeile(QStringLiteral("IBAN:"), IBANText(k.IBAN));
    l.Zeile(QStringLiteral("Geldinstitut:"), k.Bankname, 2);
  }

  // The contribution classes start on page 2.
  neueSeite();
  // probe is the height of the current font. platzFuerFuenf asks for five of them, so a class or
  // an age class starts on a new page when its first lines would reach the bottom. The test uses
  // >= where Platz uses >.
  const int probe = messer.Hoehe(s.Schrift());
  auto platzFuerFuenf = [&] {
    if (s.Y + 5 * probe >= l.Unten) neueSeite();
  };
  // Age class rows use a label column at 5% of the width, twice the usual indent: with Links 100
  // and Breite 2000 they start at 200.
  const int einzug = masse.Links + static_cast<int>(masse.Breite * 0.05);
  for (int i = 0; i < st.Beitragsklassen.Anzahl(); ++i) {
    const TBtrKlasse& b = st.Beitragsklassen[i];
    platzFuerFuenf();
    l.Ueberschrift(QStringLiteral("Beitragsklasse ") + b.Schluessel);
    l.Zeile(QStringLiteral("Bezeichnung:"), b.Bezeichnung);
    // Family and fixed classes read their text and amount from the first age class. With no age
    // class, the text is empty and the amount is 0,00 €.
    const TAltKlasse* erste = b.Altersklassen.empty() ? nullptr : b.Altersklassen.front().get();
    if (b.Familienbeitrag) {
      l.Zeile(QStringLiteral("Option:"), QStringLiteral("Familienbeitrag"));
      l.Zeile(QStringLiteral("DTA-Text:"), erste ? erste->Verwendungszweck : QString());
      l.Zeile(QStringLiteral("Betrag:"), BetragMitEuro(erste ? erste->Betrag : 0));
      // Both limits print when both are set, and the adult age follows only when at least one is
      // set.
      if (b.FamilienIst > 0)
        l.Zeile(QStringLiteral("Beschränkung:"), QStringLiteral("genau %1 Erwachsene").arg(b.FamilienIst));
      if (b.FamilienMax > 0)
        l.Zeile(QStringLiteral("Beschränkung:"), QStringLiteral("maximal %1 Erwachsene").arg(b.FamilienMax));
      if (b.FamilienIst > 0 || b.FamilienMax > 0)
        l.Zeile(QStringLiteral("Erwachsen heißt:"), QStringLiteral("ab %1 Jahren").arg(b.FamilienAlter));
    } else if (b.Altersklassen.size() < 2) {
      l.Zeile(QStringLiteral("Option:"), QStringLiteral("Festbetrag"));
      l.Zeile(QStringLiteral("DTA-Text:"), erste ? erste->Verwendungszweck : QString());
      l.Zeile(QStringLiteral("Alter:"), QStringLiteral("bis %1 Jahre").arg(erste ? erste->BisAlter : 0));
      l.Zeile(QStringLiteral("Betrag:"), BetragMitEuro(erste ? erste->Betrag : 0), 1.2);
    } else {
      l.Zeile(QStringLiteral("Option:"), QStringLiteral("Altersklassen"));
      for (size_t k = 0; k < b.Altersklassen.size(); ++k) {
        const TAltKlasse& a = *b.Altersklassen[k];
        platzFuerFuenf();
        // The numbered heading goes straight to the writer at the label column; platzFuerFuenf has
        // just checked the room.
        s.DruckeText(l.XL, arLinks, QStringLiteral("Altersklasse %1").arg(k + 1), 1.25);
        l.Zeile(QStringLiteral("DTA-Text:"), a.Verwendungszweck, 1.25, einzug);
        l.Zeile(QStringLiteral("Alter:"), QStringLiteral("bis %1 Jahre").arg(a.BisAlter), 1.25, einzug);
        l.Zeile(QStringLiteral("Betrag:"), BetragMitEuro(a.Betrag), 1.2, einzug);
      }
    }
    // A small gap follows each class, without a page check.
    l.Abstand(0.75);
  }
  return std::move(s.Seiten);
}
