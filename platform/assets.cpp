// Finding resource files by kind and checking each kind's format: SVG and PNG sizes, WAV headers,
// font signatures and the JSON of templates, animation controllers and materials.
#include "platform/assets.h"

#include <expat.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/folders.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// A dimension in user units ("120", "120px", "64.5"); nothing for other units or percentages.
std::optional<float> svg_length(std::string_view text) {
    // A bare "px" keeps its text and then fails as a number.
    if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "50%" fails at the percent sign. Writing !(value > 0)
    // rejects NaN along with zero and negatives.
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
    return value;
}

// The third and fourth numbers of "min-x min-y width height" (spaces or commas between).
std::optional<vec2> svg_view_box(std::string_view text) {
    float numbers[4];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // from_chars does not skip leading spaces, so separators are stepped over by hand before each
    // number. "0 0 64,32" yields 64 by 32; text after the fourth number is ignored.
    for (float& n : numbers) {
        while (at < end && (*at == ' ' || *at == ',' || *at == '\t' || *at == '\n' || *at == '\r')) ++at;
        const auto [next, ec] = std::from_chars(at, end, n);
        if (ec != std::errc()) return std::nullopt;
        at = next;
    }
    if (!(numbers[2] > 0) || !(numbers[3] > 0)) return std::nullopt;
    return vec2{numbers[2], numbers[3]};
}

// Filled by on_svg_element during the parse and read by svg_size afterwards. seen tells input
// without any element from input whose first element is something else.
struct svg_root {
    bool seen = false;
    bool is_svg = false;
    std::optional<float> width, height;
    std::optional<vec2> view_box;
    XML_Parser parser = nullptr;
};

// Expat passes attributes as alternating names and values ending in a null pointer, hence the step
// of two.
void on_svg_element(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& root = *static_cast<svg_root*>(data);
    root.seen = true;
    const std::string_view element(name);
    // The namespace-aware parser reports a name as namespace, space, local name, so both the bare
    // "svg" and a name ending in " svg" are accepted.
    root.is_svg = element == "svg" || (element.size() > 4 && element.substr(element.size() - 4) == " svg");
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        const std::string_view key(a[0]), value(a[1]);
        // A length that svg_length cannot use, such as "100%", leaves the field empty, which lets
        // svg_size fall back to the viewBox.
        if (key == "width") root.width = svg_length(value);
        else if (key == "height") root.height = svg_length(value);
        else if (key == "viewBox") root.view_box = svg_view_box(value);
    }
    // The root element holds all that is needed, so the rest of the drawing is neither parsed nor
    // checked. Stopping makes XML_Parse return an error status even for a good file.
    XML_StopParser(root.parser, XML_FALSE);
}

vec2 svg_size(std::string_view bytes) {
    // XML_Parse takes its length as an int, so the size is checked before the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw asset_error("SVG too large");
    svg_root root;
    XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
    if (!parser) throw asset_error("out of memory reading an SVG");
    root.parser = parser;
    XML_SetUserData(parser, &root);
    XML_SetStartElementHandler(parser, on_svg_element);
    const auto status = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    // The message is fetched while the parser still exists. It matters only if no element was
    // seen, because the handler's own stop also ends up here as an error.
    const std::string problem = status == XML_STATUS_ERROR ? XML_ErrorString(XML_GetErrorCode(parser)) : "";
    XML_ParserFree(parser);
    if (!root.seen) throw asset_error("not an SVG: " + (problem.empty() ? std::string("no element") : problem));
    if (!root.is_svg) throw asset_error("not an SVG: the first element is not <svg>");
    // Width and height count only as a pair: a width of 120 without a height, beside the viewBox
    // "0 0 64 32", gives 64 by 32.
    if (root.width && root.height) return {*root.width, *root.height};
    if (root.view_box) return *root.view_box;
    throw asset_error("SVG without a size: give width and height or a viewBox");
}

