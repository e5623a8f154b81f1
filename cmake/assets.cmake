# The asset folder beside the binary: every file under assets/ copied as it is, except the
# workbook's sheet sources, which become ${build}/assets/全表.xlsx through tools/workbook.
include(cmake/tools.cmake)
arcade_tool(make_workbook tools/workbook/make_workbook.c)
if(TARGET make_workbook)
  pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
  target_link_libraries(make_workbook PRIVATE PkgConfig::XLSXWRITER m)
endif()

set(asset_source_dir ${PROJECT_SOURCE_DIR}/assets)
set(asset_build_dir ${PROJECT_BINARY_DIR}/assets)

# Reading order of the game; the workbook's own sheet order follows it for people who open it.
set(workbook_sheets 辅助设施表 顾客表 活动表 游戏表 游戏主机升级 员工表 游戏厅排行榜)
set(workbook_sources)
foreach(sheet IN LISTS workbook_sheets)
  list(APPEND workbook_sources ${asset_source_dir}/workbook/${sheet}.tsv)
endforeach()
add_custom_command(OUTPUT ${asset_build_dir}/全表.xlsx
  COMMAND ${CMAKE_COMMAND} -E make_directory ${asset_build_dir}
  COMMAND ${make_workbook_command} ${asset_build_dir}/全表.xlsx ${workbook_sources}
  DEPENDS ${make_workbook_command} ${workbook_sources}
  COMMENT "Building 全表.xlsx from assets/workbook"
  VERBATIM)

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS RELATIVE ${asset_source_dir} ${asset_source_dir}/*)
set(copied_assets)
foreach(file IN LISTS asset_files)
  if(file MATCHES "^workbook/")
    continue()
  endif()
  add_custom_command(OUTPUT ${asset_build_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${asset_source_dir}/${file} ${asset_build_dir}/${file}
    DEPENDS ${asset_source_dir}/${file}
    VERBATIM)
  list(APPEND copied_assets ${asset_build_dir}/${file})
endforeach()

add_custom_target(arcade_assets ALL DEPENDS ${asset_build_dir}/全表.xlsx ${copied_assets})
add_dependencies(arcade arcade_assets)
