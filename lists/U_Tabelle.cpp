#include "lists/U_Tabelle.h"
#include "base/U_Allgemein.h"
#include "base/U_Datei.h"

#include "core/U_Benutzer.h"
#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"


#include <algorithm>
#include <cmath>

namespace {

const QString KeineSpalten =
    QStringLiteral("Es wurden keine Felder angegeben. Die Tabelle muß mindestens eine Spalte aufweisen.");

// Width of a column whose width nobody measured yet.
constexpr int Vorgabebreite = 64;

}  // namespace

QChar Trennzeichen(TExportFormat format) {
  switch (format) {
    case TExportFormat::Tab: return QLatin1Char('\t');
    case TExportFormat::Semikolon: return QLatin1Char(';');
    case TExportFormat::Komma: return QLatin1Char(',');
    case TExportFormat::Rtf: break;
  }
  return QChar();
}

int TTabellenmasse::Gesamtbreite() const {
  int summe = 0;
  for (int b : Spaltenbreiten) summe += b;
  return summe;
}

// ---- rows ------------------------------------------------------------------------

TTabelle::TTabelle(TOLA* datenbank, const TTabVorlage& vorlage) : FDatenbank(datenbank), FEigeneListe(true) {
  Vorlage.KopiereVon(vorlage);
  Vorlage.Bezugsdatum = vorlage.Bezugsdatum;
  Vorlage.Rechendatum = vorlage.Rechendatum;
  BaueZeilenNeu();
}

TTabelle::TTabelle(TOLA* datenbank, TTabellenZeilen zeilen, const TTabVorlage& vorlage)
    : FDatenbank(datenbank), FZeilen(std::move(zeilen)) {
  Vorlage.KopiereVon(vorlage);
  Vorlage.Bezugsdatum = vorlage.Bezugsdatum;
  Vorlage.Rechendatum = vorlage.Rechendatum;
}

void TTabelle::BaueZeilenNeu() {
  if (FEigeneListe && FDatenbank) FZeilen = BaueZeilen(*FDatenbank, Vorlage);
}

void TTabelle::Aktualisiere(TOLA* datenbank) {
  FDatenbank = datenbank;
  BaueZeilenNeu();
}

void TTabelle::Sortiere() {
  if (!FDatenbank || Vorlage.Sortierung.isEmpty()) return;
  std::vector<TMitglied*> mitglieder = LoeseZeilenAuf(*FDatenbank, FZeilen);
  const std::vector<int> schluessel(Vorlage.Sortierung.begin(), Vorlage.Sortierung.end());
  SortiereMitglieder(mitglieder, schluessel, Vorlage.Bezugsdatum);
  // Gone members sort to the end and are dropped here.
  FZeilen.Verweise.clear();
  for (const TMitglied* m : mitglieder)
    if (m) FZeilen.Verweise.push_back(VerweisAuf(*m));
}

// ---- grid ------------------------------------------------------------------------

void TTabelle::SetzeKopfzeilen() {
  Titelzeilen = {Vorlage.Titel, QString()};
  Infozeilen = {QString(), QString()};
  if (!FDatenbank) return;
  Vereinsname = FDatenbank->Stammdaten.Vereinsbezeichnung;
  if (const TBenutzer* benutzer = FDatenbank->AktBenutzer())
    Titelzeilen[1] = QStringLiteral("Benutzer: ") + benutzer->VollerName;
  Infozeilen[0] = QStringLiteral("Stand: ") + DatumText(static_cast<int>(std::floor(FDatenbank->Aenderungszeit)));
  Infozeilen[1] = QStringLiteral("Bezug: ") + DatumText(FDatenbank->Stammdaten.Stichtag);
}

QStringList TTabelle::Statusfelder() const {
  if (!FDatenbank) return {QString(), QString(), QString(), QStringLiteral("Tabelle ohne Vereinsbezug")};
  return {QStringLiteral("Stand: ") + DatumText(static_cast<int>(std::floor(FDatenbank->Aenderungszeit))),
          QStringLiteral("Bezug: ") + DatumText(Vorlage.Bezugsdatum),
          QStringLiteral("%1 von %2 Mitgliedern").arg(Zeilenanzahl()).arg(FDatenbank->AnzahlMitglieder()),
          FDatenbank->Dateibeschreibung};
}

bool TTabelle::ErsteSpalteFest() const {
  return Vorlage.Spalten.size() >= 2 && (Vorlage.Spalten[0] == 1 || Vorlage.Spalten[0] == 2) && !Freimodus();
}

QString TTabelle::AusblendenText(int von, int bis) const {
  if (von == bis && von >= 0 && von < Spaltenanzahl())
    return QLatin1Char('"') + FKopf[von] + QStringLiteral("\" ausblenden");
  return QStringLiteral("Spalten ausblenden");
}

