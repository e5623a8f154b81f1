# Libraries by layer. Sources are globbed per folder so a new file needs no edit here.
function(arcade_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# platform/: the engine stand-in without SDL (headless backend, formats, scene tree).
arcade_sources(platform_sources platform)
list(FILTER platform_sources EXCLUDE REGEX "/platform/sdl/")
add_library(arcade_platform STATIC ${platform_sources})
target_include_directories(arcade_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(arcade_platform PUBLIC nlohmann_json::nlohmann_json Threads::Threads
  PRIVATE EXPAT::EXPAT PkgConfig::LIBZIP PkgConfig::LIBDEFLATE)

if(ARCADE_FUZZ)
  # What reading a save file touches: the save format and the records with code of their own. Not
  # the whole game: clang 14 fails on its routines under fuzzer and UB sanitizing together.
  add_library(arcade_save_records STATIC services/存档格式.cpp services/方法.cpp data/设备类.cpp data/设备词条.cpp
    data/数值.cpp)
  target_link_libraries(arcade_save_records PUBLIC arcade_platform)
  # The command-line save paths (save check, save dump) and what they read files with.
  add_library(arcade_save_commands STATIC app/save_commands.cpp services/存档管理.cpp services/基础存档数据.cpp
    data/游戏存档数据.cpp data/游戏存档数据_空记录.cpp framework/基础组件.cpp framework/行为管理.cpp services/方法_调度.cpp)
  # clang 14 fails on the scheduler's routines under UB sanitizing (a compiler fault): that one file goes without.
  set_source_files_properties(framework/行为管理.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=undefined)
  target_link_libraries(arcade_save_commands PUBLIC arcade_save_records)
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src IN LISTS fuzz_sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE arcade_save_records arcade_platform)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
  target_link_libraries(fuzz_save_commands PRIVATE arcade_save_commands)
  target_sources(fuzz_replay PRIVATE app/replay_file.cpp)
  return()
endif()

# platform/sdl/: window and offscreen backends, only for the binary.
arcade_sources(sdl_sources platform/sdl)
if(sdl_sources)
  add_library(arcade_platform_sdl STATIC ${sdl_sources})
  target_link_libraries(arcade_platform_sdl PUBLIC arcade_platform SDL2::SDL2 SDL2_image::SDL2_image
    SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer PkgConfig::FONTCONFIG PkgConfig::ALSA)
endif()

# The game, one library per layer, each linking only the layer below it (and through it the rest):
# platform → framework → services → data → simulation → ads → panels → app. A call that runs back up
# the order is left unresolved at link time; tests/layers reads the includes for the rest.
function(arcade_layer library folder below)
  arcade_sources(sources ${folder})
  add_library(${library} STATIC ${sources})
  target_link_libraries(${library} PUBLIC ${below})
endfunction()
arcade_layer(arcade_framework framework arcade_platform)
arcade_layer(arcade_services services arcade_framework)
arcade_layer(arcade_data data arcade_services)
arcade_layer(arcade_simulation simulation arcade_data)
arcade_layer(arcade_ads ads arcade_simulation)
arcade_layer(arcade_panels panels arcade_ads)

# app/: the commands, the top layer; main.cpp alone makes the binary.
arcade_sources(app_sources app)
list(FILTER app_sources EXCLUDE REGEX "/app/main\\.cpp$")
add_library(arcade_app STATIC ${app_sources})
target_link_libraries(arcade_app PUBLIC arcade_panels CLI11::CLI11 $<TARGET_NAME_IF_EXISTS:arcade_platform_sdl>)
add_executable(arcade app/main.cpp)
target_link_libraries(arcade PRIVATE arcade_app)
set_target_properties(arcade PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

include(cmake/assets.cmake)
include(cmake/audio.cmake)
include(cmake/tests.cmake)
