// One function per command of the arcade binary; each returns the process exit status.
#pragma once
#include <filesystem>
#include <string>

#include "app/options.h"

namespace arcade {

int run_play(const options& common, const play_options& play);
int run_sim(const options& common, const sim_options& sim);
int run_shot(const options& common, const shot_options& shot);
int run_save_dump(const options& common, const std::filesystem::path& file);
int run_save_check(const options& common, const std::filesystem::path& file);
int run_workbook_check(const options& common, const std::filesystem::path& file);

// The panels `shot --open` takes, by the names of their scene objects.
std::string panel_names();
bool is_panel_name(const std::string& name);

}  // namespace arcade
