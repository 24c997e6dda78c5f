#pragma once
// The reference of opening and saving: the members of a club in an SQLite
// table (their notes in a second one), loaded into plain objects with
// QString texts and written back whole in one transaction. Shared by the
// reference program (bench_sqlite_referenz) and the overview that fills the
// table from the sample club.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace SqliteReferenz {

// One member as plain values: every stored field of the member record, its
// account (HatKonto 0: none) and its payer reference (HatZahler 0: none).
struct TMitglied {
  qint64 Nummer = 0, Selektiert = 0, Geschlecht = 0, Geburtsdatum = 0, Eintrittsdatum = 0, EhrenmitgliedSeit = 0,
         Austrittsdatum = 0, Anrechnungsjahre = 0, Ehrung = 0, Gruppen = 0, Zahlart = 0, GezahltBis = 0,
         VorlZahldatum = 0;
  qint64 ErstellerID = 0, BearbeiterID = 0, EntfernerID = 0;
  qint64 HatKonto = 0, Mandatsdatum = 0, Erstlastschrift = 0;
  qint64 HatZahler = 0, ZahlerNummer = 0, ZahlerGeburtsdatum = 0;
  double ErstellerZeit = 0, BearbeiterZeit = 0, EntfernerZeit = 0, ZahlerZeit = 0;
  QString ErstellerName, BearbeiterName, EntfernerName;
  QString Nachname, Vorname, Zusatz, Titel, Strasse, Postleitzahl, Wohnort, Land, Festnetz, Mobilruf, EMail, Link,
      Austrittsgrund, Abteilungen, Beitragsschluessel;
  QString IBAN, Bankleitzahl, Kontonummer, Kontoinhaber, Mandatsreferenz, Empfaengerkonto;
};

// A note of a member (Mitglied: the row of its member, counted from 0).
struct TNotiz {
  qint64 Mitglied = 0, Reserve = 0, Breite = 0, Hoehe = 0, VerfasserID = 0, BearbeiterID = 0;
  double Termin = 0, VerfasserZeit = 0, BearbeiterZeit = 0;
  QString Betreff, VerfasserName, BearbeiterName;
  QByteArray Text;
};

struct TVerein {
  std::vector<TMitglied> Mitglieder;
  std::vector<TNotiz> Notizen;
};

// The columns of each table in the order of their kind: whole numbers,
// floating point, texts (and the note's body as a blob).
template <class T>
struct TSpalten {
  std::vector<std::pair<const char*, qint64 T::*>> Zahlen;
  std::vector<std::pair<const char*, double T::*>> Kommazahlen;
  std::vector<std::pair<const char*, QString T::*>> Texte;
};