bool TTabelle::Fuelle() {
  if (Freimodus()) return true;
  SetzeKopfzeilen();
  if (Vorlage.Spalten.isEmpty()) {
    Meldung(KeineSpalten, mtWarnung);
    return false;
  }
  const std::vector<TMitglied*> mitglieder = LoeseZeilenAuf(*FDatenbank, FZeilen);
  const TZellenUmfeld umfeld = ZellenUmfeld(FDatenbank, Vorlage.Rechendatum, Vorlage.Bezugsdatum);

  FKopf.clear();
  for (qint32 id : Vorlage.Spalten) FKopf << Spaltenname(id, true);
  FZellen.Leere(static_cast<int>(FKopf.size()));
  FZellen.Reserviere(static_cast<int>(mitglieder.size()), 12 * static_cast<int>(FKopf.size()));
  TTabellenZeilen bleibende{FZeilen.Archiv, {}};
  bleibende.Verweise.reserve(mitglieder.size());
  for (size_t i = 0; i < mitglieder.size(); ++i) {
    if (!mitglieder[i]) continue;  // removed since the rows were built
    bleibende.Verweise.push_back(FZeilen.Verweise[i]);
    const int lfdNr = FZellen.Zeilen() + 1;
    for (qint32 id : Vorlage.Spalten) FZellen.FuegeAn(Zellentext(*mitglieder[i], id, lfdNr, umfeld));
  }
  FZeilen = std::move(bleibende);
  Masse.Spaltenbreiten.resize(FKopf.size(), Vorgabebreite);
  return true;
}

void TTabelle::SetzeZelle(int spalte, int zeile, const QString& text) { FZellen.Setze(spalte, zeile - 1, text); }

TTabellenBlock TTabelle::GanzeTabelle() const { return {0, Spaltenanzahl() - 1, 1, Zeilenanzahl()}; }

TTabellenBlock TTabelle::Begrenze(TTabellenBlock b) const {
  b.SpalteVon = std::max(b.SpalteVon, 0);
  b.SpalteBis = std::min(b.SpalteBis, Spaltenanzahl() - 1);
  b.ZeileVon = std::max(b.ZeileVon, 1);
  b.ZeileBis = std::min(b.ZeileBis, Zeilenanzahl());
  return b;
}

void TTabelle::SetzeKopf(const QStringList& kopf) {
  FKopf = kopf;
  FZellen.Leere(static_cast<int>(kopf.size()));
  Masse.Spaltenbreiten.assign(kopf.size(), Vorgabebreite);
}

void TTabelle::HaengeZeileAn(const QStringList& zellen) { FZellen.HaengeZeileAn(zellen); }

// ---- columns ------------------------------------------------------------------------

void TTabelle::VerschiebeSpalte(int von, int nach) {
  const int n = Spaltenanzahl();
  if (von < 0 || nach < 0 || von >= n || nach >= n || von == nach) return;
  auto verschiebe = [&](auto& liste) {
    auto wert = liste[von];
    liste.removeAt(von);
    liste.insert(nach, wert);
  };
  if (!Freimodus() && Vorlage.Spalten.size() == n) verschiebe(Vorlage.Spalten);
  verschiebe(FKopf);
  FZellen.VerschiebeSpalte(von, nach);
  auto& breiten = Masse.Spaltenbreiten;
  if (static_cast<int>(breiten.size()) == n) {
    const int b = breiten[von];
    breiten.erase(breiten.begin() + von);
    breiten.insert(breiten.begin() + nach, b);
  }
}

void TTabelle::BlendeSpaltenAus(int von, int bis) {
  if (Freimodus()) return;
  Vorlage.SpaltenEntfernen(von, bis);
  Fuelle();
}

// ---- text ----------------------------------------------------------------------------

QString Feldtext(const QString& zelle, QChar trenner) {
  const bool quoten = zelle.contains(trenner) || zelle.contains(QLatin1Char('"')) ||
                      zelle.contains(QLatin1Char('\n')) || zelle.contains(QLatin1Char('\r'));
  if (!quoten) return zelle;
  QString text = zelle;
  text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QString RtfText(const QString& zelle) {
  // Most cells are plain ASCII and stay as they are.
  const bool schlicht = std::all_of(zelle.begin(), zelle.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 && u != '\\' && u != '{' && u != '}' && u != '\r' && u != '\n';
  });
  if (schlicht) return zelle;
  QString text;
  text.reserve(zelle.size() + 8);
  const QByteArray bytes = Cp1252::Kodiere(zelle);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\\' || b == '{' || b == '}') {
      text += QLatin1Char('\\');
      text += QLatin1Char(static_cast<char>(b));
    } else if (b == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      text += QStringLiteral("\\line ");
    } else if (b == '\n') {
      text += QStringLiteral("\\line ");
    } else if (b >= 0x80) {
      text += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
    } else {
      text += QLatin1Char(static_cast<char>(b));
    }
  }
  return text;
}

