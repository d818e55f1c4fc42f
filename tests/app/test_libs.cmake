# The screenshot test runs the program itself, and reads its PNGs with stb_image; the online tests
# serve maps to it with cpp-httplib.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${target} PRIVATE vantorel_app PkgConfig::HTTPLIB)
add_dependencies(${target} vantorel)
