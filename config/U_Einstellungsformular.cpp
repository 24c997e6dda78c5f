#include "config/U_Einstellungsformular.h"

#include "base/U_Allgemein.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"
#include "base/U_Pruefsumme.h"
#include "sync/U_Ftp.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

const QString kDatei = QStringLiteral("Datei");
const QString kPlatzhalter = QStringLiteral("*****");

bool Schalter(quint16 nummer) { return EinstellungLesenZahl(nummer) == 1; }

// A setting list: the count setting and the entries after it.
QStringList ListeLesen(quint16 basis) {
  QStringList liste;
  const int anzahl = std::clamp(EinstellungLesenZahl(basis), 0, kListenHoechstzahl);
  for (int i = 1; i <= anzahl; ++i) liste << EinstellungLesen(static_cast<quint16>(basis + i));
  return liste;
}

void ListeSchreiben(quint16 basis, const QStringList& liste) {
  const int bisher = std::clamp(EinstellungLesenZahl(basis), 0, kListenHoechstzahl);
  EinstellungSchreibenZahl(basis, static_cast<qint32>(liste.size()));
  for (int i = 1; i <= liste.size(); ++i) EinstellungSchreiben(static_cast<quint16>(basis + i), liste[i - 1]);
  // Entries beyond the new end would only linger in the file.
  for (int i = static_cast<int>(liste.size()) + 1; i <= bisher; ++i)
    EinstellungSchreiben(static_cast<quint16>(basis + i), QString());
}

qint32 Zahl(const QString& text) { return text.trimmed().toInt(); }

}  // namespace

QString BlockabstandText(qint32 hundertstel) {
  const qint32 betrag = hundertstel < 0 ? -hundertstel : hundertstel;
  return QStringLiteral("%1%2,%3")
      .arg(hundertstel < 0 ? QStringLiteral("-") : QString())
      .arg(betrag / 100)
      .arg(betrag % 100, 2, 10, QLatin1Char('0'));
}

bool BlockabstandLesen(const QString& text, qint32& hundertstel) {
  const QString t = text.trimmed();
  if (!IstDezimal(t) || t.count(QLatin1Char(',')) > 1) return false;
  const int komma = static_cast<int>(t.indexOf(QLatin1Char(',')));
  const QString ganz = komma < 0 ? t : t.left(komma);
  const QString bruch = komma < 0 ? QString() : t.mid(komma + 1);
  if (ganz.isEmpty() && bruch.isEmpty()) return false;
  if (ganz.size() > 7) return false;
  // Exact decimal arithmetic: hundredths plus the rest beyond them.
  const qint64 ganzteil = ganz.isEmpty() ? 0 : ganz.toLongLong();
  const QString hundert = (bruch + QStringLiteral("00")).left(2);
  const QString rest = bruch.mid(2);
  qint64 wert = ganzteil * 100 + hundert.toLongLong();
  if (!rest.isEmpty()) {
    const QChar erste = rest.at(0);
    const bool mehrAlsHalb = erste > QLatin1Char('5') ||
                             (erste == QLatin1Char('5') && rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]"))));
    const bool genauHalb = erste == QLatin1Char('5') && !mehrAlsHalb;
    if (mehrAlsHalb || (genauHalb && wert % 2 == 1)) ++wert;
  }
  hundertstel = static_cast<qint32>(wert);
  return true;
}

QString ListeVollText() {
  return QStringLiteral("Die Liste kann höchstens %1 Einträge aufnehmen.").arg(kListenHoechstzahl);
}

