# The sound effects and music: synthesized at build time into ${build}/assets/音效 and 配乐.
arcade_tool(make_audio tools/audio/make_audio.c)
if(TARGET make_audio)
  target_link_libraries(make_audio PRIVATE m)
endif()

set(audio_files)
foreach(name 按钮点击 按钮关闭后退 获得金币 街机音效1 街机音效2 街机音效3 街机音效4 街机音效5 街机音效6
             街机音效7 街机音效8 街机音效9 街机音效10 街机音效11 主机游戏1 主机游戏2 主机游戏3
             vr游戏1 vr游戏2 vr游戏3)
  list(APPEND audio_files ${asset_build_dir}/音效/${name}.wav)
endforeach()
foreach(name 街机厅1 街机厅2 街机厅3 vr厅1 主机厅1)
  list(APPEND audio_files ${asset_build_dir}/配乐/${name}.wav)
endforeach()

add_custom_command(OUTPUT ${audio_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${asset_build_dir}
  COMMAND ${make_audio_command} ${asset_build_dir}
  DEPENDS ${make_audio_command}
  COMMENT "Synthesizing the sound effects and music"
  VERBATIM)
add_custom_target(arcade_audio ALL DEPENDS ${audio_files})
add_dependencies(arcade arcade_audio)
