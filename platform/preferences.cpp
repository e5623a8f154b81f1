// Preferences on disk as a flat JSON object of integers.
#include "platform/preferences.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace engine {

// Integer settings live in an in-memory map that is mirrored to one JSON file. Reads touch only
// the map, while set, clear and a remove that hits rewrite the whole file. Calling open binds the
// path and replaces the map; before that, changes stay in memory because save returns early on an
// empty path.
preference_store& preferences() {
    static preference_store store;
    return store;
}

void preference_store::open(const std::filesystem::path& file) {
    file_ = file;
    values_.clear();
    const std::string name = file.filename().string();
    remove_unfinished_writes(file.parent_path(), [&](std::string_view target) { return target == name; });
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so
    // broken text and valid text such as [1] take the same branch.
    const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!parsed.is_object()) {
        log_warning("preferences file " + file.string() + " is damaged; using defaults");
        return;
    }
    for (auto& [key, value] : parsed.items()) {
        // The range is tested before narrowing: 3000000000 is refused with a warning instead of
        // wrapping to a negative int.
        if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
            value.get<long long>() <= std::numeric_limits<int>::max()) {
            values_[key] = value.get<int>();
        } else {
            log_warning("preference " + key + " in " + file.string() + " is not an integer; ignored");
        }
    }
}

int preference_store::get(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void preference_store::set(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void preference_store::remove(const std::string& key) {
    // Removing an absent key costs no disk write.
    if (values_.erase(key)) save();
}

void preference_store::clear() {
    values_.clear();
    save();
}

void preference_store::save() const {
    if (file_.empty()) return;
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, value] : values_) out[key] = value;
    std::string error;
    if (!write_file_atomically(file_, out.dump(2) + "\n", error)) log_error("cannot save preferences: " + error);
}

}  // namespace engine