TEinstellungsformular TEinstellungsformular::Laden() {
  TEinstellungsformular f;
  f.EndeBestaetigen = Schalter(201);
  f.DateiMerken = Schalter(229);
  f.Einspeichern = Schalter(261);
  f.MeldungVorne = Schalter(206);
  f.AutoSuchen = Schalter(202);
  f.JubiSortierung = Schalter(225);
  f.JubiSelektion = Schalter(226);
  f.Sonderzeichen = Schalter(238);

  const qint32 sortierung = EinstellungLesenZahl(204);
  f.Sortieren = sortierung > 0;
  f.Sortierkriterium = (sortierung == skName || sortierung == skNummer) ? sortierung : skKeines;

  f.Sicherungskopie = Schalter(208);
  const QString verzeichnis = EinstellungLesen(esSicherungsverzeichnis);
  f.SelbesVerzeichnis = verzeichnis == kDatei;
  f.Sicherungsverzeichnis = f.SelbesVerzeichnis ? ProgrammVerzeichnis() : verzeichnis;

  f.FtpAktualisieren = Schalter(240);
  f.FtpTage = EinstellungLesen(245);
  f.FtpJedesmal = EinstellungLesenZahl(245) == 0;
  f.Verbindungsversuche = std::clamp(EinstellungLesenZahl(262), 1, 20);
  // Passive unless "0" is stored, as the connection reads it.
  f.FtpPassiv = EinstellungLesen(kEinstellungFtpPassiv).trimmed() != QStringLiteral("0");

  f.RandOben = EinstellungLesen(211);
  f.RandLinks = EinstellungLesen(212);
  f.RandRechts = EinstellungLesen(213);
  f.RandUnten = EinstellungLesen(214);
  f.Zeilenabstand = EinstellungLesen(239);
  f.ZeilenProBlock = EinstellungLesen(230);
  f.Blockabstand = BlockabstandText(EinstellungLesenZahl(231));
  f.Schattierung = Schalter(236);
  f.Schattierfarbe = static_cast<quint32>(EinstellungLesenZahl(237)) & 0xFFFFFF;

  f.Tabellen = ListeLesen(esTabellen);
  f.ZubehoerMenue = Schalter(205);
  f.Programme = ListeLesen(esProgramme);

  const qint32 tage = EinstellungLesenZahl(251);
  f.UpdateAktiv = tage > 0;
  f.UpdateTage = f.UpdateAktiv ? std::clamp(tage, 1, 100) : 30;
  f.UpdateServer = EinstellungLesen(252);
  f.Proxy = EinstellungLesen(253);
  f.ProxyPort = EinstellungLesen(254);
  f.ProxyBenutzer = HexZuText(EinstellungLesen(esProxyName));
  f.ProxyKennwort = f.FProxyKennwortGelesen = EinstellungLesenGeschuetzt(esProxyKennwort);

  f.AutoLogin = f.FAutoLoginGelesen = EinstellungLesenGeschuetzt(esAutoLogin);
  f.AutoKennwort = f.AutoLogin.isEmpty() ? QString() : kPlatzhalter;
  return f;
}

