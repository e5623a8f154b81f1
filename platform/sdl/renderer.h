// Draws the scene tree onto an ARGB8888 canvas in the 1080x1920 reference canvas's units: images
// (sprites with tint and fill, or plain rounded rectangles) and text labels, in tree order so later
// siblings lie on top. The visiting order is shared with hit testing, which walks it backwards.
// Boxes and unscaled, untinted copies are drawn by our own pixel loops; what is scaled, turned,
// tinted or filled round goes through SDL's software renderer on the same canvas.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/callout.h"
#include "platform/math.h"
#include "platform/sdl/cjk_font.h"
#include "platform/sdl/sprite_raster.h"
#include "platform/sprite.h"
#include "platform/transform.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace engine::sdl {

inline constexpr int reference_width = 1080;
inline constexpr int reference_height = 1920;

// From world units (y up) to reference-canvas pixels (y down) and back, set by the first canvas.
struct canvas_mapping {
    vec2 origin;       // world position of the canvas's lower-left corner
    float scale = 1;   // reference pixels per world unit
    static canvas_mapping of(const world& w);
    vec2 to_reference(vec2 world_point) const;
    vec2 to_world(vec2 reference_point) const;
};

// Every active object in drawing order: roots by canvas sort order, then depth first, the callouts
// of a callout layer after the rest of that layer.
void visit_in_draw_order(const world& w, const std::function<void(scene_object&)>& visit);

struct placement;

// Who lays the pixels SDL's software renderer would lay the same way: our own loops where they can,
// or SDL alone (the reference our loops are checked against).
enum class pixel_loops { ours, sdl_only };

class scene_renderer {
public:
    // Draws onto the canvas, an ARGB8888 surface that outlives the renderer or its next retarget.
    explicit scene_renderer(SDL_Surface* canvas, pixel_loops loops = pixel_loops::ours);
    ~scene_renderer();
    scene_renderer(const scene_renderer&) = delete;
    scene_renderer& operator=(const scene_renderer&) = delete;

    // False when SDL's renderer could not start on the canvas (nothing is drawn then).
    bool ready() const { return renderer_ != nullptr; }
    // Draws onto another canvas from now on (a window's new size); pictures are kept.
    void retarget(SDL_Surface* canvas);

    // Clears and draws one frame; the canvas holds it on return.
    void draw(const world& w);
    // A full-canvas message on a dark background, for a game that cannot start.
    void draw_message(const std::string& text);

private:
    struct texture_closer {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    using texture_ptr = std::unique_ptr<SDL_Texture, texture_closer>;
    // A picture's pixels as decoded, and what is made of them on first need: SDL's copy (for what
    // SDL draws), the picture mirrored, and the picture resampled to the sizes it was last drawn at.
    struct picture_pixels {
        surface_ptr pixels;
        texture_ptr texture;
        surface_ptr mirrored;
        struct resized {
            SDL_Rect from;
            int w = 0, h = 0;
            surface_ptr pixels;
            std::uint64_t last_frame = 0;
        };
        std::vector<resized> sizes;
    };
    struct text_texture {
        picture_pixels picture;
        int width = 0, height = 0;
        int widest = 0;  // the widest line, outline included
        std::uint64_t last_frame = 0;
    };

    struct sprite_texture_entry {
        picture_pixels picture;  // no pixels when it failed to load
        bool opaque = false;     // every pixel fully opaque
        std::uint64_t last_frame = 0;
    };
    // How a picture is laid on the canvas.
    struct picture_draw {
        picture_pixels& picture;
        bool blend;      // by its alpha, else replacing what lies under it
        SDL_Color tint;  // multiplies its colour and strength
    };

