# `cmake --install build --prefix P`: the game, its assets and what a Linux desktop needs to list it.
install(TARGETS starwright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${SW_INSTALL_ASSETS_DIR})
install(FILES ${SW_DIST}/${SW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SW_DIST}/${SW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${SW_DIST}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${SW_DIST}/starwright.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
