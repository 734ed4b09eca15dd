# tarnwick_add_library(<name> [RECURSE] [DEPS <libs>...])
# A static library of every .cpp in the calling folder (and its subfolders with RECURSE).
# New files join the build without editing this list, so each layer's folder is its own.
function(tarnwick_add_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;EXCLUDE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # A layer whose first source has not been written yet still links.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tarnwick_add_test(<name> [DEPS <libs>...])
# One GoogleTest executable of every .cpp in the calling folder, registered with CTest.
function(tarnwick_add_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # The leak-check suppressions must be in each program itself (a static library's copy would
  # never be linked, since nothing refers to it).
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/lsan_suppressions.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tarnwick_test_support GTest::gmock GTest::gtest_main)
  add_dependencies(${name} tarnwick_data)
  # Qt tests choose the offscreen platform themselves (and scripts/test.sh exports it), so the
  # source folder is the only variable the tests need from here.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TARNWICK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
