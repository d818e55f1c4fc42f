# Warning and sanitizer flags shared by every target of the project.
add_library(vantorel_flags INTERFACE)
target_compile_options(vantorel_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -ffp-contract=off)
if(VANTOREL_WERROR)
  target_compile_options(vantorel_flags INTERFACE -Werror)
endif()
if(VANTOREL_FUZZ)
  # Every library is instrumented for libFuzzer; only the fuzz programs link its main.
  target_compile_options(vantorel_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(vantorel_flags INTERFACE -fsanitize=address,undefined)
elseif(VANTOREL_SANITIZE)
  target_compile_options(vantorel_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vantorel_flags INTERFACE -fsanitize=address,undefined)
endif()

# Makes a library NAME of every .cpp under DIR (recursively), linked to the libraries that follow.
# A layer with no sources yet is an interface library, so the layers above can link it already.
function(vantorel_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC vantorel_flags ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
