// Locating a simplified-Chinese face with fontconfig. A collection holds several faces, and only
// the right index gives Chinese glyph forms, so the index is taken from the match too.
#include "platform/sdl/cjk_font.h"

#include <fontconfig/fontconfig.h>

#include <optional>
#include <utility>
#include <vector>

namespace engine::sdl {
namespace {

struct face {
    std::string file;
    long index = 0;
};

std::optional<face> fontconfig_match() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::optional<face> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans:lang=zh-cn"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = face{reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

// Whether the face draws 游 itself rather than a box.
bool has_cjk_glyphs(const face& f) {
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), 16, f.index);
    if (!font) return false;
    const bool has = TTF_GlyphIsProvided32(font, U'游') != 0;
    TTF_CloseFont(font);
    return has;
}

}  // namespace

cjk_font::cjk_font(std::string& error) {
    std::vector<face> candidates;
    if (auto matched = fontconfig_match()) candidates.push_back(*matched);
    // Debian's own places, for a fontconfig that answers with a Latin face.
    candidates.push_back({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2});
    candidates.push_back({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0});
    for (const face& f : candidates) {
        if (!has_cjk_glyphs(f)) continue;
        file_ = f.file;
        index_ = f.index;
        return;
    }
    error = "no font with Chinese glyphs is installed (install fonts-noto-cjk)";
}

TTF_Font* cjk_font::at_size(int size) {
    if (!usable() || size <= 0) return nullptr;
    if (!face_) {
        face_.reset(TTF_OpenFontIndex(file_.c_str(), size, index_));
        size_ = size;
    } else if (size != size_ && TTF_SetFontSize(face_.get(), size) == 0) {
        size_ = size;
    }
    return face_ && size_ == size ? face_.get() : nullptr;
}

}  // namespace engine::sdl
