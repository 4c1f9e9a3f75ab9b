# Warnings are errors for our own code; sanitizers are one switch for every target.
add_library(skyroll_options INTERFACE)
target_compile_options(skyroll_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
  # g++ 12 reports std::string concatenation as overlapping memcpy at -O2 (GCC bug 105329).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
target_compile_definitions(skyroll_options INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
if(SKYROLL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SKYROLL_FUZZ needs clang (the fuzz preset sets clang++)")
  endif()
  # Coverage for libFuzzer in every library; the fuzz targets link the fuzzer itself.
  target_compile_options(skyroll_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(skyroll_options INTERFACE -fsanitize=address,undefined)
endif()
if(SKYROLL_SANITIZE)
  target_compile_options(skyroll_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                         # Line tables are all a sanitizer report needs; full debug info made each
                         # test binary several hundred megabytes and the links slow.
                         -g1)
  target_link_options(skyroll_options INTERFACE -fsanitize=address,undefined)
endif()

# engine_module(<name> [DEPS <targets>...]): a static library engine_<name> from
# engine/<name>/*.cpp. Modules depend only on the modules they name.
function(engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(engine_${name} STATIC ${srcs})
  target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(engine_${name} PUBLIC skyroll_options ${ARG_DEPS})
endfunction()

# skyroll_test(<name> SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
function(skyroll_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock skyroll_options)
  target_compile_definitions(${name} PRIVATE SKYROLL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
