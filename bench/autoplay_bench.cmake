target_link_libraries(${name} PRIVATE vantorel_app)
