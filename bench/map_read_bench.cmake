# libosmium's XML reader is the reference: header-only, on expat, zlib, bzip2 and threads.
find_package(Threads REQUIRED)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(pugixml REQUIRED)
target_link_libraries(${name} PRIVATE vantorel_game_map pugixml::pugixml EXPAT::EXPAT ZLIB::ZLIB BZip2::BZip2 Threads::Threads)
