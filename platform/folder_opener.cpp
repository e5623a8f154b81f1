// Folders to the desktop's file manager.
#include "platform/folder_opener.h"

#include <system_error>

#include "platform/xdg_open.h"

namespace engine {

bool open_folder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // The error_code form reports failure as false instead of throwing, so a folder that cannot be
    // examined is refused like a missing one.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "no such folder: " + folder.string();
        return false;
    }
    return start_xdg_open(folder.string(), error);
}

}  // namespace engine
