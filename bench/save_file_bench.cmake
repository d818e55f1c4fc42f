target_link_libraries(${name} PRIVATE vantorel_game_save)
