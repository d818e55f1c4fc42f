# The screenshot test runs the program itself, and reads its PNGs with stb_image.
target_link_libraries(${target} PRIVATE vantorel_app)
add_dependencies(${target} vantorel)
