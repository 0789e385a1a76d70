# Installation into the usual places and a Debian package (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS veldmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
