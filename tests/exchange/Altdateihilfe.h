#pragma once
// Writes record files of the older record versions (300 family, 500, 600)
// and their Zusatzdatei from the byte layouts, for the legacy reader tests.
// Offsets are kept here on their own, apart from the reader.

#include "base/U_Zeichensatz.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <map>
#include <vector>

namespace Altdatei {

struct TPerson {
  quint16 Nummer = 1;
  QString Nachname, Vorname, Zusatz;
  bool Maennlich = true;
  QString Strasse, PLZ, Ort, Telefon, EMail;
  double Geburt = 0, Eintritt = 0, Austritt = 0;
  quint8 Anrechnung = 0;
  QString Abteilungen;
  bool Ehren = false;
  quint8 Ehrung = 0;
  QString BLZ, Konto, Inhaber, IBAN, Mandat;
  double Mandatsdatum = 0, Erstlastschrift = 0;
  QString BTS, EKS;
  quint16 Zahler = 0;
  QString Ersteller;
  double Erstellzeit = 0;
  QString Bearbeiter;
  double Aenderung = 0;
  quint16 Gruppen = 0;
  bool Selektiert = false;
};

struct TStamm {
  quint16 Version = 600;
  QString Beschreibung = QStringLiteral("Vereinsdatei");
  QString Verein = QStringLiteral("TSV Testhausen");
  QString Benutzer = QStringLiteral("Karl Kasse");
  QString PLZ = QStringLiteral("12345");
  QString Ort = QStringLiteral("Testhausen");
  QString Nummern1 = QStringLiteral("VR 12");
  QString Nummern2 = QStringLiteral("/34");  // 500 and 600 only
  double Gruendung = 0;
  double Erstellung = 0;
  QString Hauptanwender = QStringLiteral("Kasse");
  double Aenderung = 0;       // 500, 600
  QString AenderungText;      // 300 family
  double Zaehler = 0;         // 500, 600
  QString ZaehlerText;        // 300 family
  bool FalschePruefsumme = false;
};

inline int Familie(int version) { return version == 500 || version == 600 ? version : 300; }
inline int Groesse(int version) { return Familie(version) == 300 ? 423 : Familie(version) == 500 ? 600 : 698; }

class TSatz {
 public:
  explicit TSatz(int groesse) : Daten(groesse, '\0') {}
  void Text(int offset, const QString& text) {
    const QByteArray b = Cp1252::Kodiere(text);
    Daten[offset] = static_cast<char>(b.size());
    std::memcpy(Daten.data() + offset + 1, b.constData(), b.size());
  }
  void Laengenbyte(int offset, quint8 laenge) { Daten[offset] = static_cast<char>(laenge); }
  void Byte(int offset, quint8 wert) { Daten[offset] = static_cast<char>(wert); }
  void Word(int offset, quint16 wert) { qToLittleEndian(wert, Daten.data() + offset); }
  void Double(int offset, double wert) { qToLittleEndian(wert, Daten.data() + offset); }
  QByteArray Daten;
};

inline qint64 Summe(const QString& text) {
  qint64 s = 0;
  for (const char c : Cp1252::Kodiere(text)) s += static_cast<unsigned char>(c);
  return s;
}

inline QByteArray Stammsatz(const TStamm& s) {
  const int f = Familie(s.Version);
  TSatz r(Groesse(s.Version));
  r.Word(0, s.Version);
  r.Text(2, s.Beschreibung);
  r.Text(53, s.Verein);
  r.Text(182, s.PLZ);
  r.Text(188, s.Ort);
  r.Text(239, s.Nummern1);
  qint64 summe = Summe(s.Beschreibung) + Summe(s.Verein) + Summe(s.Ort);
  if (f == 300) {
    r.Text(131, s.Benutzer);
    summe += Summe(s.Benutzer);
    r.Double(290, s.Gruendung);
    r.Double(298, s.Erstellung);
    r.Text(307, s.Hauptanwender);
    summe += Summe(s.Hauptanwender);
    r.Text(104, s.AenderungText);
    r.Text(408, s.ZaehlerText);
    r.Word(420, static_cast<quint16>(summe + (s.FalschePruefsumme ? 1 : 0)));
  } else {
    const int o = f == 500 ? 0 : 96;  // the 600 layout moves the tail by 96 bytes
    r.Text(290, s.Nummern2);
    r.Double(341, s.Gruendung);
    r.Double(349, s.Zaehler);
    r.Text(540 + o, s.Benutzer);
    r.Double(532 + o, s.Erstellung);
    r.Text(481 + o, s.Hauptanwender);
    r.Double(591 + o, s.Aenderung);
    r.Word(479 + o, static_cast<quint16>(summe + (s.FalschePruefsumme ? 1 : 0)));
  }
  return r.Daten;
}

inline QByteArray Mitgliedssatz(int version, const TPerson& p) {
  const int f = Familie(version);
  TSatz r(Groesse(version));
  r.Word(0, p.Nummer);
  r.Text(2, p.Nachname);
  r.Text(53, p.Vorname);
  r.Text(104, p.Zusatz);
  r.Byte(130, p.Maennlich ? 1 : 0);
  r.Text(131, p.Strasse);
  r.Text(182, p.PLZ);
  r.Text(188, p.Ort);
  r.Text(239, p.Telefon);
  if (f == 300) {
    r.Double(290, p.Geburt);
    r.Double(298, p.Eintritt);
    r.Byte(306, p.Anrechnung);
    r.Text(307, p.Abteilungen);
    r.Byte(358, p.Ehren ? 1 : 0);
    r.Byte(359, p.Ehrung);
    r.Text(360, p.BLZ);
    r.Text(369, p.Konto);
    r.Text(380, p.Inhaber);
    r.Text(408, p.BTS);
    r.Text(414, p.EKS);
    r.Word(420, p.Zahler);
    r.Byte(422, p.Selektiert ? 1 : 0);
    return r.Daten;
  }
  r.Text(290, p.EMail);
  r.Double(341, p.Geburt);
  r.Double(349, p.Eintritt);
  r.Double(357, p.Austritt);
  r.Byte(365, p.Anrechnung);
  r.Byte(366, p.Ehren ? 1 : 0);
  r.Byte(367, p.Ehrung);
  r.Text(368, p.Abteilungen);
  r.Text(419, p.BLZ);
  r.Text(428, p.Konto);
  r.Text(439, p.Inhaber);
  const int o = f == 500 ? 0 : 96;
  if (f == 600) {
    r.Text(475, p.IBAN);
    r.Text(511, p.Mandat);
    r.Double(547, p.Mandatsdatum);
    r.Double(555, p.Erstlastschrift);
    r.Word(695, p.Gruppen);
  }
  r.Text(467 + o, p.BTS);
  r.Text(473 + o, p.EKS);
  r.Word(479 + o, p.Zahler);
  r.Text(481 + o, p.Ersteller);
  r.Double(532 + o, p.Erstellzeit);
  r.Text(540 + o, p.Bearbeiter);
  r.Double(591 + o, p.Aenderung);
  r.Byte(f == 500 ? 599 : 697, p.Selektiert ? 1 : 0);  // after the groups word in 600
  return r.Daten;
}

inline qint64 Bytesumme(const QByteArray& daten) {
  qint64 s = 0;
  for (const char c : daten) s += static_cast<unsigned char>(c);
  return s;
}

inline void Schreibe(const QString& name, const QByteArray& daten) {
  QFile f(name);
  if (f.open(QIODevice::WriteOnly)) f.write(daten);
}

// The Zusatzdatei: the identifying keys that match the master record plus
// the extra lines given (already in "key=value" form, sections included).
inline QByteArray Zusatzdatei(const TStamm& s, qint64 pruefsumme, const QString& weitere = {}) {
  const bool neu = Familie(s.Version) != 300;
  QString text = QStringLiteral("[OLA Vereinsstammdaten]\r\nDateibezeichnung=") + s.Beschreibung +
                 QStringLiteral("\r\nVereinsnummer=") + s.Nummern1 + (neu ? s.Nummern2 : QString()) +
                 QStringLiteral("\r\nVereinsgründung=") + QString::number(static_cast<qint64>(s.Gruendung)) +
                 QStringLiteral("\r\n");
  if (pruefsumme) text += QStringLiteral("Prüfsumme=") + QString::number(pruefsumme) + QStringLiteral("\r\n");
  text += weitere;
  return Cp1252::Kodiere(text);
}

}  // namespace Altdatei
