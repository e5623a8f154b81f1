// Drawing the scene: each rectangle is placed through its world matrix, so moved, scaled, rotated
// and mirrored widgets all land where the hit test finds them.
#include "platform/sdl/renderer.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/animator.h"
#include "platform/callout.h"
#include "platform/log.h"
#include "platform/object_template.h"
#include "platform/sdl/blit.h"
#include "platform/sdl/sprite_raster.h"

namespace engine::sdl {

// A local rectangle of a widget, placed on the reference canvas; a callout's picture is drawn moved
// by `nudge` reference pixels.
struct placement {
    matrix4 local_to_world;
    const canvas_mapping& mapping;
    vec2 nudge;
    SDL_FPoint screen(vec2 local) const {
        const vec3 w = local_to_world.transform_point({local.x, local.y, 0});
        const vec2 r = mapping.to_reference({w.x, w.y});
        return {r.x + nudge.x, r.y + nudge.y};
    }
};

namespace {

// Texts not drawn for this many frames give their pixels back (counters change every frame).
constexpr std::uint64_t text_keep_frames = 120;
// Sprites not drawn for this many frames (half a minute) give their pixels back; a hall left for
// longer is rasterized again when the player returns.
constexpr std::uint64_t sprite_keep_frames = 1800;
// A new output scale is taken for the sprites after it has held for this many frames.
constexpr int scale_settle_frames = 10;
constexpr int corner_segments = 6;
constexpr int radial_segments = 96;
// Callouts keep this far from the canvas's sides and from each other, in reference pixels.
constexpr float callout_margin = 8;
constexpr float callout_gap = 6;
// A callout moves this part of the way to its new place each frame, so bubbles that swap places
// glide instead of jumping; within half a pixel it is there.
constexpr float callout_ease = 0.25f;
// A picture keeps its resampled pixels for this many sizes (an icon shown in several places at once).
constexpr std::size_t kept_sizes = 6;
// Opaque draws smaller than this are not looked for over the draws before them.
constexpr std::int64_t hider_pixels = 64 * 64;
// Around a text, an image that fits it leaves this margin, in the object's own units.
constexpr vec2 text_margin{30, 14};

SDL_Color to_sdl(colour c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// An unturned copy within a pixel of the picture's own size is drawn at exactly that size: it is
// then copied row by row instead of resampled. Scale is output pixels per reference
// pixel; a quarter pixel over the whole number survives the renderer's truncation.
void keep_own_size(SDL_FRect& dst, const SDL_Rect& src, float scale) {
    if (std::abs(dst.w * scale - float(src.w)) >= 1 || std::abs(dst.h * scale - float(src.h)) >= 1) return;
    dst.w = (float(src.w) + 0.25f) / scale;
    dst.h = (float(src.h) + 0.25f) / scale;
}

// A convex outline in local space filled as a fan from its first point, textured over lo..hi.
void fill_fan(SDL_Renderer* r, SDL_Texture* texture, const placement& at, const std::vector<vec2>& points, vec2 lo,
              vec2 hi, SDL_Color tint) {
    if (points.size() < 3) return;
    const vec2 size = hi - lo;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (vec2 p : points) {
        const float u = size.x > 0 ? (p.x - lo.x) / size.x : 0, v = size.y > 0 ? 1 - (p.y - lo.y) / size.y : 0;
        vertices.push_back({at.screen(p), tint, {u, v}});
    }
    std::vector<int> indices;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) indices.insert(indices.end(), {0, int(i), int(i + 1)});
    SDL_RenderGeometry(r, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

std::vector<vec2> rounded_rect(vec2 lo, vec2 hi, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(hi.x - lo.x, hi.y - lo.y) / 2);
    std::vector<vec2> points{(lo + hi) * 0.5f};
    if (radius <= 0) {
        points.insert(points.end(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, lo});
        return points;
    }
    const vec2 centres[4] = {{hi.x - radius, lo.y + radius}, {hi.x - radius, hi.y - radius},
                             {lo.x + radius, hi.y - radius}, {lo.x + radius, lo.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= corner_segments; ++s) {
            const double a = (corner - 1 + double(s) / corner_segments) * std::numbers::pi / 2;
            points.push_back(centres[corner] + vec2{float(std::cos(a)), float(std::sin(a))} * radius);
        }
    }
    points.push_back(points[1]);
    return points;
}

// An unturned rectangle with rounded corners as runs of whole output pixels, one run per row of the
// corners and one block between them: runs fill many times faster than triangles. top_left and
// bottom_right are on the reference canvas, the radii in its pixels; scale is output pixels per
// reference pixel, the runs in reference pixels.
std::vector<SDL_FRect> rounded_runs(float scale, SDL_FPoint top_left, SDL_FPoint bottom_right, vec2 radius) {
    if (!(scale > 0)) return {};
    const float left = std::round(top_left.x * scale), right = std::round(bottom_right.x * scale);
    const float top = std::round(top_left.y * scale), bottom = std::round(bottom_right.y * scale);
    if (right <= left || bottom <= top) return {};
    const float rx = std::min(radius.x * scale, (right - left) / 2), ry = std::min(radius.y * scale, (bottom - top) / 2);
    // A quarter pixel over the whole number survives the renderer's truncation.
    auto run = [scale](float x0, float y0, float x1, float y1) {
        return SDL_FRect{(x0 + 0.25f) / scale, (y0 + 0.25f) / scale, (x1 - x0 + 0.25f) / scale, (y1 - y0 + 0.25f) / scale};
    };
    std::vector<SDL_FRect> runs;
    const float corner_rows = rx > 0 ? std::ceil(ry) : 0;
    for (float row = 0; row < corner_rows; ++row) {
        const float dy = std::max(0.0f, (ry - row - 0.5f) / ry);
        const float inset = std::round(rx * (1 - std::sqrt(std::max(0.0f, 1 - dy * dy))));
        if (left + inset >= right - inset) continue;
        runs.push_back(run(left + inset, top + row, right - inset, top + row + 1));
        runs.push_back(run(left + inset, bottom - row - 1, right - inset, bottom - row));
    }
    if (bottom - corner_rows > top + corner_rows) runs.push_back(run(left, top + corner_rows, right, bottom - corner_rows));
    return runs;
}

// The part of the rectangle swept clockwise from twelve o'clock through amount of a full turn.
std::vector<vec2> radial_sector(vec2 lo, vec2 hi, float amount) {
    const vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    std::vector<vec2> points{centre};
    const int steps = std::max(1, int(std::ceil(radial_segments * amount)));
    for (int s = 0; s <= steps; ++s) {
        const double a = 2 * std::numbers::pi * amount * s / steps;
        const float dx = float(std::sin(a)), dy = float(std::cos(a));
        const float t = std::min(std::abs(dx) > 1e-6f ? half.x / std::abs(dx) : 1e9f,
                                 std::abs(dy) > 1e-6f ? half.y / std::abs(dy) : 1e9f);
        points.push_back(centre + vec2{dx, dy} * t);
    }
    return points;
}

// The rectangle shrunk to a sprite's proportions, centred.
void fit_aspect(vec2& lo, vec2& hi, vec2 natural) {
    if (natural.x <= 0 || natural.y <= 0) return;
    const vec2 size = hi - lo;
    const float scale = std::min(size.x / natural.x, size.y / natural.y);
    const vec2 fitted = natural * scale, centre = (lo + hi) * 0.5f;
    lo = centre - fitted * 0.5f;
    hi = centre + fitted * 0.5f;
}

// A wrapped text's picture is as wide as the wrap; what it shows may be narrower: its widest line.
int widest_line(TTF_Font* font, const std::string& text) {
    int widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0) widest = std::max(widest, w);
        start = end + 1;
    }
    return widest;
}

int sort_order(const scene_object& root) {
    const canvas* c = root.get_component<canvas>();
    return c ? c->sort_order : 0;
}

// Depth first; inside a callout layer the callouts wait until the rest of the layer is visited.
struct draw_walk {
    const std::function<void(scene_object&)>& visit;
    // Called with a layer's callouts, in visiting order, before they are visited.
    const std::function<void(const callout_layer&, const std::vector<scene_object*>&)>& callouts_ahead;

