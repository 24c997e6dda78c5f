# The layers of the member program and the rule that keeps them apart:
#
#   base  <-  core  <-  payments, lists, exchange, sync, config  <-  shell  <-  programs
#
# Each layer is its own library (logic and windows apart) and links only the
# layers below it. ola_schichtpruefung() adds a build step to a library that
# reads the includes of its folders: an include of a higher layer, or of a
# window header in a logic unit, fails the build.

set(OLA_SCHICHT_BASE base)
set(OLA_SCHICHT_CORE base core)
set(OLA_SCHICHT_FACH base core payments lists exchange sync config)
set(OLA_SCHICHT_SHELL ${OLA_SCHICHT_FACH} shell)

# ola_schichtpruefung(TARGET ziel ORDNER a b ... ERLAUBT x y ...)
function(ola_schichtpruefung)
  cmake_parse_arguments(P "" "TARGET" "ORDNER;ERLAUBT" ${ARGN})
  set(stempel_liste "")
  foreach(ordner IN LISTS P_ORDNER)
    set(pfad ${CMAKE_SOURCE_DIR}/${ordner})
    file(GLOB quellen CONFIGURE_DEPENDS ${pfad}/*.h ${pfad}/*.cpp)
    set(stempel ${CMAKE_BINARY_DIR}/schichten/${P_TARGET}_${ordner}.ok)
    string(REPLACE ";" "," erlaubt "${P_ERLAUBT}")
    add_custom_command(
      OUTPUT ${stempel}
      COMMAND ${CMAKE_COMMAND} -DORDNER=${pfad} "-DERLAUBT=${erlaubt}" -DSTEMPEL=${stempel}
              -P ${CMAKE_SOURCE_DIR}/cmake/Schichtpruefung.cmake
      DEPENDS ${quellen} ${CMAKE_SOURCE_DIR}/cmake/Schichtpruefung.cmake
      COMMENT "Schichtregel: ${ordner}"
      VERBATIM)
    list(APPEND stempel_liste ${stempel})
  endforeach()
  add_custom_target(${P_TARGET}_schichten DEPENDS ${stempel_liste})
  add_dependencies(${P_TARGET} ${P_TARGET}_schichten)
endfunction()
