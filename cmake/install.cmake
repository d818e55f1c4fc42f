# `cmake --install build/release [--prefix DIR]`: the program in bin/, its assets in
# share/vantorel/, and a desktop entry and icon where Linux desktops look for them.
install(TARGETS vantorel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantorel)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/vantorel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/vantorel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