QStringList TTabelle::ErzeugeText(const TTabellenBlock& bereich, TExportFormat format, int pixelProZoll) const {
  const TTabellenBlock b = Begrenze(bereich);
  QStringList zeilen;
  if (b.SpalteVon > b.SpalteBis) return zeilen;
  auto zelle = [&](int spalte, int zeile) -> QString {
    return zeile == 0 ? FKopf[spalte] : Zelle(spalte, zeile);
  };

  if (format != TExportFormat::Rtf) {
    const QChar trenner = Trennzeichen(format);
    auto zeileText = [&](int zeile) {
      QString text;
      for (int s = b.SpalteVon; s <= b.SpalteBis; ++s) {
        if (s > b.SpalteVon) text += trenner;
        text += Feldtext(zelle(s, zeile), trenner);
      }
      return text;
    };
    zeilen.reserve(b.ZeileBis - b.ZeileVon + 2);
    zeilen << zeileText(0);
    for (int z = b.ZeileVon; z <= b.ZeileBis; ++z) zeilen << zeileText(z);
    return zeilen;
  }

  // RTF: one table row per grid row; column edges in twips.
  const int ppi = pixelProZoll > 0 ? pixelProZoll : 96;
  QString zeilenkopf = QStringLiteral("\\trowd");
  int rand = 0;
  for (int s = b.SpalteVon; s <= b.SpalteBis; ++s) {
    const int breite =
        s < static_cast<int>(Masse.Spaltenbreiten.size()) ? Masse.Spaltenbreiten[s] : Vorgabebreite;
    rand += breite * 1440 / ppi;
    zeilenkopf += QStringLiteral("\\cellx") + QString::number(rand);
  }
  zeilenkopf += QStringLiteral("\\pard\\intbl");
  const QString zellende = QStringLiteral("\\intbl\\cell");
  auto rtfZeile = [&](int zeile) {
    QString text;
    text.reserve(zeilenkopf.size() + 160);
    text += zeilenkopf;
    for (int s = b.SpalteVon; s <= b.SpalteBis; ++s) {
      text += QLatin1Char(' ');
      text += RtfText(zelle(s, zeile));
      text += zellende;
    }
    text += QStringLiteral("\\row");
    return text;
  };
  zeilen.reserve(b.ZeileBis - b.ZeileVon + 4);
  zeilen << QStringLiteral("{\\rtf1\\ansi\\deff0");
  zeilen << QStringLiteral("\\b") + rtfZeile(0) + QStringLiteral("\\b0");
  for (int z = b.ZeileVon; z <= b.ZeileBis; ++z) zeilen << rtfZeile(z);
  zeilen << QStringLiteral("}");
  return zeilen;
}

QString SpeichereTabelle(const QString& datei, const QStringList& zeilen, const QStringList& eingaben) {
  if (QString konflikt = ZielKonflikt(datei, eingaben); !konflikt.isEmpty()) return konflikt;
  qsizetype groesse = 0;
  for (const QString& zeile : zeilen) groesse += zeile.size() + 2;
  QByteArray daten;
  daten.reserve(groesse);
  for (const QString& zeile : zeilen) {
    daten += Cp1252::Kodiere(zeile);
    daten += "\r\n";
  }
  // Unbuffered: commit() does not report a failing final flush, so every
  // write has to reach the file (or fail) at once.
  if (!SchreibeDateiAtomar(datei, daten))
    return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(datei);
  return {};
}

// ---- widths --------------------------------------------------------------------------

const TTabellenmasse& TTabelle::OptimaleBreite(const TTextmesser& messer) {
  Masse = {};
  Masse.Kopfhoehe = messer.Hoehe(true) + 8;
  Masse.Zeilenhoehe = messer.Hoehe(false) + 8;
  std::vector<int> w;
  for (int s = 0; s < Spaltenanzahl(); ++s) {
    w.clear();
    double summe = 0;
    for (int z = 1; z <= Zeilenanzahl(); ++z) {
      const QStringView text = ZellenText(s, z);
      if (text.isEmpty()) continue;
      w.push_back(messer.Breite(text.toString(), false) + 19);
      summe += w.back();
    }
    const double mittel = w.empty() ? 15.0 : summe / static_cast<double>(w.size());
    // Single outliers do not widen the column.
    int breite = 0;
    for (int wert : w)
      if (std::abs(wert - mittel) / mittel < 0.8) breite = std::max(breite, wert);
    if (s == 0) breite += 3;
    breite = std::max(breite, 30);
    breite = std::max(breite, messer.Breite(FKopf[s], true) + 15);
    Masse.Spaltenbreiten.push_back(breite);
  }
  return Masse;
}
