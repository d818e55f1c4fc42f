# PROJ serves as the independent reference for the Mercator projection.
find_package(PROJ REQUIRED CONFIG)
target_link_libraries(${target} PRIVATE PROJ::proj)
