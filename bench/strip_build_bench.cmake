# The strip builders and the map reader that holds the world model they lay.
target_link_libraries(${name} PRIVATE vantorel_game_geometry vantorel_game_map)
