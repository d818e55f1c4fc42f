# The loopback map server of the tests is cpp-httplib; the game's map download runs against it.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${target} PRIVATE PkgConfig::HTTPLIB vantorel_game_map)
