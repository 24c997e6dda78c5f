#!/usr/bin/env bash
# Builds the Debian package and checks it without installing it here:
#   1. Release build of the three programs (no tests) in build-paket/,
#   2. cpack → build-paket/paket/ola-mitgliederverwaltung_<version>_<arch>.deb,
#   3. the package's control data and file list, unpacked into a throwaway
#      root: every file where a desktop expects it, all libraries found,
#      and the programs started from that root.
# JOBS sets the number of parallel compile jobs (default 2).
# "scripts/paket.sh --nur-pruefen" skips the build and checks the last package.
set -euo pipefail
cd "$(dirname "$0")/.."

BAU=build-paket
AUSGABE="$BAU/paket"
JOBS="${JOBS:-2}"

fehler() { echo "FEHLER: $*" >&2; exit 1; }
schritt() { printf '\n== %s ==\n' "$*"; }

for werkzeug in cmake ninja cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$werkzeug" >/dev/null || fehler "$werkzeug fehlt (scripts/install-deps.sh, dpkg-dev)."
done

# ---- 1. + 2. build and package ----
if [ "${1:-}" != "--nur-pruefen" ]; then
  schritt "Konfigurieren ($BAU)"
  # The data folder is compiled into the programs, so the prefix must be
  # the one the package installs to.
  cmake -S . -B "$BAU" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DOLA_TESTS=OFF -DOLA_GUI=ON -DOLA_SANITIZE=OFF -DOLA_BENCH=OFF -DOLA_FUZZ=OFF
  schritt "Bauen (-j $JOBS)"
  cmake --build "$BAU" -j "$JOBS"
  schritt "Paket bauen"
  rm -rf "$AUSGABE"
  cpack --config "$BAU/CPackConfig.cmake" -G DEB -B "$AUSGABE"
fi

