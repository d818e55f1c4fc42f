# The offline region is read with libosmium through the platform's adapter.
target_link_libraries(${name} PRIVATE vantorel_platform_osm_region vantorel_game_map)
target_compile_definitions(${name} PRIVATE VANTOREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
