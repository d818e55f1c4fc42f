# The replies are read back with pugixml, as the game reads them.
target_link_libraries(${target} PRIVATE pugixml::pugixml vantorel_engine)