    void tree(scene_object& object, std::vector<scene_object*>* waiting) {
        if (!object.active_in_hierarchy()) return;
        if (waiting && object.get_component<callout>()) {
            waiting->push_back(&object);
            return;
        }
        visit(object);
        if (!object.get_component<callout_layer>()) {
            for (scene_object* child : object.children()) tree(*child, waiting);
            return;
        }
        std::vector<scene_object*> mine;
        for (scene_object* child : object.children()) tree(*child, &mine);
        if (mine.empty()) return;
        callouts_ahead(*object.get_component<callout_layer>(), mine);
        for (scene_object* c : mine) tree(*c, nullptr);
    }
};

void walk_in_draw_order(const world& w, const std::function<void(scene_object&)>& visit,
                        const std::function<void(const callout_layer&, const std::vector<scene_object*>&)>& callouts_ahead) {
    std::vector<scene_object*> roots = w.roots();
    std::stable_sort(roots.begin(), roots.end(),
                     [](const scene_object* a, const scene_object* b) { return sort_order(*a) < sort_order(*b); });
    draw_walk walk{visit, callouts_ahead};
    for (scene_object* root : roots) walk.tree(*root, nullptr);
}

callout_box box_on_canvas(const rect_transform& rect, vec2 lo, vec2 hi, const canvas_mapping& mapping) {
    const placement at{rect.local_to_world(), mapping, {}};
    callout_box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (vec2 corner : {lo, vec2{hi.x, lo.y}, hi, vec2{lo.x, hi.y}}) {
        const SDL_FPoint p = at.screen(corner);
        b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
    }
    return b;
}

}  // namespace