pakete=("$AUSGABE"/*.deb)
[ -f "${pakete[0]}" ] || fehler "kein .deb in $AUSGABE"
[ ${#pakete[@]} -eq 1 ] || fehler "mehr als ein .deb in $AUSGABE"
deb="${pakete[0]}"

# ---- 3. check ----
schritt "Paketdaten: dpkg-deb -I $deb"
dpkg-deb -I "$deb"
schritt "Dateiliste: dpkg-deb -c $deb"
dpkg-deb -c "$deb"

schritt "Steuerdaten prüfen"
feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package)" = ola-mitgliederverwaltung ] || fehler "Paketname: $(feld Package)"
projektversion=$(sed -n 's/^project(OLA VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(feld Version)" = "$projektversion" ] || fehler "Version $(feld Version) statt $projektversion"
[ -n "$(feld Maintainer)" ] || fehler "Maintainer fehlt"
[ -n "$(feld Section)" ] || fehler "Section fehlt"
# A description set as a CMake list shows its ";" separators.
if grep -q ';' <<<"$(feld Description)"; then fehler "Description enthält ';'"; fi
abhaengig=$(feld Depends)
for bibliothek in libqt6core6 libqt6widgets6 libqt6keychain1 libcurl4 zlib1g libc6 qt6-qpa-plugins qt6-translations-l10n; do
  grep -q "$bibliothek" <<<"$abhaengig" || fehler "Depends ohne $bibliothek: $abhaengig"
done
echo "Package, Version $projektversion, Maintainer, Section und Depends in Ordnung."

wurzel=$(mktemp -d)
trap 'rm -rf "$wurzel"' EXIT
dpkg -x "$deb" "$wurzel"

schritt "Dateien im entpackten Paket ($wurzel)"
programme=(usr/bin/ola usr/bin/kalender usr/bin/ola-cli)
dateien=(
  usr/share/ola/OLA-BLZ.DAT usr/share/ola/OLA-BLZ.IND usr/share/ola/STANDARD.INI
  usr/share/applications/ola.desktop usr/share/applications/kalender.desktop
  usr/share/mime/packages/ola-mitgliederverwaltung.xml
)
for symbol in ola-mitgliederverwaltung ola-kalender; do
  dateien+=("usr/share/icons/hicolor/48x48/apps/$symbol.png"
            "usr/share/icons/hicolor/256x256/apps/$symbol.png"
            "usr/share/icons/hicolor/scalable/apps/$symbol.svg")
done
for p in "${programme[@]}"; do [ -x "$wurzel/$p" ] || fehler "$p fehlt oder ist nicht ausführbar"; done
for d in "${dateien[@]}"; do [ -s "$wurzel/$d" ] || fehler "$d fehlt oder ist leer"; done
for d in OLA-BLZ.DAT OLA-BLZ.IND; do
  cmp -s "$wurzel/usr/share/ola/$d" "$BAU/cli/$d" || fehler "$d weicht von der gebauten Datei ab"
done
grep -q '^Programm 1=Kleiner Kalender;/usr/bin/kalender;;' "$wurzel/usr/share/ola/STANDARD.INI" ||
  fehler "STANDARD.INI ohne den Kalender als Zubehör"
echo "Alle ${#programme[@]} Programme und ${#dateien[@]} Datendateien vorhanden."

schritt "Menüeinträge und Dateityp"
for eintrag in "$wurzel"/usr/share/applications/*.desktop; do
  programm=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$eintrag")
  symbol=$(sed -n 's/^Icon=//p' "$eintrag")
  [ -x "$wurzel/usr/bin/$programm" ] || fehler "$(basename "$eintrag"): Programm $programm nicht im Paket"
  [ -f "$wurzel/usr/share/icons/hicolor/48x48/apps/$symbol.png" ] || fehler "$(basename "$eintrag"): Symbol $symbol nicht im Paket"
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$eintrag"; fi
  echo "$(basename "$eintrag"): Exec=$programm, Icon=$symbol"
done
grep -q '^MimeType=application/x-ola-mitgliederverwaltung;' "$wurzel/usr/share/applications/ola.desktop" ||
  fehler "ola.desktop ohne den Dateityp"
if command -v update-mime-database >/dev/null; then
  mime=$(mktemp -d)
  cp -r "$wurzel/usr/share/mime/packages" "$mime/"
  update-mime-database "$mime" 2>/dev/null
  grep -q '^50:application/x-ola-mitgliederverwaltung:\*\.ola$' "$mime/globs2" ||
    { rm -rf "$mime"; fehler "der Dateityp erfasst *.ola nicht"; }
  rm -rf "$mime"
  echo "Dateityp application/x-ola-mitgliederverwaltung für *.ola"
fi

schritt "Bibliotheken (ldd)"
for p in "${programme[@]}"; do
  if env -u LD_LIBRARY_PATH ldd "$wurzel/$p" | grep 'not found'; then fehler "$p: Bibliothek fehlt"; fi
  echo "$p: alle Bibliotheken gefunden"
done

# The programs run in a home of their own so nothing of this machine's
# user settings is read or changed.
heim=$(mktemp -d)
trap 'rm -rf "$wurzel" "$heim"' EXIT
mkdir -m 700 "$heim/laufzeit"
starte() {
  env -u LD_LIBRARY_PATH HOME="$heim" XDG_CONFIG_HOME="$heim/.config" XDG_DATA_HOME="$heim/.local/share" \
    XDG_RUNTIME_DIR="$heim/laufzeit" OLA_EINSTELLUNGEN="$heim/ola.ini" "$@"
}

schritt "ola-cli --help aus dem entpackten Paket"
starte "$wurzel/usr/bin/ola-cli" --help >"$heim/hilfe.txt"
head -n 15 "$heim/hilfe.txt"

schritt "ola-cli bank blz 10000000 (BLZ-Verzeichnis aus dem Paket)"
starte "$wurzel/usr/bin/ola-cli" bank blz 10000000 >"$heim/bank.txt"
cat "$heim/bank.txt"
grep -q Bundesbank "$heim/bank.txt" || fehler "das BLZ-Verzeichnis des Pakets wurde nicht gelesen"

schritt "kalender --feiertage 2027 aus dem entpackten Paket"
starte "$wurzel/usr/bin/kalender" --feiertage 2027 >"$heim/feiertage.txt"
head -n 5 "$heim/feiertage.txt"

schritt "Fensterprogramme starten (offscreen, 5 s)"
for p in kalender ola; do
  set +e
  starte env QT_QPA_PLATFORM=offscreen timeout 5 "$wurzel/usr/bin/$p" >"$heim/$p.log" 2>&1
  ende=$?
  set -e
  # 124: still running when the time was up, i.e. it started and waits for input.
  [ $ende -eq 124 ] || { cat "$heim/$p.log"; fehler "$p endete sofort (Exitcode $ende)"; }
  echo "$p: läuft"
done

schritt "Fertig"
echo "$deb ist in Ordnung."
