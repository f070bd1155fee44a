# Helpers that turn a folder into a target, so adding a source file needs no CMake edit.

# NUXA_SKIP: a regular expression of source paths to leave out (for a developer's build while a
# folder is half-written; empty in every real build).
set(NUXA_SKIP "" CACHE STRING "Regex of source paths to leave out of the libraries")

function(nuxa_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NUXA_SKIP)
    list(FILTER sources EXCLUDE REGEX "${NUXA_SKIP}")
  endif()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

function(nuxa_app name source)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${source})
    return()
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

function(nuxa_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NUXA_SKIP)
    list(FILTER sources EXCLUDE REGEX "${NUXA_SKIP}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/cmake/test_environment.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  # Test bodies only drive the libraries, which keep their optimisation; optimising the tests
  # themselves doubles their build time and buys nothing.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
  target_compile_definitions(${name} PRIVATE
    NUXA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NUXA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)
endfunction()

# A test target that starts programs of the build folder builds them first, so building only
# the tests never leaves a stale or missing program for them to run.
function(nuxa_tests_run tests)
  if(NOT TARGET ${tests})
    return()
  endif()
  foreach(program ${ARGN})
    if(TARGET ${program})
      add_dependencies(${tests} ${program})
    endif()
  endforeach()
endfunction()

# One executable per bench/*.cpp.
function(nuxa_benches dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    add_executable(bench_${stem} ${source})
    set_target_properties(bench_${stem} PROPERTIES OUTPUT_NAME ${stem} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(bench_${stem} PRIVATE ${ARGN} benchmark::benchmark)
  endforeach()
endfunction()