inline const TSpalten<TMitglied>& MitgliedSpalten() {
  using M = TMitglied;
  static const TSpalten<M> spalten{
      {{"nummer", &M::Nummer},
       {"selektiert", &M::Selektiert},
       {"geschlecht", &M::Geschlecht},
       {"geburtsdatum", &M::Geburtsdatum},
       {"eintrittsdatum", &M::Eintrittsdatum},
       {"ehrenmitglied_seit", &M::EhrenmitgliedSeit},
       {"austrittsdatum", &M::Austrittsdatum},
       {"anrechnungsjahre", &M::Anrechnungsjahre},
       {"ehrung", &M::Ehrung},
       {"gruppen", &M::Gruppen},
       {"zahlart", &M::Zahlart},
       {"gezahlt_bis", &M::GezahltBis},
       {"vorl_zahldatum", &M::VorlZahldatum},
       {"ersteller_id", &M::ErstellerID},
       {"bearbeiter_id", &M::BearbeiterID},
       {"entferner_id", &M::EntfernerID},
       {"hat_konto", &M::HatKonto},
       {"mandatsdatum", &M::Mandatsdatum},
       {"erstlastschrift", &M::Erstlastschrift},
       {"hat_zahler", &M::HatZahler},
       {"zahler_nummer", &M::ZahlerNummer},
       {"zahler_geburtsdatum", &M::ZahlerGeburtsdatum}},
      {{"ersteller_zeit", &M::ErstellerZeit},
       {"bearbeiter_zeit", &M::BearbeiterZeit},
       {"entferner_zeit", &M::EntfernerZeit},
       {"zahler_zeit", &M::ZahlerZeit}},
      {{"ersteller_name", &M::ErstellerName},
       {"bearbeiter_name", &M::BearbeiterName},
       {"entferner_name", &M::EntfernerName},
       {"nachname", &M::Nachname},
       {"vorname", &M::Vorname},
       {"zusatz", &M::Zusatz},
       {"titel", &M::Titel},
       {"strasse", &M::Strasse},
       {"postleitzahl", &M::Postleitzahl},
       {"wohnort", &M::Wohnort},
       {"land", &M::Land},
       {"festnetz", &M::Festnetz},
       {"mobilruf", &M::Mobilruf},
       {"email", &M::EMail},
       {"link", &M::Link},
       {"austrittsgrund", &M::Austrittsgrund},
       {"abteilungen", &M::Abteilungen},
       {"beitragsschluessel", &M::Beitragsschluessel},
       {"iban", &M::IBAN},
       {"bankleitzahl", &M::Bankleitzahl},
       {"kontonummer", &M::Kontonummer},
       {"kontoinhaber", &M::Kontoinhaber},
       {"mandatsreferenz", &M::Mandatsreferenz},
       {"empfaengerkonto", &M::Empfaengerkonto}}};
  return spalten;
}

inline const TSpalten<TNotiz>& NotizSpalten() {
  using N = TNotiz;
  static const TSpalten<N> spalten{{{"mitglied", &N::Mitglied},
                                    {"reserve", &N::Reserve},
                                    {"breite", &N::Breite},
                                    {"hoehe", &N::Hoehe},
                                    {"verfasser_id", &N::VerfasserID},
                                    {"bearbeiter_id", &N::BearbeiterID}},
                                   {{"termin", &N::Termin},
                                    {"verfasser_zeit", &N::VerfasserZeit},
                                    {"bearbeiter_zeit", &N::BearbeiterZeit}},
                                   {{"betreff", &N::Betreff},
                                    {"verfasser_name", &N::VerfasserName},
                                    {"bearbeiter_name", &N::BearbeiterName}}};
  return spalten;
}

// Column list in table order; a note adds its body ("text") at the end.
template <class T>
std::string Spaltenliste(const TSpalten<T>& s, bool mitTyp, bool mitText) {
  std::string liste;
  const auto an = [&](const char* name, const char* typ) {
    if (!liste.empty()) liste += ", ";
    liste += name;
    if (mitTyp) (liste += ' ') += typ;
  };
  for (const auto& [name, feld] : s.Zahlen) an(name, "INTEGER");
  for (const auto& [name, feld] : s.Kommazahlen) an(name, "REAL");
  for (const auto& [name, feld] : s.Texte) an(name, "TEXT");
  if (mitText) an("text", "BLOB");
  return liste;
}

inline bool Ausfuehren(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

inline bool LegeTabellenAn(sqlite3* db) {
  return Ausfuehren(db, "CREATE TABLE IF NOT EXISTS mitglieder (id INTEGER PRIMARY KEY, " +
                            Spaltenliste(MitgliedSpalten(), true, false) + ")") &&
         Ausfuehren(db, "CREATE TABLE IF NOT EXISTS notizen (id INTEGER PRIMARY KEY, " +
                            Spaltenliste(NotizSpalten(), true, true) + ")");
}

// Every row of a table into plain objects; texts as UTF-8 into QString.
template <class T>
bool LeseTabelle(sqlite3* db, const char* tabelle, const TSpalten<T>& s, bool mitText, std::vector<T>& ziel,
                 QByteArray T::*text = nullptr) {
  sqlite3_stmt* abfrage = nullptr;
  const std::string sql = "SELECT " + Spaltenliste(s, false, mitText) + " FROM " + tabelle + " ORDER BY id";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &abfrage, nullptr) != SQLITE_OK) return false;
  int schritt;
  while ((schritt = sqlite3_step(abfrage)) == SQLITE_ROW) {
    T& t = ziel.emplace_back();
    int spalte = 0;
    for (const auto& [name, feld] : s.Zahlen) t.*feld = sqlite3_column_int64(abfrage, spalte++);
    for (const auto& [name, feld] : s.Kommazahlen) t.*feld = sqlite3_column_double(abfrage, spalte++);
    for (const auto& [name, feld] : s.Texte) {
      const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(abfrage, spalte));
      t.*feld = QString::fromUtf8(utf8, sqlite3_column_bytes(abfrage, spalte));
      ++spalte;
    }
    if (mitText) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(abfrage, spalte));
      t.*text = QByteArray(bytes, sqlite3_column_bytes(abfrage, spalte));
    }
  }
  sqlite3_finalize(abfrage);
  return schritt == SQLITE_DONE;
}

