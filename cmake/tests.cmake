# One GoogleTest binary per source folder (tests/<folder>/*.cpp), one benchmark binary per bench/*.cpp.
enable_testing()
include(GoogleTest)
# What the test run needs (the test binaries and the game they start) and the benchmarks, by name.
add_custom_target(arcade_tests)
add_custom_target(arcade_benchmarks)

file(GLOB test_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/*)
foreach(dir IN LISTS test_dirs)
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(layer ${dir} NAME)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    continue()
  endif()
  # tests/sdl drives the SDL backends and needs their library.
  if(layer STREQUAL "sdl" AND NOT TARGET arcade_platform_sdl)
    continue()
  endif()
  add_executable(test_${layer} ${sources})
  target_include_directories(test_${layer} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The platform's tests link the platform alone; the others reach up to whole scenes (the UI manager's
  # templates come through the services, the window tests play the game), so they link every layer.
  # tests/layers only reads the sources; tests/app and tests/sdl also call the commands' own code (the
  # window's recorder).
  if(layer STREQUAL "sdl" OR layer STREQUAL "app")
    set(tested arcade_app)
  elseif(layer STREQUAL "layers")
    set(tested)
  elseif(layer STREQUAL "platform")
    set(tested arcade_platform)
  else()
    set(tested arcade_panels)
  endif()
  target_link_libraries(test_${layer} PRIVATE ${tested} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${layer} PRIVATE
    ARCADE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ARCADE_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ARCADE_MAKE_WORKBOOK="${make_workbook_file}")
  add_dependencies(test_${layer} arcade)
  add_dependencies(arcade_tests test_${layer})
  # Tests are named by their cases alone (see support/case_name.h), not by a dump of each case.
  gtest_discover_tests(test_${layer} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "ARCADE_ASSETS=${PROJECT_BINARY_DIR}/assets")
endforeach()

# What several benchmarks measure (the busy arcade) is built once.
file(GLOB bench_support_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/support/*.cpp)
add_library(bench_support STATIC ${bench_support_sources})
target_link_libraries(bench_support PUBLIC arcade_panels)
target_compile_definitions(bench_support PRIVATE ARCADE_BINARY_DIR="${PROJECT_BINARY_DIR}")

file(GLOB bench_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
foreach(src IN LISTS bench_sources)
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE bench_support benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE ARCADE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ARCADE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_dependencies(arcade_benchmarks ${name})
endforeach()
# The renderer benchmark draws with the window's renderer; the window benchmark plays in the window.
target_link_libraries(bench_render PRIVATE arcade_platform_sdl)
target_link_libraries(bench_window_play PRIVATE arcade_platform_sdl)
