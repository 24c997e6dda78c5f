#include "payments/U_SEPAListe.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "payments/U_SEPA.h"
#include "base/U_Interaktion.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Column positions as fractions of the printable width.
constexpr double SpalteNr = 0.05;      // right-aligned
constexpr double SpalteName = 0.06;    // left-aligned
constexpr double SpalteZweck = 0.45;   // left-aligned
constexpr double SpalteBetrag = 1.0;   // right-aligned

TListenkopf Seitenkopf(const TSepa& sepa, const TOLA& datenbank, const QString& titel) {
  const TVereinskonto* konto = sepa.LadeVereinskonto(datenbank);
  const QString datei = QStringLiteral("Datei: ") + QFileInfo(sepa.Dateiname()).fileName();
  const QString anzahl = QStringLiteral("Zahl der Lastschriften: ") + QString::number(sepa.AnzahlBuchungen());
  const QString summe = QStringLiteral("Gesamtbetrag: ") + EuroText(sepa.Gesamtbetrag());
  if (!konto) return {datenbank.Stammdaten.Vereinsbezeichnung, {titel, datei}, {anzahl, summe}};
  return {konto->Kontoinhaber,
          {titel, datei, QStringLiteral("Vereinskonto: ") + konto->Bezeichnung,
           QString::fromUtf8("Gläubiger-ID: ") + konto->Glaeubigerident, anzahl},
          {QStringLiteral("Konto-Nr.: ") + konto->Kontonummer, QStringLiteral("Bankleitzahl: ") + konto->Bankleitzahl,
           QStringLiteral("IBAN: ") + IBANInGruppen(konto->IBAN), QStringLiteral("bei ") + konto->Bankname, summe}};
}

void Spaltenkoepfe(TListenSetzer& setzer) {
  const auto s = TListenSchrift::Spaltenkopf;
  setzer.Text(SpalteNr, QStringLiteral("Nr."), TListenAusrichtung::Rechts, s);
  setzer.Text(SpalteName, QStringLiteral("Zahlungspflichtiger /"), TListenAusrichtung::Links, s);
  setzer.Text(SpalteZweck, QStringLiteral("Verwendungszweck /"), TListenAusrichtung::Links, s);
  setzer.Text(SpalteBetrag, QStringLiteral("Buchungsbetrag /"), TListenAusrichtung::Rechts, s);
  setzer.Zeile();
  setzer.Text(SpalteName, QStringLiteral("Bankverbindung"), TListenAusrichtung::Links, s);
  setzer.Text(SpalteZweck, QStringLiteral("Verwendungszweck"), TListenAusrichtung::Links, s);
  setzer.Text(SpalteBetrag, QStringLiteral("Kundenreferenznummer"), TListenAusrichtung::Rechts, s);
  setzer.Zeile();
}

void SetzeBuchung(TListenSetzer& setzer, int nummer, const TSepaBuchung& b) {
  const QStringList zweck = b.Verwendungszweck.split(QStringLiteral("\r\n"));
  const int zeilen = std::max<int>(3, static_cast<int>(zweck.size()));
  setzer.Platz(zeilen);
  const auto links = TListenAusrichtung::Links;
  const auto rechts = TListenAusrichtung::Rechts;
  setzer.Text(SpalteNr, QString::number(nummer), rechts, TListenSchrift::Text);
  setzer.Text(SpalteName, b.Kontoinhaber, links, TListenSchrift::Text);
  setzer.Text(SpalteZweck, zweck.value(0), links, TListenSchrift::Text);
  setzer.Text(SpalteBetrag, EuroText(b.Cent() / 100.0), rechts, TListenSchrift::Text);
  for (int z = 1; z < zeilen; ++z) {
    setzer.Zeilenvorschub(setzer.R.Zeile);
    if (z == 1) {
      setzer.Text(SpalteName, IBANInGruppen(b.IBAN), links, TListenSchrift::Erweitert);
      setzer.Text(SpalteBetrag, b.Kundenreferenz, rechts, TListenSchrift::Erweitert);
    }
    setzer.Text(SpalteZweck, zweck.value(z), links, TListenSchrift::Erweitert);
  }
  setzer.Abschluss();
}

}  // namespace

