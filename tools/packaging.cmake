# Installation into the usual places and a Debian package (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS veldmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/veldmoor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/veldmoor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldmoor)
set(CPACK_PACKAGE_VENDOR "Veldmoor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client of the browser game Veldmoor")
set(CPACK_PACKAGE_CONTACT "Veldmoor client team <client@veldmoor.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies come from the binary itself; fonts for the Chinese captions and Qt's
# Chinese texts for the standard dialogs' buttons are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
# The desktop opener behind the quick links that open in the default browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
