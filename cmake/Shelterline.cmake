# shelterline_library(<name> [DEPS targets...])
# One static library per folder, from every .cpp in it; headers are included as "engine/<folder>/X.h".
function(shelterline_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # The sanitizer build's libraries share one precompiled header of the standard and JSON headers,
  # which were half the compile time of a small file there. Not in optimised builds: GCC 12 reports
  # its false -Warray-bounds on std::string through a precompiled header at -O3.
  if(SHELTERLINE_SANITIZE)
    if(name STREQUAL "engine_core")
      target_precompile_headers(${name} PRIVATE
        <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <limits> <map> <memory>
        <optional> <span> <string> <string_view> <unordered_map> <vector> <fmt/format.h>
        <nlohmann/json.hpp>)
    else()
      target_precompile_headers(${name} REUSE_FROM engine_core)
    endif()
  endif()
endfunction()

# shelterline_test(<name> SOURCES ... LIBS ...)
function(shelterline_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} shelterline_test_support shelterline_test_options GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM shelterline_test_pch)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
