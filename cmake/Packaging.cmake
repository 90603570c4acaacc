# The installed tree and the Debian package.
#   cmake --install build/default --prefix DIR --strip   DIR/bin/ricochet, which finds DIR/share/ricochet/assets
#                                                        from wherever it is started
#   cpack --config build/default/CPackConfig.cmake -G DEB -B DIR
#                                                        DIR/ricochet_<version>_amd64.deb (stripped; the
#                                                        program in /usr/games, the data in /usr/share/ricochet)
# Besides the program and its data: the desktop entry, the icons, the AppStream metainfo and the manual page
# of dist/linux/, and the copyright and changelog Debian asks of every package.
include(GNUInstallDirs)

set(RICOCHET_APP_ID com.ricochet.game)
set(RICOCHET_DIST ${CMAKE_SOURCE_DIR}/dist/linux)
set(RICOCHET_PACKAGE_MAINTAINER "The Ricochet developers <ricochet@example.org>" CACHE STRING
    "The Debian package's Maintainer field")

install(TARGETS ricochet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ricochet/assets)
install(FILES ${RICOCHET_DIST}/${RICOCHET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RICOCHET_DIST}/${RICOCHET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RICOCHET_DIST}/icons/${RICOCHET_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The PNG sizes are rendered from the SVG by scripts/make-icons and committed.
install(DIRECTORY ${RICOCHET_DIST}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page and the changelog go compressed (gzip -n: no name or time stamp, so the package is the same
# from the same sources). Done at configure time, so every build folder has them whichever target it builds;
# an edit of either re-runs the configure step.
find_program(RICOCHET_GZIP gzip REQUIRED)
set(RICOCHET_DOC_OUT ${CMAKE_BINARY_DIR}/dist)
configure_file(${RICOCHET_DIST}/ricochet.6.in ${RICOCHET_DOC_OUT}/ricochet.6 @ONLY)
configure_file(${RICOCHET_DIST}/changelog ${RICOCHET_DOC_OUT}/changelog COPYONLY)
foreach(doc ricochet.6 changelog)
  execute_process(COMMAND ${RICOCHET_GZIP} -9 -n -c ${RICOCHET_DOC_OUT}/${doc}
                  OUTPUT_FILE ${RICOCHET_DOC_OUT}/${doc}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${RICOCHET_DOC_OUT}/ricochet.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${RICOCHET_DIST}/copyright ${RICOCHET_DOC_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ricochet)

# --- cpack -G DEB ---
set(CPACK_PACKAGE_NAME ricochet)
set(CPACK_PACKAGE_VENDOR "The Ricochet developers")
set(CPACK_PACKAGE_CONTACT "${RICOCHET_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: bounce laser shots to hit every stickman")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Hold the mouse button on the shoot area to aim the laser gun, release it"
    "to fire, and hit every stickman with the shots the level gives you. Shots"
    "bounce off walls, set off barrels and bombs, crack planks, cut power, move"
    "rods and pass portals. Thirty-eight levels, unlocked one after another.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped: 132 MB of debug information in the RelWithDebInfo program, 3.6 MB without.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageGamesDir.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages from the program's own links (dpkg-shlibdeps), and the font it looks up through
# fontconfig at run time (a Chinese-covering sans-serif, which no library depends on).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)

include(CPack)