TListenSetzer::TListenSetzer(const TSeitenrahmen& rahmen, TSepaListe& liste, TListenkopf kopf,
                             TSpaltenkoepfe spaltenkoepfe)
    : R(rahmen), FListe(liste), FKopf(std::move(kopf)), FSpaltenkoepfe(std::move(spaltenkoepfe)) {}

void TListenSetzer::Platz(int zeilen) {
  if (FListe.Seiten.empty() || Y + zeilen * R.Zeile + R.Abstand > R.Unterkante()) NeueSeite();
}

void TListenSetzer::Text(double anteil, const QString& text, TListenAusrichtung ausrichtung, TListenSchrift schrift) {
  Seite().Texte.push_back({R.Spalte(anteil), Y, text, ausrichtung, schrift});
}

void TListenSetzer::Regel(bool duenn) { Seite().Linien.push_back({R.Links, Y, R.Links + R.Druckbreite(), Y, duenn}); }

void TListenSetzer::Abschluss() {
  Y += R.Zeile + R.Abstand / 2;
  Regel(true);
  Y += R.Abstand / 2;
}

void TListenSetzer::Schlusszeile() {
  const double letzte = R.Unterkante() - R.Zeile;
  if (FListe.Seiten.empty() || Y > letzte) return;
  Seite().Texte.push_back({R.Links + R.Druckbreite(), letzte, QStringLiteral("OLA Mitgliederverwaltung"),
                           TListenAusrichtung::Rechts, TListenSchrift::Erweitert});
}

void TListenSetzer::NeueSeite() {
  FListe.Seiten.emplace_back();
  Y = R.Oben;
  Seite().Texte.push_back({R.Links, Y, FKopf.Titel, TListenAusrichtung::Links, TListenSchrift::Titel});
  Y += R.TitelZeile;
  const qsizetype zeilen = std::max(FKopf.Links.size(), FKopf.Rechts.size());
  for (qsizetype i = 0; i < zeilen; ++i) {
    if (i < FKopf.Links.size())
      Seite().Texte.push_back({R.Links, Y, FKopf.Links[i], TListenAusrichtung::Links, TListenSchrift::Kopfblock});
    if (i < FKopf.Rechts.size())
      Seite().Texte.push_back({R.Links + R.Druckbreite(), Y, FKopf.Rechts[i], TListenAusrichtung::Rechts,
                               TListenSchrift::Kopfblock});
    Y += R.KopfZeile;
  }
  Regel(false);
  Y += R.Abstand;
  if (FSpaltenkoepfe) FSpaltenkoepfe(*this);
  Regel(false);
  Y += R.Abstand;
}

QString IBANInGruppen(const QString& iban) {
  QString ohne = iban;
  ohne.remove(QLatin1Char(' '));
  QStringList gruppen;
  for (qsizetype i = 0; i < ohne.size(); i += 4) gruppen << ohne.mid(i, 4);
  return gruppen.join(QLatin1Char(' '));
}

TSepaListe ErstelleSepaListe(const TSepa& sepa, const TOLA& datenbank, const QString& titel, int kopien, int erste,
                             int letzte, const TSeitenrahmen& rahmen) {
  TSepaListe liste;
  liste.Auftragstitel = QStringLiteral("ZEB Ausdruck");
  liste.Kopien = kopien;
  TWartefenster warten(QString::fromUtf8("Drucke Datensätze"));
  TListenSetzer setzer(rahmen, liste, Seitenkopf(sepa, datenbank, titel), Spaltenkoepfe);
  erste = std::max(1, erste);
  letzte = std::min(letzte, sepa.AnzahlBuchungen());
  for (int i = erste; i <= letzte; ++i) {
    SetzeBuchung(setzer, i, sepa.LiesBuchung(i));
    WartenFortschritt(double(i - erste + 1) / (letzte - erste + 1));
    if (WartenAbgebrochen()) {
      liste.Abgebrochen = true;
      break;
    }
  }
  if (liste.Seiten.empty()) setzer.Platz(0);
  setzer.Schlusszeile();
  return liste;
}
