// Versions and device facts from uname, the host name and the DMI tables; stack traces from glibc.
#include "platform/system_info.h"

#include <execinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace engine {
namespace {

// Answers questions about the machine and the process straight from the system on each call,
// keeping nothing between calls. The name and description functions share this uname wrapper,
// whose zeroed result turns a failed call into empty strings.
utsname system_name() {
    utsname u{};
    if (uname(&u) != 0) return utsname{};
    return u;
}

}  // namespace

std::string application_version() { return "1.0.0"; }

std::string engine_version() { return "1.0.0"; }

std::string platform_name() { return system_name().sysname; }

std::string device_model() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    // If the file can't be opened, the read fails and the model stays empty.
    std::getline(in, model);
    return model;
}

std::string device_name() {
    std::array<char, 256> name{};
    // One byte is held back so that the zeroed array still ends the name.
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

std::string os_description() {
    const utsname u = system_name();
    return std::string(u.sysname) + " " + u.release + " " + u.version;
}

bool is_mobile_platform() { return false; }

void vibrate() {}

std::string current_stack_trace() {
    std::array<void*, 64> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    // glibc returns one block for the whole list, so freeing the outer pointer is enough.
    const std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count), &std::free);
    std::string trace;
    for (int i = 1; symbols && i < count; ++i) trace += std::string(symbols.get()[i]) + "\n";
    return trace;
}

}  // namespace engine