QString TEinstellungsformular::Pruefen() const {
  struct TPruefung {
    std::function<bool()> gueltig;
    const char* meldung;
  };
  const TPruefung pruefungen[] = {
      {[&] { return IstGanzzahl(RandOben); }, "Geben Sie als oberen Druckabstand bitte eine gültige ganze Zahl ein!"},
      {[&] { return IstGanzzahl(RandLinks); }, "Geben Sie als linken Druckabstand bitte eine gültige ganze Zahl ein!"},
      {[&] { return IstGanzzahl(RandRechts); }, "Geben Sie als rechten Druckabstand bitte eine gültige ganze Zahl ein!"},
      {[&] { return IstGanzzahl(RandUnten); }, "Geben Sie als unteren Druckabstand bitte eine gültige ganze Zahl ein!"},
      {[&] { return IstGanzzahl(Zeilenabstand); },
       "Geben Sie als Zeilenabstand eine gültige ganze Zahl ein! Der einfache Abstand ist 100 Prozent."},
      {[&] { return IstGanzzahl(ZeilenProBlock); }, "Geben Sie als Blockgröße bitte eine gültige ganze Zahl ein!"},
      {[&] {
         qint32 wert = 0;
         return BlockabstandLesen(Blockabstand, wert);
       },
       "Geben Sie als Blockabstand bitte eine gültige ganze Zahl ein!"},
      {[&] { return ProxyPort.trimmed().isEmpty() || IstGanzzahl(ProxyPort.trimmed()); },
       "Geben Sie als Proxy-Port bitte eine gültige ganze Zahl ein!"},
      {[&] { return FtpJedesmal || IstGanzzahl(FtpTage.trimmed()); },
       "Geben Sie als Mindestabstand der FTP-Prüfung bitte eine gültige ganze Zahl ein!"},
      {[&] { return Tabellen.size() <= kListenHoechstzahl && Programme.size() <= kListenHoechstzahl; },
       nullptr},
  };
  for (const TPruefung& p : pruefungen)
    if (!p.gueltig()) return p.meldung ? QString::fromUtf8(p.meldung) : ListeVollText();
  // The settings file holds only the code page's characters; a folder, a
  // server or a password is never changed behind the user's back.
  std::vector<std::pair<QString, QString>> texte{
      {QStringLiteral("Verzeichnis für die Sicherungskopien"), SelbesVerzeichnis ? QString() : Sicherungsverzeichnis},
      {QStringLiteral("Server"), UpdateServer},
      {QStringLiteral("Proxy"), Proxy},
      {QStringLiteral("Benutzer"), ProxyBenutzer},
      {QStringLiteral("Kennw."), ProxyKennwort},
      {QStringLiteral("Login"), AutoLogin},
      {QStringLiteral("Kennwort"), AutoKennwort}};
  for (const QString& t : Tabellen) texte.emplace_back(QStringLiteral("Benutzerdefinierte Tabellen"), t);
  for (const QString& p : Programme) texte.emplace_back(QStringLiteral("Titel;Befehl;Parameter;Verzeichnis"), p);
  for (const auto& [feld, text] : texte)
    if (QString meldung = ZeichenNichtSpeicherbar(text, feld); !meldung.isEmpty())
      return meldung + QStringLiteral(" Bitte ändern Sie den Eintrag.");
  // A number that does not fit into a setting is no valid number either.
  for (const QString* text : {&RandOben, &RandLinks, &RandRechts, &RandUnten, &Zeilenabstand, &ZeilenProBlock, &ProxyPort})
    if (text->size() > 9) return QStringLiteral("Die Zahl %1 ist zu groß.").arg(*text);
  return {};
}

