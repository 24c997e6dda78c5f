#!/usr/bin/env python3
"""Easter Sunday of the calendar against the Gregorian Easter of python3-dateutil.

  ostern_vergleich.py --tabelle            writes the table daten/ostern_1900_2500.txt
  ostern_vergleich.py PFAD/ZU/kalender     checks the table is still dateutil's, runs
                                           `kalender --feiertage` for a spread of years
                                           and checks refused years end with exit 2.

The unit test of the holiday library compares every year of the table; this
script keeps the table honest and covers the command line end to end."""

import os
import subprocess
import sys

try:
    from dateutil.easter import EASTER_WESTERN, easter
except ImportError:
    sys.exit("python3-dateutil fehlt (apt-get install python3-dateutil)")

OSTERN = "Ostersonntag (So. n. 1. Vollmond im Frühling)"
TABELLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "daten", "ostern_1900_2500.txt")
JAHRE = range(1900, 2501)
# The edges of the formula, then every 23rd year of the range.
STICHPROBE = sorted({1900, 1943, 1954, 1981, 2018, 2019, 2022, 2285, 2500} | set(JAHRE[::23]))


def ostern(jahr):
    return easter(jahr, EASTER_WESTERN).strftime("%d.%m.%Y")


def tabelle():
    return "".join(f"{jahr} {ostern(jahr)}\n" for jahr in JAHRE)


def feiertage(programm, jahr):
    return subprocess.run([programm, "--feiertage", str(jahr)], capture_output=True, text=True, encoding="utf-8")


def pruefe(programm):
    fehler = []
    with open(TABELLE, encoding="utf-8") as datei:
        if datei.read() != tabelle():
            fehler.append(f"{TABELLE} weicht von dateutil ab")
    for jahr in STICHPROBE:
        lauf = feiertage(programm, jahr)
        zeilen = lauf.stdout.splitlines()
        erwartet = f"{ostern(jahr)} {OSTERN}"
        if lauf.returncode != 0 or len(zeilen) != 15 or zeilen[2] != erwartet:
            fehler.append(f"{jahr}: Ende {lauf.returncode}, {len(zeilen)} Zeilen, statt {erwartet!r}")
    for falsch in ["1582", "abc"]:
        lauf = feiertage(programm, falsch)
        if lauf.returncode != 2 or lauf.stdout or not lauf.stderr:
            fehler.append(f"{falsch}: Ende {lauf.returncode} statt 2 mit Meldung")
    for f in fehler:
        print(f)
    return 1 if fehler else 0


def main():
    if sys.argv[1:] == ["--tabelle"]:
        with open(TABELLE, "w", encoding="utf-8") as datei:
            datei.write(tabelle())
        return 0
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    return pruefe(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
