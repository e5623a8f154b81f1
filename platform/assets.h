// Read-only resources by path without extension from the asset folder: object templates, textures
// and sprites, audio clips, text files, fonts, animation controllers and materials. Each kind knows
// its file extensions and how to check and describe its file; drawing and playing come later.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour.h"
#include "platform/object_template.h"
#include "platform/ordered_map.h"
#include "platform/sprite.h"

namespace engine {

// A file that exists but is not a valid resource of the kind asked for.
struct asset_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A WAV file: its bytes and what its header says.
struct audio_clip {
    std::string path;
    std::string bytes;
    int channels = 0;
    int sample_rate = 0;
    int bits_per_sample = 0;
    float length = 0;  // seconds
};

struct text_asset {
    std::string path;
    std::string text;
};

// A TrueType or OpenType file (a collection counts).
struct font {
    std::string path;
    std::string bytes;
};

struct animation_state {
    std::vector<std::string> frames;  // sprite paths, played in order
    float frame_rate = 0;             // frames per second
    bool loop = true;
};

//   { "default": "待机", "states": { "待机": { "frames": ["人物/顾客1/待机1"], "frame_rate": 4 }, ... } }
struct animation_controller {
    std::string path;
    std::string default_state;  // the first state when the file names none
    ordered_map<std::string, animation_state> states;
    const animation_state* find(const std::string& name) const;
};

//   { "texture": "界面/按钮", "colour": "FFCC00" }
struct material {
    std::string path;
    std::string texture;
    colour tint;
};

// The extensions tried in order for a kind, and the decoding of the file found.
template <class T>
struct asset_kind;

template <>
struct asset_kind<object_template> {
    static constexpr std::string_view name = "object template";
    static std::vector<std::string_view> extensions() { return {".json"}; }
    static std::shared_ptr<const object_template> decode(const std::string& path, std::string bytes);
};
template <>
struct asset_kind<texture> {
    static constexpr std::string_view name = "texture";
    static std::vector<std::string_view> extensions() { return {".svg", ".png"}; }
    static std::shared_ptr<const texture> decode(const std::string& path, std::string bytes);
};
template <>
struct asset_kind<sprite> {
    static constexpr std::string_view name = "sprite";
    static std::vector<std::string_view> extensions() { return {".svg", ".png"}; }
    static std::shared_ptr<const sprite> decode(const std::string& path, std::string bytes);
};
template <>
struct asset_kind<audio_clip> {
    static constexpr std::string_view name = "audio clip";
    static std::vector<std::string_view> extensions() { return {".wav"}; }
    static std::shared_ptr<const audio_clip> decode(const std::string& path, std::string bytes);
};
template <>
struct asset_kind<text_asset> {
    static constexpr std::string_view name = "text";
    static std::vector<std::string_view> extensions() { return {".txt", ".json", ".csv"}; }
    static std::shared_ptr<const text_asset> decode(const std::string& path, std::string bytes);
};
template <>
struct asset_kind<font> {
    static constexpr std::string_view name = "font";
    static std::vector<std::string_view> extensions() { return {".ttf", ".otf", ".ttc"}; }
    static std::shared_ptr<const font> decode(const std::string& path, std::string bytes);
};
template <>
struct asset_kind<animation_controller> {
    static constexpr std::string_view name = "animation controller";
    static std::vector<std::string_view> extensions() { return {".json"}; }
    static std::shared_ptr<const animation_controller> decode(const std::string& path, std::string bytes);
};
template <>
struct asset_kind<material> {
    static constexpr std::string_view name = "material";
    static std::vector<std::string_view> extensions() { return {".json"}; }
    static std::shared_ptr<const material> decode(const std::string& path, std::string bytes);
};

// The first file of the kind's extensions that exists under the asset folder, or nothing. Throws
// asset_error for a path that is absolute or climbs out of the folder.
std::optional<std::filesystem::path> find_asset_file(const std::string& path,
                                                     const std::vector<std::string_view>& extensions);

// Reads a whole file; throws asset_error when it cannot.
std::string read_asset_bytes(const std::filesystem::path& file);

// The resource of kind T at this path: nothing when no file of its kind exists; asset_error when
// the file is broken.
template <class T>
std::shared_ptr<const T> load_asset(const std::string& path) {
    const auto file = find_asset_file(path, asset_kind<T>::extensions());
    if (!file) return nullptr;
    return asset_kind<T>::decode(path, read_asset_bytes(*file));
}

// The natural size of an SVG (its width and height, else its viewBox) or PNG (its header).
vec2 picture_size(std::string_view bytes);

}  // namespace engine