bool TEinstellungsformular::Schreiben() const {
  const QString fehler = Pruefen();
  if (!fehler.isEmpty()) {
    Meldung(fehler, mtFehler);
    return false;
  }
  // The protected values first: they are the only ones that can fail (no
  // keyring), and a failure must leave every other setting as it was.
  const QString login = AutoLogin.trimmed();
  if (ProxyKennwort != FProxyKennwortGelesen && !EinstellungSchuetzen(esProxyKennwort, ProxyKennwort)) return false;
  if (login != FAutoLoginGelesen && !EinstellungSchuetzen(esAutoLogin, login)) return false;
  // An untouched field ("*****") or one emptied by a new login keeps the digest.
  if (AutoKennwort != kPlatzhalter && !AutoKennwort.isEmpty() && !EinstellungSchuetzen(esAutoHash, MD5Hex(AutoKennwort + login))) return false;

  auto schalter = [](quint16 nummer, bool an) { EinstellungSchreibenZahl(nummer, an ? 1 : 0); };
  schalter(208, Sicherungskopie);
  EinstellungSchreiben(esSicherungsverzeichnis, SelbesVerzeichnis ? kDatei : Sicherungsverzeichnis);
  if (!Sortieren)
    EinstellungSchreibenZahl(204, 0);
  else if (Sortierkriterium != skKeines)
    EinstellungSchreibenZahl(204, Sortierkriterium);
  schalter(201, EndeBestaetigen);
  schalter(202, AutoSuchen);
  schalter(261, Einspeichern);
  schalter(205, ZubehoerMenue);
  schalter(206, MeldungVorne);
  schalter(225, JubiSortierung);
  schalter(226, JubiSelektion);
  schalter(229, DateiMerken);
  schalter(238, Sonderzeichen);
  schalter(240, FtpAktualisieren);
  EinstellungSchreiben(245, FtpJedesmal ? QStringLiteral("0") : FtpTage.trimmed());
  schalter(kEinstellungFtpPassiv, FtpPassiv);
  EinstellungSchreibenZahl(262, Verbindungsversuche);
  EinstellungSchreibenZahl(211, Zahl(RandOben));
  EinstellungSchreibenZahl(212, Zahl(RandLinks));
  EinstellungSchreibenZahl(213, Zahl(RandRechts));
  EinstellungSchreibenZahl(214, Zahl(RandUnten));
  EinstellungSchreibenZahl(230, Zahl(ZeilenProBlock));
  qint32 abstand = 0;
  BlockabstandLesen(Blockabstand, abstand);
  EinstellungSchreibenZahl(231, abstand);
  schalter(236, Schattierung);
  EinstellungSchreibenZahl(237, static_cast<qint32>(Schattierfarbe & 0xFFFFFF));
  EinstellungSchreibenZahl(239, Zahl(Zeilenabstand));
  EinstellungSchreibenZahl(251, UpdateAktiv ? UpdateTage : 0);
  EinstellungSchreiben(252, UpdateServer);
  EinstellungSchreiben(253, Proxy);
  if (ProxyPort.trimmed().isEmpty())
    EinstellungSchreiben(254, QString());
  else
    EinstellungSchreibenZahl(254, Zahl(ProxyPort));
  EinstellungSchreiben(esProxyName, HexText(ProxyBenutzer));
  ListeSchreiben(esProgramme, Programme);
  ListeSchreiben(esTabellen, Tabellen);
  return true;
}

const std::vector<TSchriftelement>& Schriftelemente() {
  auto kopf = [](const char* text) { return TSchriftelement{0, QString::fromUtf8(text), QString(), false}; };
  auto element = [](int nummer, const char* text, const char* muster) {
    return TSchriftelement{nummer, QString::fromUtf8(text), QString::fromUtf8(muster), false};
  };
  static const std::vector<TSchriftelement> liste = {
      kopf("Seitenkopf"),
      element(101, "Vereinsbezeichnung", "Sportverein Muster e.V."),
      element(102, "Seitenangabe", "Seite 1"),
      element(103, "Zusatzangabe", "Stand: 01.01.2010"),
      kopf("Mitgliederlisten"),
      element(111, "Kopfzeile", "Adresse"),
      element(112, "Tabelle", "Max Müller"),
      kopf("Buchungslisten"),
      element(121, "Kopfzeile", "Zahlungspflichtiger"),
      element(122, "Buchungsdaten", "Max Müller"),
      element(123, "Verwendungszweck", "Mitgliedsbeitrag"),
      kopf("Einzelausdruck"),
      element(113, "Mitglieder und Stammdaten", "Mitgliedsnummer: 007"),
      element(124, "DTA-Begleitzettel", "Auftraggeber: Sportverein Muster e.V."),
      TSchriftelement{0, QString(), QString(), true},
      kopf("Bildschirmdarstellung"),
      element(131, "Tabellen", "Tabellentext"),
      element(132, "Meldungsfenster", "Folgende Datensätze wurden..."),
  };
  return liste;
}

const std::vector<int>& Schriftgroessen() {
  static const std::vector<int> groessen = {6,  7,  8,  9,  10, 11, 12, 13, 14, 16, 18,
                                            20, 22, 24, 26, 28, 30, 35, 40, 45, 50, 55};
  return groessen;
}
