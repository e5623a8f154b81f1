// What the platform tells about itself: versions, platform and device names, the operating system,
// the running process's call stack, and the device services a desktop lacks (vibration).
#pragma once
#include <string>

namespace engine {

std::string application_version();
std::string engine_version();
// The operating system's name ("Linux").
std::string platform_name();
// The maker's product name when the machine reports one, else empty.
std::string device_model();
// The host name.
std::string device_name();
// Name, release and build of the operating system.
std::string os_description();
bool is_mobile_platform();
// A desktop has no vibration motor: nothing happens.
void vibrate();
// One frame per line, innermost first, leaving out this function itself.
std::string current_stack_trace();

}  // namespace engine
