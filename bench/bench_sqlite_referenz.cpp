// The reference of opening and saving as a whole process, measured by the
// overview beside ola-cli:
//   bench_sqlite_referenz laden DATEI      every member and note into plain objects
//   bench_sqlite_referenz speichern DATEI  that, then both tables written back
//                                          whole in one transaction
// Exit code 0 on success, 1 on an error, 2 on a wrong call.

#include "bench/SqliteReferenz.h"

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  const bool speichern = argc == 3 && std::strcmp(argv[1], "speichern") == 0;
  if (argc != 3 || (!speichern && std::strcmp(argv[1], "laden") != 0)) {
    std::fprintf(stderr, "Aufruf: bench_sqlite_referenz laden|speichern DATEI\n");
    return 2;
  }
  sqlite3* db = SqliteReferenz::Oeffne(QString::fromLocal8Bit(argv[2]));
  if (!db) return 1;
  SqliteReferenz::TVerein verein;
  bool ok = SqliteReferenz::Lade(db, verein) && !verein.Mitglieder.empty();
  if (ok && speichern) ok = SqliteReferenz::Schreibe(db, verein);
  ok &= sqlite3_close(db) == SQLITE_OK;
  if (!ok) std::fprintf(stderr, "SQLite-Referenz: %s\n", argv[1]);
  return ok ? 0 : 1;
}