canvas_mapping canvas_mapping::of(const world& w) {
    for (scene_object* root : w.roots()) {
        const rect_transform* rect = root->rect();
        if (!root->get_component<canvas>() || !rect || rect->size().x <= 0) continue;
        const vec3 corner = rect->local_to_world().transform_point({rect->rect_min().x, rect->rect_min().y, 0});
        return {{corner.x, corner.y}, reference_width / rect->size().x};
    }
    return {{-reference_width / 2.0f, -reference_height / 2.0f}, 1};
}

vec2 canvas_mapping::to_reference(vec2 p) const {
    return {(p.x - origin.x) * scale, reference_height - (p.y - origin.y) * scale};
}

vec2 canvas_mapping::to_world(vec2 p) const {
    return {origin.x + p.x / scale, origin.y + (reference_height - p.y) / scale};
}

void visit_in_draw_order(const world& w, const std::function<void(scene_object&)>& visit) {
    walk_in_draw_order(w, visit, [](const callout_layer&, const std::vector<scene_object*>&) {});
}

scene_renderer::scene_renderer(SDL_Surface* canvas, pixel_loops loops) : canvas_(canvas), loops_(loops), font_([] {
    std::string error;
    cjk_font font(error);
    if (!error.empty()) log_error("texts are not drawn: " + error);
    return font;
}()) {
    start_renderer();
}

