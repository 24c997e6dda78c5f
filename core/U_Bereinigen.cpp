// "Datenbank bereinigen": blanks in the text fields, the comma of account
// holders and the spelling of departments, for every member of the list.

#include "core/U_OLA.h"

#include "base/U_Zeichensatz.h"
#include "base/U_Allgemein.h"

namespace {

// "Müller Hans" -> "Müller, Hans" unless the first word already has a comma.
QString InhaberMitKomma(const QString& inhaber) {
  const QString t = inhaber.trimmed();
  const qsizetype leer = t.indexOf(QLatin1Char(' '));
  if (leer < 0 || t.left(leer).contains(QLatin1Char(','))) return inhaber;
  return t.left(leer) + QStringLiteral(", ") + t.mid(leer + 1);
}

// The first ", " anywhere in the holder becomes a blank.
QString InhaberOhneKomma(const QString& inhaber) {
  QString t = inhaber.trimmed();
  const qsizetype komma = t.indexOf(QStringLiteral(", "));
  if (komma < 0) return inhaber;
  return t.replace(komma, 2, QStringLiteral(" "));
}

QString Abteilungseintrag(const QString& eintrag, bool kapital) {
  const QString t = eintrag.trimmed();
  if (!kapital || t.size() <= 1) return Cp1252::Gross(t);
  return Cp1252::Gross(t.left(1)) + Cp1252::Klein(t.mid(1));
}

QString AbteilungenBereinigt(const QString& abteilungen, bool kapital) {
  QStringList eintraege = abteilungen.split(QLatin1Char(','));
  for (QString& e : eintraege) e = Abteilungseintrag(e, kapital);
  return eintraege.join(QStringLiteral(", "));
}

}  // namespace

int TOLA::Bereinige(const TBereinigung& optionen) {
  int geaendert = 0;
  for (const auto& m : Mitglieder) {
    std::vector<QString*> felder{&m->Nachname, &m->Vorname,  &m->Zusatz,   &m->Strasse, &m->Postleitzahl, &m->Wohnort,
                                 &m->Festnetz, &m->Mobilruf, &m->EMail,    &m->Link,    &m->Abteilungen};
    if (m->Konto) felder.push_back(&m->Konto->Kontoinhaber);
    std::vector<QString> vorher;
    vorher.reserve(felder.size());
    for (const QString* f : felder) vorher.push_back(*f);

    for (QString* f : felder) {
      if (optionen.Leerzeichen) *f = f->trimmed();
      if (optionen.EinfacheLeerzeichen) *f = Zusammenziehen(*f, QLatin1Char(' '));
    }
    if (m->Konto) {
      QString& inhaber = m->Konto->Kontoinhaber;
      if (optionen.InhaberKomma)
        inhaber = InhaberMitKomma(inhaber);
      else if (optionen.InhaberOhneKomma)
        inhaber = InhaberOhneKomma(inhaber);
    }
    if (optionen.AbteilungKapital || optionen.AbteilungGross)
      m->Abteilungen = AbteilungenBereinigt(m->Abteilungen, optionen.AbteilungKapital);

    bool anders = false;
    for (size_t i = 0; i < felder.size(); ++i) anders = anders || *felder[i] != vorher[i];
    if (!anders) continue;
    m->Geaendert();
    ++geaendert;
  }
  MarkiereGeaendert();
  return geaendert;
}
