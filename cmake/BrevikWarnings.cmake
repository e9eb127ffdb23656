# Warnings for our own code; third-party headers are included as system headers.
add_library(brevik_warnings INTERFACE)
target_compile_options(brevik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