scene_renderer::~scene_renderer() {
    // SDL's copies of the pictures belong to its renderer and go first.
    sprites_.clear();
    texts_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void scene_renderer::retarget(SDL_Surface* canvas) {
    for (auto& [path, entry] : sprites_) entry.picture.texture.reset();
    for (auto& [key, entry] : texts_) entry.picture.texture.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    canvas_ = canvas;
    start_renderer();
}

void scene_renderer::start_renderer() {
    renderer_ = canvas_ ? SDL_CreateSoftwareRenderer(canvas_) : nullptr;
    if (!renderer_) {
        log_error(std::string("nothing can be drawn: the software renderer cannot start: ") + SDL_GetError());
        return;
    }
    SDL_RenderSetLogicalSize(renderer_, reference_width, reference_height);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clip_ = {0, 0, canvas_->w, canvas_->h};
}

// Our own loops write ARGB8888 pixels, where SDL's renderer puts the reference canvas at the
// canvas's corner: with the canvas's proportions within SDL's tolerance (its own is 0.0001) there
// are no letterbox bars.
bool scene_renderer::own_pixels() const {
    if (loops_ == pixel_loops::sdl_only || canvas_->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const double wanted = double(reference_width) / reference_height;
    return canvas_->h > 0 && std::abs(double(canvas_->w) / canvas_->h - wanted) < 0.00005;
}

// Where SDL's renderer clips: the rectangle scaled to output pixels, each number rounded down.
void scene_renderer::set_clip(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    if (!clip) {
        clip_ = {0, 0, canvas_->w, canvas_->h};
        return;
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    clip_ = {int(std::floor(double(clip->x) * sx)), int(std::floor(double(clip->y) * sy)),
             int(std::floor(double(clip->w) * sx)), int(std::floor(double(clip->h) * sy))};
}

SDL_Texture* scene_renderer::texture_of(const picture_draw& how) {
    picture_pixels& picture = how.picture;
    if (!picture.texture) {
        picture.texture.reset(SDL_CreateTextureFromSurface(renderer_, picture.pixels.get()));
        // Resampled smoothly, as our own resampled copies are.
        if (picture.texture) SDL_SetTextureScaleMode(picture.texture.get(), SDL_ScaleModeLinear);
    }
    SDL_Texture* texture = picture.texture.get();
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, how.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, how.tint.r, how.tint.g, how.tint.b);
    SDL_SetTextureAlphaMod(texture, how.tint.a);
    return texture;
}

// Copies src (or the whole picture) onto the local rectangle lo..hi, rotated and mirrored as placed.
void scene_renderer::copy_to_rect(const picture_draw& how, const SDL_Rect* src, const placement& at, vec2 lo, vec2 hi) {
    const SDL_FPoint p0 = at.screen(lo), p1 = at.screen({hi.x, lo.y}), p3 = at.screen({lo.x, hi.y});
    const SDL_FPoint c = at.screen((lo + hi) * 0.5f);
    const float ux = p1.x - p0.x, uy = p1.y - p0.y, vx = p3.x - p0.x, vy = p3.y - p0.y;
    const float width = std::hypot(ux, uy), height = std::hypot(vx, vy);
    if (width < 0.5f || height < 0.5f) return;
    // With y down an unmirrored rectangle turns its edges clockwise.
    const bool mirrored = ux * vy - uy * vx > 0;
    const double angle = std::atan2(mirrored ? -uy : uy, mirrored ? -ux : ux) * 180 / std::numbers::pi;
    SDL_FRect dst{c.x - width / 2, c.y - height / 2, width, height};
    const SDL_Rect whole{0, 0, how.picture.pixels->w, how.picture.pixels->h};
    if (angle == 0 && !mirrored) {
        float scale = 1;
        SDL_RenderGetScale(renderer_, &scale, nullptr);
        if (scale > 0) keep_own_size(dst, src ? *src : whole, scale);
        copy_unturned(how, src ? *src : whole, dst);
    } else if (angle != 0 || !copy_mirrored(how, src ? *src : whole, dst)) {
        if (SDL_Texture* texture = sdl_draws() ? texture_of(how) : nullptr)
            SDL_RenderCopyExF(renderer_, texture, src, &dst, angle, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

// Where SDL's renderer puts a copy: scaled to output pixels, then truncated.
SDL_Rect scene_renderer::on_canvas(const SDL_FRect& dst) const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return {int(dst.x * sx), int(dst.y * sy), int(dst.w * sx), int(dst.h * sy)};
}

bool scene_renderer::own_copy(const picture_draw& how) const {
    const SDL_Color t = how.tint;
    return own_pixels() && (t.r & t.g & t.b & t.a) == 255 && blit::copies_from(*how.picture.pixels);
}

// Our rows, exactly as SDL would lay them: an untinted copy at the picture's own size; or resized,
// from the picture as SDL resamples it (kept for the next frames), unless a clip cuts it inside the
// canvas (SDL then resamples only the part that shows). Anything else is SDL's.
void scene_renderer::copy_unturned(const picture_draw& how, const SDL_Rect& src, SDL_FRect dst) {
    const SDL_Rect on = on_canvas(dst);
    if (own_copy(how) && on.w == src.w && on.h == src.h) {
        lay(*how.picture.pixels, src, on, how.blend);
        return;
    }
    const SDL_Rect canvas{0, 0, canvas_->w, canvas_->h};
    const bool cut_inside = blit::contains(canvas, on) && !blit::contains(clip_, on);
    if (own_copy(how) && on.w > 0 && on.h > 0 && !cut_inside) {
        if (const SDL_Surface* resized = resized_of(how.picture, src, on.w, on.h)) {
            lay(*resized, {0, 0, on.w, on.h}, on, how.blend);
            return;
        }
    }
    if (SDL_Texture* texture = sdl_draws() ? texture_of(how) : nullptr) SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

// A whole picture mirrored at its own size on a canvas at full scale is the mirrored picture
// copied. SDL turns it through other arithmetic at any other scale, and blends part of a picture
// as it blends a picture of another format.
bool scene_renderer::copy_mirrored(const picture_draw& how, const SDL_Rect& src, const SDL_FRect& dst) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const SDL_Rect on = on_canvas(dst);
    picture_pixels& picture = how.picture;
    const SDL_Rect whole{0, 0, picture.pixels->w, picture.pixels->h};
    if (sx != 1 || sy != 1 || !own_copy(how) || !SDL_RectEquals(&src, &whole) || on.w != src.w || on.h != src.h)
        return false;
    if (!picture.mirrored) picture.mirrored = blit::mirrored(*picture.pixels);
    if (!picture.mirrored) return false;
    lay(*picture.mirrored, whole, on, how.blend);
    return true;
}

// Only opaque pictures are copied without blending: such a copy hides what lies under it.
void scene_renderer::lay(const SDL_Surface& pixels, const SDL_Rect& from, const SDL_Rect& on, bool blend) {
    const SDL_Rect area = blit::clipped(on, clip_);
    if (!our_draw(area, !blend)) return;
    for (const SDL_Rect& part : unhidden(area)) blit::copy(pixels, from, *canvas_, {on.x, on.y}, part, blend);
}

// One of our draws over area: in the planning walk noted (if it hides what is under it) and not
// drawn; in the drawing walk, SDL's queue emptied first and the clear done unless this hides it.
bool scene_renderer::our_draw(const SDL_Rect& area, bool hides) {
    ++draw_index_;
    if (planning_) {
        if (hides && std::int64_t(area.w) * area.h >= hider_pixels) hiders_.push_back({draw_index_, area});
        return false;
    }
    SDL_RenderFlush(renderer_);
    clear_unless_covered(hides ? area : SDL_Rect{});
    return true;
}

// SDL draws in the drawing walk only, after the clear.
bool scene_renderer::sdl_draws() {
    if (planning_) return false;
    clear_unless_covered({});
    return true;
}

// The parts of the current draw's area that no later opaque draw of ours hides.
const std::vector<SDL_Rect>& scene_renderer::unhidden(const SDL_Rect& area) {
    parts_.assign(1, area);
    for (const hider& later : hiders_) {
        if (later.index <= draw_index_) continue;
        cut_.clear();
        for (const SDL_Rect& part : parts_) blit::subtract(part, later.area, cut_);
        parts_.swap(cut_);
        if (parts_.empty()) break;
    }
    return parts_;
}

// The picture resampled to w x h as SDL resamples it, kept for the frames that follow; a picture
// keeps the sizes it was last drawn at (one that keeps changing size is resampled each frame, as
// SDL would).
const SDL_Surface* scene_renderer::resized_of(picture_pixels& picture, const SDL_Rect& src, int w, int h) {
    auto same = [&](const picture_pixels::resized& r) {
        return r.w == w && r.h == h && SDL_RectEquals(&r.from, &src);
    };
    if (auto found = std::find_if(picture.sizes.begin(), picture.sizes.end(), same); found != picture.sizes.end()) {
        found->last_frame = frame_;
        return found->pixels.get();
    }
    surface_ptr pixels = blit::resampled(*picture.pixels, src, w, h);
    if (!pixels) return nullptr;
    if (picture.sizes.size() >= kept_sizes)
        picture.sizes.erase(std::min_element(picture.sizes.begin(), picture.sizes.end(),
                                             [](const auto& a, const auto& b) { return a.last_frame < b.last_frame; }));
    picture.sizes.push_back({src, w, h, std::move(pixels), frame_});
    return picture.sizes.back().pixels.get();
}

// SDL's clear, unless the first thing drawn hides every pixel of it.
void scene_renderer::clear_unless_covered(const SDL_Rect& covered) {
    if (!std::exchange(clear_pending_, false)) return;
    if (blit::contains(covered, {0, 0, canvas_->w, canvas_->h})) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// A plain box: in runs of pixels when it lies square on the canvas, else as triangles.
void scene_renderer::fill_box(const placement& at, vec2 lo, vec2 hi, float corner_radius, SDL_Color tint) {
    const SDL_FPoint p0 = at.screen(lo), p1 = at.screen({hi.x, lo.y}), p3 = at.screen({lo.x, hi.y});
    if (p0.y != p1.y || p0.x != p3.x) {
        if (sdl_draws()) fill_fan(renderer_, nullptr, at, rounded_rect(lo, hi, corner_radius), lo, hi, tint);
        return;
    }
    const float radius = std::clamp(corner_radius, 0.0f, std::min(hi.x - lo.x, hi.y - lo.y) / 2);
    const vec2 size = hi - lo;
    const vec2 on_canvas{std::abs(p1.x - p0.x), std::abs(p3.y - p0.y)};
    float scale = 1;
    SDL_RenderGetScale(renderer_, &scale, nullptr);
    fill_runs(rounded_runs(scale, {std::min(p0.x, p1.x), std::min(p0.y, p3.y)}, {std::max(p0.x, p1.x), std::max(p0.y, p3.y)},
                           {size.x > 0 ? radius * on_canvas.x / size.x : 0, size.y > 0 ? radius * on_canvas.y / size.y : 0}),
              tint);
}

void scene_renderer::fill_runs(const std::vector<SDL_FRect>& runs, SDL_Color tint) {
    if (runs.empty()) return;
    if (own_pixels()) {
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        SDL_RenderFlush(renderer_);
        // Where SDL's renderer puts a rectangle: scaled to output pixels, truncated, at least one pixel.
        auto area = [sx, sy](const SDL_FRect& run) {
            return SDL_Rect{int(run.x * sx), int(run.y * sy), std::max(int(run.w * sx), 1), std::max(int(run.h * sy), 1)};
        };
        for (const SDL_FRect& run : runs) {
            const SDL_Rect on = blit::clipped(area(run), clip_);
            if (!our_draw(on, tint.a == 255)) continue;
            for (const SDL_Rect& part : unhidden(on)) blit::fill(*canvas_, on, part, tint);
        }
        return;
    }
    if (!sdl_draws()) return;
    // Drawing at full strength needs no blending.
    SDL_SetRenderDrawBlendMode(renderer_, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
    SDL_RenderFillRectsF(renderer_, runs.data(), int(runs.size()));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void scene_renderer::draw(const world& w) {
    if (!renderer_) return;
    ++frame_;
    mapping_ = canvas_mapping::of(w);
    follow_output_scale();
    nudges_.clear();
    std::vector<scene_object*> drawn;
    walk_in_draw_order(w, [&drawn](scene_object& object) { drawn.push_back(&object); },
                       [this](const callout_layer& layer, const std::vector<scene_object*>& callouts) {
                           place(layer, callouts);
                       });
    // What lies under a picture that hides the whole canvas is neither decoded nor drawn.
    drawn.erase(drawn.begin(), drawn.begin() + std::ptrdiff_t(last_cover(drawn)));
    load_sprites_of(drawn);
    // First a walk that only notes our opaque draws, then the walk that draws, leaving out what a
    // later one of them hides.
    hiders_.clear();
    clear_pending_ = true;
    for (const bool planning : {true, false}) {
        planning_ = planning;
        draw_index_ = 0;
        for (scene_object* object : drawn) draw_object(*object);
    }
    clear_unless_covered({});
    set_clip(nullptr);
    SDL_RenderFlush(renderer_);
    forget_unused_texts();
    forget_unused_sprites();
    std::erase_if(callout_places_, [this](const auto& entry) { return entry.second.frame != frame_; });
}

void scene_renderer::draw_message(const std::string& text) {
    if (!renderer_) return;
    ++frame_;
    SDL_SetRenderDrawColor(renderer_, 30, 22, 50, 255);
    SDL_RenderClear(renderer_);
    text_texture* t = text_for(text, {255, 255, 255, 255}, 44, false, false, reference_width - 160, TTF_WRAPPED_ALIGN_CENTER);
    if (!t) return;
    const SDL_Rect dst{(reference_width - t->width) / 2, (reference_height - t->height) / 2, t->width, t->height};
    if (SDL_Texture* texture = texture_of({t->picture, true, {255, 255, 255, 255}}))
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    SDL_RenderFlush(renderer_);
}

// What lies in a scroll view shows only inside its view.
bool scene_renderer::view_clip(const scene_object& object, SDL_Rect& clip) const {
    for (const scene_object* up = object.parent(); up; up = up->parent()) {
        const rect_transform* view = up->rect();
        if (!view || !up->get_component<scroll_view>()) continue;
        const placement at{view->local_to_world(), mapping_, {}};
        const vec2 lo = view->rect_min(), hi = lo + view->size();
        const SDL_FPoint a = at.screen(lo), b = at.screen(hi);
        clip = {int(std::floor(std::min(a.x, b.x))), int(std::floor(std::min(a.y, b.y))),
                int(std::ceil(std::abs(b.x - a.x))), int(std::ceil(std::abs(b.y - a.y)))};
        return true;
    }
    return false;
}

void scene_renderer::place(const callout_layer& layer, const std::vector<scene_object*>& callouts) {
    std::vector<callout_box> boxes;
    std::vector<scene_object*> placed;
    for (scene_object* c : callouts)
        if (const rect_transform* rect = c->rect()) {
            auto [lo, hi] = drawn_area(*c, *rect);
            boxes.push_back(box_on_canvas(*rect, lo, hi, mapping_));
            placed.push_back(c);
        }
    const std::vector<vec2> offsets =
        place_callouts(boxes, reference_width, callout_margin, callout_gap, layer.top_inset * mapping_.scale);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const handle id = placed[i]->id();
        const std::uint64_t key = (std::uint64_t(id.index) << 32) | id.generation;
        vec2 at = offsets[i];
        if (auto before = callout_places_.find(key); before != callout_places_.end()) {
            const vec2 way = offsets[i] - before->second.nudge;
            if (std::abs(way.x) + std::abs(way.y) > 0.5f) at = before->second.nudge + way * callout_ease;
        }
        callout_places_[key] = {at, frame_};
        nudges_[placed[i]] = at;
    }
}

// The nudge of the callout the object belongs to, if any.
vec2 scene_renderer::nudge_of(scene_object& object) const {
    if (nudges_.empty()) return {};
    for (scene_object* o = &object; o; o = o->parent())
        if (auto found = nudges_.find(o); found != nudges_.end()) return found->second;
    return {};
}

// The local rectangle an object's picture covers: its rect, or the box round its text when its
// image fits the text.
std::pair<vec2, vec2> scene_renderer::drawn_area(const scene_object& object, const rect_transform& rect) {
    const vec2 lo = rect.rect_min(), hi = lo + rect.size();
    const image* picture = object.get_component<image>();
    const text_label* label = object.get_component<text_label>();
    if (!picture || !picture->fit_text || !label || label->text.empty()) return {lo, hi};
    const text_texture* t = text_of(*label, rect);
    if (!t) return {lo, hi};
    vec2 half = vec2{float(std::min(t->widest, t->width)), float(t->height)} * (0.5f / text_pixels()) + text_margin;
    half.x = std::max(half.x, half.y);
    const vec2 centre = (lo + hi) * 0.5f;
    return {centre - half, centre + half};
}

void scene_renderer::draw_object(scene_object& object) {
    const rect_transform* rect = object.rect();
    if (!rect) return;
    SDL_Rect clip;
    set_clip(view_clip(object, clip) ? &clip : nullptr);
    nudge_ = nudge_of(object);
    for (const image* picture : object.get_components<image>())
        if (picture->active_and_enabled()) draw_image(*picture, *rect);
    for (const text_label* label : object.get_components<text_label>())
        if (label->active_and_enabled()) draw_text(*label, *rect);
}

// An animator on the image's object decides the frame; otherwise the image's own sprite shows.
std::shared_ptr<const sprite> scene_renderer::shown_sprite(const image& picture) {
    if (const auto* playing = picture.object().get_component<animator>()) {
        const std::string frame = playing->current_frame();
        if (!frame.empty()) return find_sprite(frame);
    }
    return picture.picture;
}

// The place in drawing order of the last object whose picture hides the whole canvas; 0 when none does.
std::size_t scene_renderer::last_cover(const std::vector<scene_object*>& drawn) {
    for (std::size_t i = drawn.size(); i-- > 0;)
        if (covers_canvas(*drawn[i])) return i;
    return 0;
}

// Opaque, at full strength, whole, unturned and over every pixel of the canvas.
bool scene_renderer::covers_canvas(scene_object& object) {
    const rect_transform* rect = object.rect();
    SDL_Rect clip;
    const vec2 nudge = nudge_of(object);
    if (!rect || view_clip(object, clip) || nudge.x != 0 || nudge.y != 0) return false;
    for (const image* picture : object.get_components<image>()) {
        if (!picture->active_and_enabled() || to_sdl(picture->tint).a != 255 || picture->fill != fill_method::none)
            continue;
        const std::shared_ptr<const sprite> shown = shown_sprite(*picture);
        if (!shown && picture->corner_radius > 0) continue;
        auto [lo, hi] = drawn_area(object, *rect);
        if (shown && picture->preserve_aspect) fit_aspect(lo, hi, shown->size());
        const placement at{rect->local_to_world(), mapping_, {}};
        const SDL_FPoint p0 = at.screen(lo), p1 = at.screen({hi.x, lo.y}), p3 = at.screen({lo.x, hi.y});
        if (p0.y != p1.y || p0.x != p3.x) continue;
        if (std::min(p0.x, p1.x) > 0 || std::max(p0.x, p1.x) < reference_width || std::min(p0.y, p3.y) > 0 ||
            std::max(p0.y, p3.y) < reference_height)
            continue;
        if (!shown) return true;
        if (const sprite_texture_entry* entry = sprite_texture(*shown); entry && entry->opaque) return true;
    }
    return false;
}

void scene_renderer::draw_image(const image& picture, const rect_transform& rect) {
    const SDL_Color tint = to_sdl(picture.tint);
    if (tint.a == 0) return;
    const placement at{rect.local_to_world(), mapping_, nudge_};
    auto [lo, hi] = drawn_area(picture.object(), rect);
    const std::shared_ptr<const sprite> shown = shown_sprite(picture);
    sprite_texture_entry* entry = shown ? sprite_texture(*shown) : nullptr;
    if (shown && !entry) return;  // a broken sprite was reported when it failed to load
    if (entry && picture.preserve_aspect) fit_aspect(lo, hi, shown->size());
    const float amount = picture.fill == fill_method::none ? 1 : std::clamp(picture.fill_amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (!entry && picture.fill == fill_method::radial) {
        if (sdl_draws()) fill_fan(renderer_, nullptr, at, radial_sector(lo, hi, amount), lo, hi, tint);
        return;
    }
    // Blending an opaque picture drawn at full strength changes nothing and costs the most per pixel.
    const bool blend = !entry || !entry->opaque || tint.a != 255;
    if (picture.fill == fill_method::radial) {
        if (SDL_Texture* texture = sdl_draws() ? texture_of({entry->picture, blend, {255, 255, 255, 255}}) : nullptr)
            fill_fan(renderer_, texture, at, radial_sector(lo, hi, amount), lo, hi, tint);
        return;
    }
    const int tw = entry ? entry->picture.pixels->w : 0, th = entry ? entry->picture.pixels->h : 0;
    SDL_Rect src{0, 0, tw, th};
    if (picture.fill == fill_method::horizontal) {
        hi.x = lo.x + (hi.x - lo.x) * amount;
        src.w = int(std::lround(tw * amount));
    } else if (picture.fill == fill_method::vertical) {
        hi.y = lo.y + (hi.y - lo.y) * amount;
        src.h = int(std::lround(th * amount));
        src.y = th - src.h;
    }
    if (!entry) {
        fill_box(at, lo, hi, picture.corner_radius, tint);
        return;
    }
    copy_to_rect({entry->picture, blend, tint}, &src, at, lo, hi);
}

void scene_renderer::draw_text(const text_label& label, const rect_transform& rect) {
    const SDL_Color tint = to_sdl(label.tint);
    if (label.text.empty() || tint.a == 0) return;
    const vec2 lo = rect.rect_min(), hi = lo + rect.size();
    const int column = static_cast<int>(label.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(label.alignment) / 3;     // upper, middle, lower
    text_texture* t = text_of(label, rect);
    if (!t) return;
    const vec2 text_size = vec2{float(t->width), float(t->height)} * (1 / text_pixels());
    const float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - text_size.x) / 2 : hi.x - text_size.x;
    const float y = row == 0 ? hi.y - text_size.y : row == 1 ? (lo.y + hi.y - text_size.y) / 2 : lo.y;
    copy_to_rect({t->picture, true, {255, 255, 255, tint.a}}, nullptr, {rect.local_to_world(), mapping_, nudge_}, {x, y},
                 vec2{x, y} + text_size);
}

scene_renderer::text_texture* scene_renderer::text_of(const text_label& label, const rect_transform& rect) {
    const int column = static_cast<int>(label.alignment) % 3;
    const int align = column == 0 ? TTF_WRAPPED_ALIGN_LEFT : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT;
    const int wrap = std::max(0, int(std::lround(rect.size().x * text_pixels())));
    return text_for(label.text, to_sdl(label.tint), int(std::lround(label.font_size * text_pixels())), label.bold,
                    label.outline, wrap, align);
}

scene_renderer::sprite_texture_entry* scene_renderer::sprite_texture(const sprite& picture) {
    auto found = sprites_.find(picture.path);
    if (found == sprites_.end()) {
        if (!picture.image) log_warning("sprite " + picture.path + " has no picture; it is not drawn");
        found = sprites_.emplace(picture.path, picture.image ? entry_of(picture, rasterize(*picture.image, pixel_scale_))
                                                           : sprite_texture_entry{})
                    .first;
    }
    found->second.last_frame = frame_;
    return found->second.picture.pixels ? &found->second : nullptr;
}

scene_renderer::sprite_texture_entry scene_renderer::entry_of(const sprite& picture, sprite_pixels pixels) {
    if (!pixels.surface) {
        log_warning("sprite " + picture.path + " cannot be decoded: " + pixels.error);
        return {};
    }
    return {{std::move(pixels.surface), nullptr}, pixels.opaque, frame_};
}

// The sprites the frame shows that have no texture yet are rasterized together, so the first frame,
// or a panel full of new pictures, waits for the slowest of a few threads instead of for all in turn.
void scene_renderer::load_sprites_of(const std::vector<scene_object*>& drawn) {
    std::vector<std::shared_ptr<const sprite>> missing;
    for (const scene_object* object : drawn)
        for (const image* picture : object->get_components<image>()) {
            if (!picture->active_and_enabled()) continue;
            std::shared_ptr<const sprite> shown = shown_sprite(*picture);
            if (!shown || !shown->image || sprites_.contains(shown->path)) continue;
            if (std::none_of(missing.begin(), missing.end(), [&](const auto& m) { return m->path == shown->path; }))
                missing.push_back(std::move(shown));
        }
    if (missing.size() < 2) return;  // one is as quick where it is drawn
    std::vector<const texture*> pictures;
    for (const auto& m : missing) pictures.push_back(m->image.get());
    std::vector<sprite_pixels> pixels = rasterize_all(pictures, pixel_scale_);
    for (std::size_t i = 0; i < missing.size(); ++i) sprites_.emplace(missing[i]->path, entry_of(*missing[i], std::move(pixels[i])));
}

// Sprites are rasterized for the output's pixels. A window resized to another scale draws them anew
// once its size has held still for a moment; while it is being dragged the old ones are resampled.
void scene_renderer::follow_output_scale() {
    float scale = 1;
    SDL_RenderGetScale(renderer_, &scale, nullptr);
    if (!(scale > 0)) scale = 1;
    if (scale != seen_scale_) {
        seen_scale_ = scale;
        still_frames_ = 0;
    }
    if (scale == pixel_scale_ || (++still_frames_ < scale_settle_frames && !sprites_.empty())) return;
    pixel_scale_ = scale;
    sprites_.clear();
}

// Rendered in the text's colour: an untinted copy is our own blend. Its strength is applied when
// drawn, so a fading text keeps its pixels. An outline is a black copy
// underneath.
scene_renderer::text_texture* scene_renderer::text_for(const std::string& text, SDL_Color colour, int size, bool bold,
                                                       bool outline, int wrap, int align) {
    const std::string key = text + '\x1f' + std::to_string(size) + (bold ? 'b' : '-') + (outline ? 'o' : '-') +
                            std::to_string(wrap) + '/' + std::to_string(align) + '#' +
                            std::to_string((colour.r << 16) | (colour.g << 8) | colour.b);
    if (auto found = texts_.find(key); found != texts_.end()) {
        found->second.last_frame = frame_;
        return &found->second;
    }
    TTF_Font* font = font_.at_size(size);
    if (!font) return nullptr;
    TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, align);
    const int thickness = outline ? std::max(1, size / 14) : 0;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {colour.r, colour.g, colour.b, 255}, Uint32(wrap));
    if (surface && outline) {
        TTF_SetFontOutline(font, thickness);
        SDL_Surface* under = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {0, 0, 0, 255}, Uint32(wrap));
        TTF_SetFontOutline(font, 0);
        if (under) {
            SDL_Rect at{thickness, thickness, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, under, &at);
            SDL_FreeSurface(surface);
            surface = under;
        }
    }
    if (!surface) return nullptr;
    text_texture entry{{surface_ptr(surface), nullptr}, surface->w, surface->h, widest_line(font, text) + 2 * thickness,
                       frame_};
    return &(texts_[key] = std::move(entry));
}

// A picture that failed keeps its empty place, so it is reported once.
void scene_renderer::forget_unused_sprites() {
    const std::size_t freed = std::erase_if(sprites_, [this](const auto& entry) {
        return entry.second.picture.pixels && entry.second.last_frame + sprite_keep_frames < frame_;
    });
    if (freed > 0) malloc_trim(0);  // large pictures freed in the middle of the heap stay resident otherwise
}

void scene_renderer::forget_unused_texts() {
    std::erase_if(texts_, [this](const auto& entry) { return entry.second.last_frame + text_keep_frames < frame_; });
}

}  // namespace engine::sdl
