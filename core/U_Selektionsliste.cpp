// Selection list files ".ols": the selected members of the list as pairs of
#include "base/U_Datei.h"
// member number and the sum of birth and entry day numbers, so that a list
// only selects the same persons again.

#include "core/U_OLA.h"
#include "base/U_Allgemein.h"

#include "base/U_Zeichensatz.h"
#include "base/U_Interaktion.h"

#include <QFile>

namespace {

const QString KennungNeu = QStringLiteral("OLA Selektion 500");
const QString KennungAlt = QStringLiteral("OLA Selektion");
// The older variant counted its dates from another origin.
constexpr qint64 VersatzAlt = 1387188;

qint64 Pruefsumme(const TMitglied& m) { return qint64(m.Geburtsdatum) + m.Eintrittsdatum; }

// A whole decimal number (optional sign, surrounding blanks allowed).
bool LeseZahl(const QString& zeile, qint64& wert) {
  bool ok = false;
  wert = zeile.trimmed().toLongLong(&ok);
  return ok;
}

}  // namespace

bool TOLA::SpeichereSelektion(const QString& name) const {
  if (IstGeoeffnet(name)) {
    Meldung(QStringLiteral("Diese Datei ist bereits geöffnet."), mtFehler);
    return false;
  }
  // Under another name (a link) the database itself is refused as well.
  if (!ZielIstKeineEingabe(name, {Dateiname})) return false;
  QStringList zeilen{KennungNeu, Dateibeschreibung, Stammdaten.Vereinsbezeichnung};
  for (const auto& m : Mitglieder) {
    if (!m->Selektiert) continue;
    zeilen << QString::number(m->Mitgliedsnummer) << QString::number(Pruefsumme(*m));
  }
  const QByteArray inhalt = Cp1252::Kodiere(zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  // Unbuffered: commit() does not report a failing final flush, so every
  // write has to reach the file (or fail) at once.
  if (!SchreibeDateiAtomar(name, inhalt)) {
    Meldung(QStringLiteral("Kann ") + name + QStringLiteral(" nicht anlegen."), mtFehler);
    return false;
  }
  return true;
}

int TOLA::LadeSelektion(const QString& name, bool nachfragen) {
  QFile datei(name);
  if (!datei.open(QIODevice::ReadOnly)) {
    Meldung(QStringLiteral("Kann die gewünschte Selektionsliste nicht öffnen."), mtFehler);
    return -1;
  }
  QStringList zeilen = Cp1252::Dekodiere(datei.readAll()).split(QLatin1Char('\n'));
  for (QString& zeile : zeilen)
    if (zeile.endsWith(QLatin1Char('\r'))) zeile.chop(1);
  // The line end after the last line does not start another one.
  if (!zeilen.isEmpty() && zeilen.last().isEmpty()) zeilen.removeLast();

  const bool alt = !zeilen.isEmpty() && zeilen.first() == KennungAlt;
  const bool gueltig = zeilen.size() >= 3 && (alt || zeilen.first() == KennungNeu);
  if (!gueltig) {
    Meldung(QStringLiteral("Die Datei beinhaltet keine gültige Selektionsliste."), mtFehler);
    return -1;
  }
  if (nachfragen) {
    const bool andereDatei = zeilen[1] != Dateibeschreibung;
    if (andereDatei && Meldung(QStringLiteral("Die Selektionsliste verweist nicht auf die momentan geöffnete "
                                              "Mitgliederdatei.\r\nWollen Sie trotzdem fortfahren?"),
                               mtFrage, kJa | kNein) != erJa)
      return -1;
    const bool andererVerein = zeilen[2] != Stammdaten.Vereinsbezeichnung;
    if (andererVerein && Meldung(QStringLiteral("Der in der Selektionsliste angegebene Verein ist nicht der momentan "
                                                "geöffnete Verein.\r\nWollen Sie trotzdem fortfahren?"),
                                 mtFrage, kJa | kNein) != erJa)
      return -1;
  }

  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Selektiere Datensätze"));
  HebeSelektionAuf();
  int nichtGefunden = 0;
  const qsizetype anzahl = zeilen.size();
  for (qsizetype i = 3; i < anzahl; i += 2) {
    qint64 nummer = 0, summe = 0;
    const bool lesbar = i + 1 < anzahl && LeseZahl(zeilen[i], nummer) && LeseZahl(zeilen[i + 1], summe) &&
                        nummer >= 0 && nummer <= 65535;
    if (!lesbar) {
      Meldung(QStringLiteral("Die Selektionsliste ist beschädigt. Datei konnte nicht bis zum Ende verarbeitet werden"),
              mtFehler);
      return -1;
    }
    if (alt) summe -= VersatzAlt;
    TMitglied* m = MitgliedNr(static_cast<quint16>(nummer)).Mitglied;
    if (m && Pruefsumme(*m) == summe)
      SetzeSelektion(*m, true);
    else
      ++nichtGefunden;
    WartenFortschritt(double(i) / double(anzahl));
  }
  return nichtGefunden;
}
