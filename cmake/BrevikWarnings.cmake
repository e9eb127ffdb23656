# Warnings for our own code; third-party headers are included as system headers. Shadowed locals
# are named differently by the two compilers the build meets (GCC for the program, clang for the
# fuzz target).
add_library(brevik_warnings INTERFACE)
target_compile_options(brevik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
