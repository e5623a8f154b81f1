// The Chinese font every text is drawn in: found through fontconfig, opened once and set to each
// pixel size as it is asked for (every open face of a CJK font costs megabytes), and refused when it
// has no CJK glyphs (it would draw boxes).
#pragma once
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace engine::sdl {

class cjk_font {
public:
    // Finds the face; error says why when there is none (texts are then not drawn).
    explicit cjk_font(std::string& error);
    bool usable() const { return !file_.empty(); }
    // The face at this pixel size until the next call; nothing when the font is unusable or fails
    // to open.
    TTF_Font* at_size(int size);

private:
    struct closer {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    std::string file_;
    long index_ = 0;
    std::unique_ptr<TTF_Font, closer> face_;
    int size_ = 0;  // the face's pixel size
};

}  // namespace engine::sdl