// Each byte goes through uint8_t first, because a signed char above 0x7F would otherwise spread
// its sign into the higher bits. The caller ensures that four bytes exist at this offset.
std::uint32_t big_endian_32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint32_t little_endian(std::string_view b, std::size_t at, int count) {
    std::uint32_t v = 0;
    // Works from the last byte down, so the first ends up lowest: the bytes 44 AC give 0xAC, then
    // 0xAC44, which is 44100. The range is not checked here.
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

constexpr std::string_view png_signature("\x89PNG\r\n\x1a\n", 8);

vec2 png_size(std::string_view bytes) {
    // The signature takes 8 bytes and the chunk length 4, so the type sits at 12, the width at 16
    // and the height at 20; 24 bytes cover every read below.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") throw asset_error("PNG without an IHDR header");
    const std::uint32_t w = big_endian_32(bytes, 16), h = big_endian_32(bytes, 20);
    // PNG limits both dimensions to 31 bits and forbids zero.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) throw asset_error("PNG with an invalid size");
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The named state, or the path's error.
animation_state read_state(const std::string& path, const std::string& name, const json& s) {
    if (!s.is_object() || !s.contains("frames") || !s["frames"].is_array() || s["frames"].empty())
        throw asset_error("animation controller " + path + ": state " + name + " needs a list of frames");
    animation_state state;
    for (const auto& f : s["frames"]) {
        if (!f.is_string()) throw asset_error("animation controller " + path + ": state " + name + " has a frame that is not a path");
        state.frames.push_back(f.get<std::string>());
    }
    // A missing rate becomes 0 and so fails the same check as a rate that is zero, negative or not
    // a number.
    const json rate = s.value("frame_rate", json(0));
    if (!rate.is_number() || !(rate.get<float>() > 0))
        throw asset_error("animation controller " + path + ": state " + name + " needs a frame_rate above 0");
    state.frame_rate = rate.get<float>();
    const json loop = s.value("loop", json(true));
    if (!loop.is_boolean()) throw asset_error("animation controller " + path + ": state " + name + ": loop must be true or false");
    state.loop = loop.get<bool>();
    return state;
}

json parse_json(const std::string& kind, const std::string& path, const std::string& bytes) {
    // With exceptions turned off, bad JSON comes back as a discarded value, so callers see
    // asset_error with the path instead of the library's own exception.
    json tree = json::parse(bytes, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) throw asset_error(kind + " " + path + " is not a JSON object");
    return tree;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const animation_state* animation_controller::find(const std::string& name) const {
    const auto it = states.find(name);
    return it == states.end() ? nullptr : &it->second;
}

vec2 picture_size(std::string_view bytes) {
    // substr shortens itself to the input, so a file of fewer than 8 bytes simply does not match
    // and is tried as SVG.
    if (bytes.substr(0, png_signature.size()) == png_signature) return png_size(bytes);
    return svg_size(bytes);
}

std::optional<std::filesystem::path> find_asset_file(const std::string& path,
                                                     const std::vector<std::string_view>& extensions) {
    const std::filesystem::path relative(path);
    // Joining an absolute path to the asset folder would replace the folder altogether, so it is
    // refused first.
    if (relative.is_absolute()) throw asset_error("resource paths are relative to the asset folder: " + path);
    // Any ".." part is refused, even in "a/../b", which would stay inside the folder.
    for (const auto& part : relative)
        if (part == "..") throw asset_error("resource path leaves the asset folder: " + path);
    for (const auto extension : extensions) {
        std::filesystem::path file = asset_folder() / relative;
        // The extension is appended, not substituted: "icon.v2" becomes "icon.v2.png" and keeps
        // its own dot.
        file += std::string(extension);
        std::error_code ec;
        // The error_code overload makes a file that cannot be examined count as absent, and the
        // search goes on to the next extension.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::string read_asset_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw asset_error("cannot open " + file.string());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw asset_error("cannot read " + file.string());
    return bytes;
}

std::shared_ptr<const object_template> asset_kind<object_template>::decode(const std::string& path,
                                                                         std::string bytes) {
    std::string error;
    auto made = parse_template(bytes, path, error);
    if (!made) throw asset_error(error);
    return made;
}

std::shared_ptr<const texture> asset_kind<texture>::decode(const std::string& path, std::string bytes) {
    // The size must be measured before the bytes are moved into the texture.
    const vec2 size = picture_size(bytes);
    return std::make_shared<const texture>(texture{path, std::move(bytes), size});
}

std::shared_ptr<const sprite> asset_kind<sprite>::decode(const std::string& path, std::string bytes) {
    // Each decode builds a texture of its own; it is not shared with one decoded separately from
    // the same path.
    return std::make_shared<const sprite>(sprite{path, asset_kind<texture>::decode(path, std::move(bytes))});
}

std::shared_ptr<const audio_clip> asset_kind<audio_clip>::decode(const std::string& path, std::string bytes) {
    const std::string_view b(bytes);
    // The 12 bytes are the RIFF tag, a size and the WAVE tag. That size is not consulted; the real
    // length of the file sets the bounds below.
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") throw asset_error("not a WAV file");
    audio_clip clip{path, {}, 0, 0, 0, 0};
    std::uint32_t byte_rate = 0;
    std::optional<std::uint32_t> data_size;
    // Each chunk starts with a four-byte name and a four-byte size. Fewer than 8 bytes left at the
    // end are ignored.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = little_endian(b, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap, and a
        // huge size is caught without being added to an offset.
        if (size > b.size() - body) {
            // A data chunk cut short still plays what is there.
            if (id != "data") throw asset_error("WAV chunk runs past the end of the file");
            data_size = static_cast<std::uint32_t>(b.size() - body);
            break;
        }
        if (id == "fmt ") {
            // The last field read below ends at body + 16, so a shorter chunk would mean reading
            // beyond it.
            if (size < 16) throw asset_error("WAV format chunk too short");
            clip.channels = static_cast<int>(little_endian(b, body + 2, 2));
            clip.sample_rate = static_cast<int>(little_endian(b, body + 4, 4));
            byte_rate = little_endian(b, body + 8, 4);
            clip.bits_per_sample = static_cast<int>(little_endian(b, body + 14, 2));
        } else if (id == "data") {
            data_size = size;
        }
        // Chunks are padded to an even length: a size of 5 advances 6 bytes past the body's start.
        at = body + size + (size & 1);
    }
    // byte_rate must not be zero, as it divides the data size below. Leaving the loop at a
    // cut-short data chunk before any format chunk also fails here.
    if (clip.channels == 0 || clip.sample_rate == 0 || byte_rate == 0) throw asset_error("WAV without a valid format chunk");
    if (!data_size) throw asset_error("WAV without a data chunk");
    // For example, 176400 data bytes at 88200 bytes per second last 2 seconds.
    clip.length = static_cast<float>(static_cast<double>(*data_size) / byte_rate);
    // b is a view into bytes, so nothing may read through it after this move.
    clip.bytes = std::move(bytes);
    return std::make_shared<const audio_clip>(std::move(clip));
}

std::shared_ptr<const text_asset> asset_kind<text_asset>::decode(const std::string& path, std::string bytes) {
    return std::make_shared<const text_asset>(text_asset{path, std::move(bytes)});
}

std::shared_ptr<const font> asset_kind<font>::decode(const std::string& path, std::string bytes) {
    const std::string_view tag = std::string_view(bytes).substr(0, 4);
    // The first tag contains zero bytes, so its length is given explicitly; as a plain C string it
    // would end up empty. A file under 4 bytes gives a shorter tag and matches none.
    if (tag != std::string_view("\0\1\0\0", 4) && tag != "OTTO" && tag != "true" && tag != "ttcf")
        throw asset_error("not a TrueType or OpenType font");
    return std::make_shared<const font>(font{path, std::move(bytes)});
}

std::shared_ptr<const animation_controller> asset_kind<animation_controller>::decode(const std::string& path,
                                                                                   std::string bytes) {
    const json tree = parse_json("animation controller", path, bytes);
    if (!tree.contains("states") || !tree["states"].is_object() || tree["states"].empty())
        throw asset_error("animation controller " + path + " needs at least one state");
    animation_controller controller;
    controller.path = path;
    for (const auto& [name, s] : tree["states"].items()) controller.states.insert_or_assign(name, read_state(path, name, s));
    // There is at least one state by now, so begin() is valid. ordered_json walks the states in
    // the order of the file.
    controller.default_state = controller.states.begin()->first;
    if (tree.contains("default")) {
        // Checking the name here means that looking up default_state in a decoded controller
        // always finds a state.
        if (!tree["default"].is_string() || !controller.find(tree["default"].get<std::string>()))
            throw asset_error("animation controller " + path + ": default names no state");
        controller.default_state = tree["default"].get<std::string>();
    }
    return std::make_shared<const animation_controller>(std::move(controller));
}

std::shared_ptr<const material> asset_kind<material>::decode(const std::string& path, std::string bytes) {
    const json tree = parse_json("material", path, bytes);
    material m;
    m.path = path;
    if (tree.contains("texture")) {
        if (!tree["texture"].is_string()) throw asset_error("material " + path + ": texture must be a path");
        m.texture = tree["texture"].get<std::string>();
    }
    if (tree.contains("colour")) {
        // A colour that is not a string becomes empty text and is rejected by the length check.
        const std::string hex = tree["colour"].is_string() ? tree["colour"].get<std::string>() : "";
        int digits[6];
        bool valid = hex.size() == 6;
        // Stops at the first bad digit. digits is read further down only when all six were filled
        // in.
        for (std::size_t i = 0; valid && i < 6; ++i) valid = (digits[i] = hex_digit(hex[i])) >= 0;
        if (!valid) throw asset_error("material " + path + ": colour must be six hex digits RRGGBB");
        // "FFCC00" gives 255, 204 and 0, so red is 1.0, green 0.8 and blue 0; alpha is always 1.
        m.tint = {static_cast<float>(digits[0] * 16 + digits[1]) / 255.0f,
                  static_cast<float>(digits[2] * 16 + digits[3]) / 255.0f,
                  static_cast<float>(digits[4] * 16 + digits[5]) / 255.0f, 1.0f};
    }
    return std::make_shared<const material>(std::move(m));
}

}  // namespace engine
