cmake_minimum_required(VERSION 3.25)
# Checks the includes of one folder against the layers it may use.
#   cmake -DORDNER=<folder> -DERLAUBT=base,core -DSTEMPEL=<file> -P Schichtpruefung.cmake
# A project include ("folder/X.h") of a folder not in ERLAUBT, or a window
# header (F_*.h) in a logic unit (U_*), fails the build with the line named.
# Only the folder's own files are read, not what they include.
string(REPLACE "," ";" ERLAUBT "${ERLAUBT}")
file(GLOB dateien "${ORDNER}/*.h" "${ORDNER}/*.cpp")
set(fehler "")
foreach(datei IN LISTS dateien)
  get_filename_component(name "${datei}" NAME)
  file(STRINGS "${datei}" zeilen REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/[^\"]+\"")
  foreach(zeile IN LISTS zeilen)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/([^\"]+)\".*" "\\1;\\2" teile "${zeile}")
    list(GET teile 0 ordner)
    list(GET teile 1 kopf)
    if(NOT ordner IN_LIST ERLAUBT)
      string(APPEND fehler "${datei}: ${ordner}/${kopf} liegt in einer höheren oder fremden Schicht\n")
    elseif(name MATCHES "^U_" AND kopf MATCHES "^F_")
      string(APPEND fehler "${datei}: Logikeinheit bindet das Fenster ${ordner}/${kopf} ein\n")
    endif()
  endforeach()
endforeach()
if(fehler)
  message(FATAL_ERROR "Schichtregel verletzt (base <- core <- payments/lists/exchange/sync/config <- shell <- Programme):\n${fehler}")
endif()
file(WRITE "${STEMPEL}" "ok\n")
