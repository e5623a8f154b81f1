// The data folder's lock with flock(2): released by the system when the holder exits or is killed.
#include "platform/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/log.h"

namespace engine {

std::optional<folder_lock> folder_lock::take(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path path = folder / file_name;
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after the game has gone. O_NOFOLLOW makes the open fail when the lock file's name is a
    // symbolic link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        log_warning("cannot make the lock file " + path.string() + " (" + std::strerror(errno) +
                    "): another game on this folder would not be noticed");
        // An object without a lock, not an empty result: the caller may go on, and held() tells
        // the difference.
        return folder_lock(-1);
    }
    // LOCK_NB answers at once instead of waiting for the other game; a call interrupted by a
    // signal is repeated.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Kept before close, which may change errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "another game is running on the data folder " + folder.string() +
                    "; close it first (two games on one save would lose one's progress)";
            return std::nullopt;
        }
        log_warning("cannot lock " + path.string() + " (" + std::strerror(why) +
                    "): another game on this folder would not be noticed");
        return folder_lock(-1);
    }
    return folder_lock(fd);
}

// The source is left with -1, so one object alone closes the descriptor.
folder_lock::folder_lock(folder_lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

folder_lock& folder_lock::operator=(folder_lock&& other) noexcept {
    // Without this test, moving an object onto itself would close its own lock.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

folder_lock::~folder_lock() {
    // Closing releases the lock; the file itself stays in the folder.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
