# Debian packages (cpack -G DEB in a build folder, or scripts/package.sh): nuxa-star (the game,
# its art and fonts are compiled into it, a desktop entry for desktops and phones, an icon) and
# nuxa-backend (the server, its systemd unit and its one settings file).
include(GNUInstallDirs)
install(TARGETS nuxa-star RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(FILES packaging/nuxa-star.desktop DESTINATION share/applications COMPONENT game)
install(FILES packaging/nuxa-star.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT game)
install(TARGETS nuxa-backend nuxa-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT backend)
install(FILES packaging/nuxa-backend.service DESTINATION lib/systemd/system COMPONENT backend)
install(FILES packaging/backend.conf DESTINATION /etc/nuxa-backend PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
        COMPONENT backend)
install(FILES assets/title-data.json DESTINATION share/nuxa-backend COMPONENT backend)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
else()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game backend)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Nuxa Star developers <dev@nuxa-star.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME nuxa-star)
set(CPACK_DEBIAN_GAME_DESCRIPTION "arcade game: a star climbs through space in a zig-zag\n Tap or swipe to flip the star left or right, dodge the falling traps and\n collect friendly stars. Endless and mission modes; runs on desktops and\n Linux phones.")
set(CPACK_DEBIAN_BACKEND_PACKAGE_NAME nuxa-backend)
set(CPACK_DEBIAN_BACKEND_PACKAGE_SECTION net)
set(CPACK_DEBIAN_BACKEND_DESCRIPTION "game backend server for Nuxa Star\n The Client API over HTTP(S) on SQLite, or PostgreSQL for several servers,\n run by systemd as a sandboxed service. Settings: /etc/nuxa-backend/backend.conf.")
# The libraries' packages, found from the linked libraries (works for arm64 too when its
# libraries are installed beside the native ones).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_BACKEND_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/conffiles ${CMAKE_SOURCE_DIR}/packaging/postinst
    ${CMAKE_SOURCE_DIR}/packaging/prerm ${CMAKE_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_BACKEND_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
