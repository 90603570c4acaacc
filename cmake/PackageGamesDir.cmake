# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on its staging tree before the .deb is made: Debian keeps games'
# programs in /usr/games (lintian's error package-section-games-but-contains-no-game), while the plain
# installed tree keeps bin/ so that `cmake --install --prefix DIR` gives DIR/bin/ricochet. The program finds
# ../share/ricochet/assets from either.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${staged}/bin/ricochet")
  message(FATAL_ERROR "no ${staged}/bin/ricochet to move to games/")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/ricochet" "${staged}/games/ricochet")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
