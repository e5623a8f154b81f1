# The build-time generators. A build may run those of another build folder instead of making its own
# (the sanitized build takes the Release build's): they write the same files, an instrumented one
# only runs slower.
set(ARCADE_TOOLS_DIR "" CACHE PATH "build folder whose make_workbook and make_audio to run; empty: build them here")

# Sets ${name}_command to the generator to run and ${name}_file to its path, and adds its target when
# it is built here.
function(arcade_tool name source)
  if(ARCADE_TOOLS_DIR)
    if(NOT EXISTS ${ARCADE_TOOLS_DIR}/${name})
      message(FATAL_ERROR "ARCADE_TOOLS_DIR=${ARCADE_TOOLS_DIR} has no ${name}: build that folder first")
    endif()
    set(${name}_command ${ARCADE_TOOLS_DIR}/${name} PARENT_SCOPE)
    set(${name}_file ${ARCADE_TOOLS_DIR}/${name} PARENT_SCOPE)
  else()
    add_executable(${name} ${PROJECT_SOURCE_DIR}/${source})
    set(${name}_command ${name} PARENT_SCOPE)  # a target name: run as its file, built first
    set(${name}_file $<TARGET_FILE:${name}> PARENT_SCOPE)
  endif()
endfunction()