template <class T>
bool SchreibeTabelle(sqlite3* db, const char* tabelle, const TSpalten<T>& s, bool mitText, const std::vector<T>& quelle,
                     QByteArray T::*text = nullptr) {
  std::string platzhalter;
  const std::size_t anzahl = s.Zahlen.size() + s.Kommazahlen.size() + s.Texte.size() + (mitText ? 1 : 0);
  for (std::size_t i = 0; i < anzahl; ++i) platzhalter += i ? ", ?" : "?";
  const std::string sql = std::string("INSERT INTO ") + tabelle + " (" + Spaltenliste(s, false, mitText) +
                          ") VALUES (" + platzhalter + ")";
  sqlite3_stmt* einfuegen = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &einfuegen, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  std::vector<QByteArray> utf8(s.Texte.size());  // alive until the row is stepped
  for (const T& t : quelle) {
    int spalte = 1;
    for (const auto& [name, feld] : s.Zahlen) sqlite3_bind_int64(einfuegen, spalte++, t.*feld);
    for (const auto& [name, feld] : s.Kommazahlen) sqlite3_bind_double(einfuegen, spalte++, t.*feld);
    for (std::size_t i = 0; i < s.Texte.size(); ++i) {
      utf8[i] = (t.*(s.Texte[i].second)).toUtf8();
      sqlite3_bind_text(einfuegen, spalte++, utf8[i].constData(), int(utf8[i].size()), SQLITE_STATIC);
    }
    if (mitText) sqlite3_bind_blob(einfuegen, spalte, (t.*text).constData(), int((t.*text).size()), SQLITE_STATIC);
    ok &= sqlite3_step(einfuegen) == SQLITE_DONE;
    sqlite3_reset(einfuegen);
  }
  sqlite3_finalize(einfuegen);
  return ok;
}

inline sqlite3* Oeffne(const QString& datei) {
  sqlite3* db = nullptr;
  if (sqlite3_open(datei.toUtf8().constData(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  // Every commit reaches the disk, like the atomic save of the database file.
  Ausfuehren(db, "PRAGMA synchronous=FULL");
  return db;
}

inline bool Lade(sqlite3* db, TVerein& verein) {
  return LeseTabelle(db, "mitglieder", MitgliedSpalten(), false, verein.Mitglieder) &&
         LeseTabelle(db, "notizen", NotizSpalten(), true, verein.Notizen, &TNotiz::Text);
}

// Replaces the content of both tables in one transaction.
inline bool Schreibe(sqlite3* db, const TVerein& verein) {
  if (!LegeTabellenAn(db) || !Ausfuehren(db, "BEGIN")) return false;
  const bool ok = Ausfuehren(db, "DELETE FROM mitglieder") && Ausfuehren(db, "DELETE FROM notizen") &&
                  SchreibeTabelle(db, "mitglieder", MitgliedSpalten(), false, verein.Mitglieder) &&
                  SchreibeTabelle(db, "notizen", NotizSpalten(), true, verein.Notizen, &TNotiz::Text);
  return Ausfuehren(db, ok ? "COMMIT" : "ROLLBACK") && ok;
}

}  // namespace SqliteReferenz
