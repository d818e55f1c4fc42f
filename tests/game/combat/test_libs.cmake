# The solver is checked against GLPK's exact simplex.
target_link_libraries(${target} PRIVATE glpk)
