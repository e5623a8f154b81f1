// Atomic file replacement with POSIX calls (fsync on the file and on its folder).
#include "platform/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// mkstemp replaces these six characters with letters and digits.
constexpr std::string_view unique_part = ".XXXXXX";

// "." + target + "." + six letters or digits: the target's name, or nothing when it is not a temporary.
std::optional<std::string_view> target_of_temporary(std::string_view name) {
    // ".save.json.a1B2c3" gives "save.json": one leading dot and seven trailing characters are
    // removed, and at least one must remain between them.
    if (name.size() <= 1 + unique_part.size() || name.front() != '.') return std::nullopt;
    const std::string_view tail = name.substr(name.size() - unique_part.size());
    if (tail.front() != '.') return std::nullopt;
    // The cast is needed because isalnum is undefined for negative char values.
    for (const char c : tail.substr(1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    return name.substr(1, name.size() - 1 - unique_part.size());
}

// Reads errno, so it must be called right after the failing call, before another one can overwrite
// it.
std::string describe(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may accept only part of the bytes; the loop drops that part and continues with the
        // rest. An interruption by a signal is simply retried.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// error must be empty on entry, since any text in it prevents the rename below.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    std::string name = target.filename().string();
    name.insert(0, 1, '.');
    name.append(unique_part);
    // The temporary file sits in the target's own folder because rename is atomic only within one
    // file system. mkstemp writes the final name back into this string and creates the file
    // readable and writable by its owner only.
    std::string temp = (folder / name).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = describe("cannot create a temporary file in", folder);
        return false;
    }
    // The contents must reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file.
    const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
    if (!written) error = describe("cannot write", temp);
    // Still closes after a failed write, but then keeps the earlier message.
    if (::close(fd) != 0 && written) error = describe("cannot close", temp);
    if (!error.empty() || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (error.empty()) error = describe("cannot replace", target);
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. Its result is not reported,
    // because the target has already been replaced.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::vector<std::string> remove_unfinished_writes(const std::filesystem::path& folder,
                                                  const std::function<bool(std::string_view target)>& wanted) {
    std::vector<std::string> removed;
    std::error_code ec;
    std::filesystem::directory_iterator entry(folder, ec);
    // A folder that is missing or cannot be opened sets ec at once, and the result is empty.
    for (const std::filesystem::directory_iterator end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        const auto target = target_of_temporary(name);
        std::error_code kind;
        // wanted receives the target's name, not the temporary's. Links are tested separately
        // because is_regular_file follows them.
        if (!target || target->empty() || !wanted(*target) || entry->is_symlink(kind) || !entry->is_regular_file(kind))
            continue;
        std::error_code gone;
        if (std::filesystem::remove(entry->path(), gone)) removed.push_back(name);
    }
    return removed;
}

}  // namespace engine
