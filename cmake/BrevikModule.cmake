# brevik_module(NAME DIR [DEPS ...]): one static library per subsystem folder, made of every
# .cpp below DIR (new files are picked up without editing CMake). Includes are written from the
# project root: #include "foundation/text.h". PRIVATE_DEPS are linked but not passed on, so the
# floors above cannot reach them through this one.
function(brevik_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} brevik_warnings)
endfunction()

# brevik_unoptimised_tests(TARGET): a test program's own code is compiled without optimisation. It
# is small and runs once, while optimising it takes about a quarter of a test file's compile time;
# the code under test keeps the build's optimisation.
function(brevik_unoptimised_tests target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# brevik_tests(NAME DIR DEPS ...): one test program of every .cpp in tests/DIR, each test
# registered with CTest and labelled with its program's name. gtest_discover_tests keeps only the
# first entry of an ENVIRONMENT list, so the one variable is set there and the samples folder is
# compiled into the test support.
function(brevik_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} brevik_test_support GTest::gtest GTest::gmock GTest::gtest_main brevik_warnings)
  add_dependencies(${name} brevik_resource_folder)
  brevik_unoptimised_tests(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name}
    DISCOVERY_TIMEOUT 60)
endfunction()
