# Where `cmake --install` puts the game (cmake/InstallRules.cmake installs it there).
include(GNUInstallDirs)

set(SW_APP_ID org.starwright.Starwright)
set(SW_DIST ${PROJECT_SOURCE_DIR}/dist/linux)
# Where the installed executable finds its assets, relative to itself: no environment needed.
set(SW_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/starwright)
file(RELATIVE_PATH SW_ASSETS_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${SW_INSTALL_ASSETS_DIR})

