# The map server on 127.0.0.1 is the tests' cpp-httplib one; the clients are the game's own.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${name} PRIVATE PkgConfig::HTTPLIB ZLIB::ZLIB vantorel_platform_curl vantorel_platform_osm_region vantorel_game_map)
target_compile_definitions(${name} PRIVATE VANTOREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
