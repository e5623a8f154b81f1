// One game at a time in a data folder: two games on the same folder would each load the same save,
// and whichever wrote last would throw away what the other played.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class folder_lock {
public:
    // The lock on the folder's lock file (made when missing), held until the object goes; the system lets
    // go of it when the process ends however it ends, so a crash never leaves the folder locked. Nothing,
    // with the reason, when another process holds it. A folder where no lock file can be made (read-only,
    // missing) is not refused: the game's saves there fail and say so on their own.
    static std::optional<folder_lock> take(const std::filesystem::path& folder, std::string& error);

    folder_lock(folder_lock&& other) noexcept;
    folder_lock& operator=(folder_lock&& other) noexcept;
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;
    ~folder_lock();

    // Whether the lock is really held (false where no lock file could be made).
    bool held() const { return fd_ >= 0; }

    static constexpr const char* file_name = "arcade.lock";

private:
    explicit folder_lock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
