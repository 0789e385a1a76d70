# Installation into the usual places and a Debian package (cpack -G DEB).
include(GNUInstallDirs)

# The program in games/ (see CMakeLists.txt), its manual page in section 6,
# the games', and beside the licence terms the release history, whose latest
# entry is this version. Debian keeps documentation compressed, without the
# name and time gzip would put in.
install(TARGETS veldmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
file(STRINGS ${packaging}/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^veldmoor \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: its latest entry, \"${latest}\", is not of version ${PROJECT_VERSION}")
endif()
configure_file(${packaging}/veldmoor.6.in ${CMAKE_BINARY_DIR}/packaging/veldmoor.6 @ONLY)
configure_file(${packaging}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog COPYONLY)
foreach(page veldmoor.6 changelog)
    execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/veldmoor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What desktops and software centres read: the applications-menu entry, the
# AppStream metainfo and the icon (drawn by tools/draw-game-art.cpp at the
# sizes desktops ask for), installed alone with --component desktop.
set(icons ${CMAKE_SOURCE_DIR}/resources/icons)
install(FILES ${icons}/veldmoor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT desktop)
foreach(size 48 64 128 256)
    install(FILES ${icons}/veldmoor-${size}.png RENAME veldmoor.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT desktop)
endforeach()
install(FILES ${icons}/veldmoor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES ${icons}/example.veldmoor.Veldmoor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldmoor)
set(CPACK_PACKAGE_VENDOR "Veldmoor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client of the browser game Veldmoor")
# Its lines as the control file has them, each under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Veldmoor runs the online game of the same name in windows of its own.
It shows the login page of the partner platform it was built for in a shaped
launcher window and, once the page hands over, plays the game page in a
frameless game window with its own title bar, window sizes and tray icon:
F5 reloads the game, F9 hides it to the tray and brings it back.

The pages run in Qt WebEngine; their Flash content plays in Ruffle, which the
package carries.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://veldmoor.example/")
set(CPACK_PACKAGE_CONTACT "Veldmoor client team <client@veldmoor.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package carries no debugging symbols.
set(CPACK_STRIP_FILES ON)
# Library dependencies come from the binary itself; named here are what it
# loads at run time: fonts for the Chinese captions and Qt's translations of
# its own texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
# The desktop opener behind the quick links that open in the default browser,
# and Qt's Wayland platform for Wayland sessions without XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
include(CPack)
