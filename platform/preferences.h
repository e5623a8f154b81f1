// The persistent integer preference store: text keys to integers, kept in one JSON file in the
// data folder and rewritten atomically on every change.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class preference_store {
public:
    // Reads the file; a missing file is an empty store, a damaged one gives defaults with a warning.
    // Temporaries of earlier saves of the file that never finished are removed.
    void open(const std::filesystem::path& file);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    int get(const std::string& key, int fallback = 0) const;
    void set(const std::string& key, int value);
    void remove(const std::string& key);
    void clear();

private:
    void save() const;
    std::filesystem::path file_;
    std::map<std::string, int> values_;
};

preference_store& preferences();

}  // namespace engine
