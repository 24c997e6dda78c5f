#include "exchange/U_Textexport.h"
#include "base/U_Datei.h"
#include "base/U_Allgemein.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const QStringList& Kopfzeile() {
  static const QStringList kopf = {
      QStringLiteral("Mitgl.-Nr"), QStringLiteral("Nachname"), QStringLiteral("Vorname"),
      QStringLiteral("Zusatz"),    QStringLiteral("Straße"),   QStringLiteral("PLZ"),
      QStringLiteral("Wohnort"),   QStringLiteral("Geburt"),   QStringLiteral("Geschl."),
      QStringLiteral("Telefon"),   QStringLiteral("Email"),    QStringLiteral("Eintritt"),
      QStringLiteral("Anrechn."),  QStringLiteral("Ehrenmitl."), QStringLiteral("Ehrung"),
      QStringLiteral("Abteilungen"), QStringLiteral("Gruppen"), QStringLiteral("BTS"),
      QStringLiteral("BLZ"),       QStringLiteral("Kto.-Nr."), QStringLiteral("Kto.-Inh."),
      QStringLiteral("IBAN"),      QStringLiteral("Mandat"),   QStringLiteral("Ma.-Dat."),
      QStringLiteral("EKS"),       QStringLiteral("ZMG"),      QStringLiteral("BIC")};
  return kopf;
}

QStringList Mitgliedsfelder(const TMitglied& m) {
  const TMitgliedskonto* k = m.Konto.get();
  const auto konto = [k](QString TMitgliedskonto::*feld) { return k ? k->*feld : QString(); };
  return {m.NummerText(),
          m.Nachname,
          m.Vorname,
          m.Zusatz,
          m.Strasse,
          m.Postleitzahl,
          m.Wohnort,
          DatumText(m.Geburtsdatum),
          m.Geschlecht ? QStringLiteral("m") : QStringLiteral("w"),
          m.Festnetz,
          m.EMail,
          DatumText(m.Eintrittsdatum),
          QString::number(m.Anrechnungsjahre),
          DatumText(m.EhrenmitgliedSeit, true),
          QString::number(m.Ehrung),
          m.Abteilungen,
          m.GruppenBinaer(),
          m.Beitragsschluessel,
          konto(&TKonto::Bankleitzahl),
          konto(&TKonto::Kontonummer),
          konto(&TKonto::Kontoinhaber),
          konto(&TKonto::IBAN),
          konto(&TMitgliedskonto::Mandatsreferenz),
          k ? DatumText(k->Mandatsdatum) : QString(),
          konto(&TMitgliedskonto::Empfaengerkonto),
          m.ZahlerNummerText(),
          konto(&TMitgliedskonto::BIC)};
}

}  // namespace

QString ExportFeld(const QString& wert, const QString& trenner) {
  const bool quoten = (!trenner.isEmpty() && wert.contains(trenner)) || wert.contains(u'"') ||
                      wert.contains(u'\r') || wert.contains(u'\n');
  if (!quoten) return wert;
  QString feld = wert;
  feld.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + feld + u'"';
}

QString Exportzeile(const TMitglied& mitglied, const QString& trenner, bool kopf) {
  if (kopf) return Kopfzeile().join(trenner);
  QStringList felder = Mitgliedsfelder(mitglied);
  for (QString& f : felder) f = ExportFeld(f, trenner);
  return felder.join(trenner);
}

bool ExportiereText(const TOLA& db, const QString& name, const QString& trenner) {
  if (!ZielIstKeineEingabe(name, {db.Dateiname})) return false;
  bool angelegt = false;
  const bool ok = SchreibeDateiAtomar(name, [&](QIODevice& datei) {
    angelegt = true;
    TWartefenster warten(QStringLiteral("Exportiere Datensätze"));
    const QByteArray zeilenende("\r\n");
    TMitglied leer;
    QByteArray puffer = Cp1252::Kodiere(Exportzeile(leer, trenner, true)) + zeilenende;
    const size_t anzahl = db.Mitglieder.size();
    for (size_t i = 0; i < anzahl; ++i) {
      puffer += Cp1252::Kodiere(Exportzeile(*db.Mitglieder[i], trenner, false)) + zeilenende;
      if (puffer.size() >= (1 << 16)) {
        if (!SchreibeAlles(datei, puffer)) return false;
        puffer.clear();
        WartenFortschritt(double(i + 1) / double(anzahl));
      }
    }
    return SchreibeAlles(datei, puffer);
  });
  if (!angelegt) {
    Meldung(QStringLiteral("Die Datei konnte nicht angelegt werden."), mtFehler, kOK);
    return false;
  }
  if (!ok) {
    Meldung(QStringLiteral("Fehler beim Schreiben auf ") + name, mtFehler, kOK);
    return false;
  }
  Meldung(QStringLiteral("Alle Datensätze wurden erfolgreich exportiert."), mtInformation, kOK);
  return true;
}

bool ExportiereMitglieder(const TOLA& db, const QString& name) {
  if (GleicheDatei(name, db.Dateiname)) {
    Meldung(QStringLiteral("Diese Datei ist bereits geöffnet."), mtFehler);
    return false;
  }
  return ExportiereText(db, name, QStringLiteral(";"));
}