    // Lays out one callout layer's callouts; their pictures are drawn moved by the result.
    void place(const callout_layer& layer, const std::vector<scene_object*>& callouts);
    vec2 nudge_of(scene_object& object) const;
    void draw_object(scene_object& object);
    void start_renderer();
    void set_clip(const SDL_Rect* clip);
    bool own_pixels() const;
    // SDL's copy of the picture, made on first need, set to be drawn as asked.
    SDL_Texture* texture_of(const picture_draw& how);
    void copy_to_rect(const picture_draw& how, const SDL_Rect* src, const placement& at, vec2 lo, vec2 hi);
    void copy_unturned(const picture_draw& how, const SDL_Rect& src, SDL_FRect dst);
    bool copy_mirrored(const picture_draw& how, const SDL_Rect& src, const SDL_FRect& dst);
    SDL_Rect on_canvas(const SDL_FRect& dst) const;
    bool own_copy(const picture_draw& how) const;
    void lay(const SDL_Surface& pixels, const SDL_Rect& from, const SDL_Rect& on, bool blend);
    const SDL_Surface* resized_of(picture_pixels& picture, const SDL_Rect& src, int w, int h);
    void clear_unless_covered(const SDL_Rect& covered);
    bool our_draw(const SDL_Rect& area, bool hides);
    bool sdl_draws();
    const std::vector<SDL_Rect>& unhidden(const SDL_Rect& area);
    void fill_box(const placement& at, vec2 lo, vec2 hi, float corner_radius, SDL_Color tint);
    void fill_runs(const std::vector<SDL_FRect>& runs, SDL_Color tint);
    bool view_clip(const scene_object& object, SDL_Rect& clip) const;
    void draw_image(const image& picture, const rect_transform& rect);
    static std::shared_ptr<const sprite> shown_sprite(const image& picture);
    void draw_text(const text_label& label, const rect_transform& rect);
    std::pair<vec2, vec2> drawn_area(const scene_object& object, const rect_transform& rect);
    // The label's text as drawn in its rectangle (wrapped at its width).
    text_texture* text_of(const text_label& label, const rect_transform& rect);
    // Texts are drawn in the output's own pixels: this many per world unit.
    float text_pixels() const { return mapping_.scale * pixel_scale_; }
    sprite_texture_entry* sprite_texture(const sprite& picture);
    sprite_texture_entry entry_of(const sprite& picture, sprite_pixels pixels);
    void load_sprites_of(const std::vector<scene_object*>& drawn);
    std::size_t last_cover(const std::vector<scene_object*>& drawn);
    bool covers_canvas(scene_object& object);
    void follow_output_scale();
    text_texture* text_for(const std::string& text, SDL_Color colour, int size, bool bold, bool outline, int wrap,
                           int align);
    void forget_unused_texts();
    void forget_unused_sprites();

    SDL_Surface* canvas_;
    pixel_loops loops_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Rect clip_{};             // in canvas pixels
    bool clear_pending_ = false;  // the frame's clear waits for its first draw
    // The frame is walked twice, the first time only to note where our opaque draws hide the canvas.
    bool planning_ = false;
    std::size_t draw_index_ = 0;  // our draws so far in this walk
    struct hider {
        std::size_t index;
        SDL_Rect area;
    };
    std::vector<hider> hiders_;           // by index
    std::vector<SDL_Rect> parts_, cut_;   // scratch for unhidden()
    cjk_font font_;
    canvas_mapping mapping_;
    std::map<std::string, sprite_texture_entry> sprites_;  // by sprite path; no texture when it failed to load
    float pixel_scale_ = 1;  // output pixels per reference pixel the sprites are rasterized for
    float seen_scale_ = 1;   // the output's scale in the last frames
    int still_frames_ = 0;   // frames the output has kept seen_scale_
    std::map<std::string, text_texture> texts_;    // by text, size and style
    std::uint64_t frame_ = 0;
    struct callout_place {
        vec2 nudge;
        std::uint64_t frame = 0;
    };
    std::map<std::uint64_t, callout_place> callout_places_;  // by the callout's handle, eased frame to frame
    std::map<const scene_object*, vec2> nudges_;             // this frame's, by callout
    vec2 nudge_;                                   // of the object being drawn
};

}  // namespace engine::sdl
