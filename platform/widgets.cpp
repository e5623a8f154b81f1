// Widget value changes (an event fires only when the value really changes) and the pointer router.
#include "platform/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"
#include "platform/transform.h"

namespace engine {
namespace {

// Turns pointer events into handler calls and widget changes. The router finds the front-most
// object under the pointer, then climbs from it to the nearest object that takes the kind of input
// at hand. A press is remembered per button with the objects it chose, and later moves and the
// release act on that record rather than on a new search. Widgets store a new value before
// announcing it, so a listener reading the widget sees the new state. The setters don't ask
// whether a widget is interactable; the router does that for user input.
pointer_handler* handler_on(const scene_object& o) {
    for (const auto& c : o.components())
        if (auto* h = dynamic_cast<pointer_handler*>(c.get()); h && c->active_and_enabled()) return h;
    return nullptr;
}

template <class... W>
bool has_live(const scene_object& o) {
    return ((o.get_component<W>() && o.get_component<W>()->active_and_enabled()) || ...);
}

// The search starts with the object itself, and a null start gives null, so a miss needs no
// special case in the callers.
template <class Pred>
scene_object* nearest(scene_object* o, Pred&& wanted) {
    for (; o; o = o->parent())
        if (wanted(*o)) return o;
    return nullptr;
}

bool has_handler(const scene_object& o) { return handler_on(o) != nullptr; }
// A live handler takes clicks, drags and the wheel alike. A handler on a label inside a button
// therefore claims the click, and the button isn't clicked.
bool takes_clicks(const scene_object& o) { return handler_on(o) || has_live<button, toggle, dropdown>(o); }
bool takes_drags(const scene_object& o) { return handler_on(o) || has_live<slider, scroll_view>(o); }
bool takes_wheel(const scene_object& o) { return handler_on(o) || has_live<scroll_view>(o); }

// A handler alone doesn't make an object hittable: it needs a live graphic with hit_target set or
// a live widget. It can still get events by way of a child that is hit.
bool hit_target(const scene_object& o) {
    for (const graphic* g : o.get_components<graphic>())
        if (g->active_and_enabled() && g->hit_target) return true;
    return has_live<button, slider, toggle, dropdown, scroll_view>(o);
}

// Inside the object's rectangle and inside the view of every scroll view it lies in.
bool hit_at(const scene_object& o, vec2 point) {
    const rect_transform* rect = o.rect();
    if (!rect || !hit_target(o) || !rect->contains_world_point(point)) return false;
    // Content scrolled out of view may still have a rectangle under the pointer, so each enclosing
    // scroll view must contain the point as well.
    for (const scene_object* up = o.parent(); up; up = up->parent())
        if (up->get_component<scroll_view>() && up->rect() && !up->rect()->contains_world_point(point)) return false;
    return true;
}

// The rectangle's corners in world space (widgets are not rotated).
struct world_box {
    vec2 lo, hi;
    static world_box of(const rect_transform& r) {
        const matrix4 m = r.local_to_world();
        const vec2 lo = r.rect_min(), hi = lo + r.size();
        const vec3 a = m.transform_point({lo.x, lo.y, 0}), b = m.transform_point({hi.x, hi.y, 0});
        // A negative scale swaps the corners, hence the sorting.
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
};

// How far the content may move along one axis: its near edge from the view's, within the overhang.
float clamped_move(float content_lo, float content_hi, float view_lo, float view_hi, float wanted, bool up_axis) {
    // Content smaller than the view has no overhang and is pinned to the view's top or left edge.
    // With a view from 0 to 100 and content from -200 to 100, the overhang is 200: asking for 50
    // upwards gives 50, while asking for -30 gives 0 because the top edge is already at its
    // lowest.
    const float overhang = std::max(0.0f, (content_hi - content_lo) - (view_hi - view_lo));
    if (up_axis) {  // the top edge runs from the view's top up to overhang above it
        const float top = std::clamp(content_hi + wanted, view_hi, view_hi + overhang);
        return top - content_hi;
    }
    const float left = std::clamp(content_lo + wanted, view_lo - overhang, view_lo);
    return left - content_lo;
}

// One observer for the whole process, empty until set; setting another replaces it.
std::function<void(const button&)>& click_observer() {
    static std::function<void(const button&)> observer;
    return observer;
}

}  // namespace

void observe_clicks(std::function<void(const button&)> observer) { click_observer() = std::move(observer); }

scene_object* front_most_at(vec2 world_point, const std::vector<scene_object*>& drawn) {
    // The list runs from back to front, so the search goes from its end.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (hit_at(**it, world_point)) return *it;
    return nullptr;
}

void button::click() {
    if (!interactable || !active_and_enabled()) return;
    // The observer is told before the listeners run, so it sees the button as it was when clicked.
    if (const auto& observer = click_observer()) observer(*this);
    on_click.invoke();
}

void input_field::set_text(std::string value) {
    // Returning on an equal value also stops two listeners that copy the text to each other from
    // going round forever.
    if (value == text_) return;
    text_ = std::move(value);
    on_value_changed.invoke(text_);
}

void slider::set_value(float v) {
    // The bounds are sorted because clamp needs the lower one first, and a slider may run from a
    // high minimum to a low maximum.
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    if (whole_numbers) v = std::round(v);
    // Compared after clamping and rounding, so with whole numbers a drag from 3.1 to 3.4 stays at
    // 3 and fires nothing.
    if (v == value_) return;
    value_ = v;
    show_value();
    on_value_changed.invoke(value_);
}

void slider::set_value_at(vec2 world_point) {
    const rect_transform* rect = object().rect();
    // A rectangle without width would make the division below meaningless.
    if (!rect || rect->size().x <= 0) return;
    const vec3 local = rect->local_to_world().inverse().transform_point({world_point.x, world_point.y, 0});
    // With a width of 200 and a centred pivot the left edge is -100, so a local x of 50 gives
    // 0.75, or 7.5 on a range of 0 to 10.
    const float along = std::clamp((local.x - rect->rect_min().x) / rect->size().x, 0.0f, 1.0f);
    set_value(min_value + (max_value - min_value) * along);
}

// The fill and the handle follow the value, whoever set it.
void slider::show_value() {
    // Without an object or a rectangle only the visuals are skipped; the value is kept and its
    // event still fires.
    if (!attached() || !object().rect()) return;
    const rect_transform& rect = *object().rect();
    const float span = max_value - min_value;
    // An empty range shows as 0 instead of dividing by zero.
    const float along = span == 0 ? 0 : std::clamp((value_ - min_value) / span, 0.0f, 1.0f);
    if (scene_object* fill = fill_rect.empty() ? nullptr : object().find_descendant(fill_rect))
        if (image* picture = fill->get_component<image>()) picture->fill_amount = along;
    if (scene_object* knob = handle_rect.empty() ? nullptr : object().find_descendant(handle_rect)) {
        if (rect_transform* r = knob->rect()) {
            const float anchor_x = rect.rect_min().x + r->anchor_min.x * rect.size().x;
            // The anchored position counts from the anchor, so the anchor's own x is taken off.
            // With a left edge of -100, a width of 200, an anchor at 0.5 and along 0.75, the
            // anchor is at 0 and the knob goes to 50.
            r->anchored_position.x = rect.rect_min().x + along * rect.size().x - anchor_x;
        }
    }
}

void toggle::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    on_value_changed.invoke(on_);
}

void dropdown::set_value(int v) {
    // Without options there is no valid upper bound to clamp to, so the value is kept as given.
    if (!options.empty()) v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    on_value_changed.invoke(value_);
}

void scroll_view::scroll_by(vec2 world_offset) {
    const rect_transform* view = object().rect();
    scene_object* inner = content.empty() ? nullptr : object().find_descendant(content);
    rect_transform* moved = inner ? inner->rect() : nullptr;
    if (!view || !moved) return;
    const world_box v = world_box::of(*view), c = world_box::of(*moved);
    const vec2 move{horizontal ? clamped_move(c.lo.x, c.hi.x, v.lo.x, v.hi.x, world_offset.x, false) : 0,
                    vertical ? clamped_move(c.lo.y, c.hi.y, v.lo.y, v.hi.y, world_offset.y, true) : 0};
    // The limits were worked out in world units, but anchored positions are local: a world move of
    // 30 at scale 2 becomes 15. An axis with zero scale is left alone.
    const vec3 scale = view->lossy_scale();
    if (scale.x != 0) moved->anchored_position.x += move.x / scale.x;
    if (scale.y != 0) moved->anchored_position.y += move.y / scale.y;
    // Measured again because the content has just moved. With 200 of overhang and the content's
    // top 50 above the view's, y is 1 - 50 / 200 = 0.75, so 1 means the top; x is 0 at the left.
    // An axis whose content fits keeps its old value.
    const world_box now = world_box::of(*moved);
    const float over_x = (now.hi.x - now.lo.x) - (v.hi.x - v.lo.x), over_y = (now.hi.y - now.lo.y) - (v.hi.y - v.lo.y);
    if (over_x > 0) normalized_position.x = std::clamp((v.lo.x - now.lo.x) / over_x, 0.0f, 1.0f);
    if (over_y > 0) normalized_position.y = std::clamp(1 - (now.hi.y - v.hi.y) / over_y, 0.0f, 1.0f);
}

void pointer_router::dispatch(const pointer_event& event, const std::vector<scene_object*>& drawn) {
    scene_object* hit = front_most_at(event.world, drawn);
    // Hover is settled before the event itself, so a handler hears that the pointer entered before
    // it hears of a press.
    hover(event, hit);
    switch (event.kind) {
        case pointer_event_kind::pressed: pressed(event, hit); break;
        case pointer_event_kind::released: released(event, hit); break;
        case pointer_event_kind::moved: moved(event); break;
        case pointer_event_kind::scrolled: scrolled(event, hit); break;
    }
}

// Only the hover ends; the presses are left as they are.
void pointer_router::pointer_gone(const pointer_event& last) { hover(last, nullptr); }

pointer_event_data pointer_router::data(const pointer_event& event, const press& p) const {
    return {event.button, event.screen, p.start, event.screen - p.last, event.scroll};
}

void pointer_router::hover(const pointer_event& event, scene_object* hit) {
    scene_object* now = nearest(hit, has_handler);
    // Moving between children of the same handler ends here, so it gets no leave and enter calls
    // in between.
    if (now == hovered_.get()) return;
    const pointer_event_data d{event.button, event.screen, {}, {}, {}};
    if (scene_object* before = hovered_.get())
        if (pointer_handler* h = handler_on(*before)) h->pointer_left(d);
    hovered_ = now;
    if (now)
        if (pointer_handler* h = handler_on(*now)) h->pointer_entered(d);
}

void pointer_router::pressed(const pointer_event& event, scene_object* hit) {
    press& p = press_of(event.button);
    // The searches are separate, so one press can serve several objects: on an image inside a
    // button inside a scroll view, the button is up for the click and the scroll view for the
    // drag. Only the left button drags.
    p = {true, false, event.screen, event.screen, event.world,
         nearest(hit, has_handler), nearest(hit, takes_clicks),
         event.button == pointer_button::left ? nearest(hit, takes_drags) : nullptr};
    const pointer_event_data d = data(event, p);
    if (scene_object* o = p.handler.get())
        if (pointer_handler* h = handler_on(*o)) h->pointer_pressed(d);
    if (scene_object* o = p.dragged.get()) {
        if (pointer_handler* h = handler_on(*o)) h->drag_may_start(d);
        // The slider jumps to the pointer at once, without waiting for the drag threshold.
        if (slider* s = o->get_component<slider>(); s && s->interactable) s->set_value_at(event.world);
    }
}

void pointer_router::moved(const pointer_event& event) {
    for (press& p : presses_) {
        if (!p.down || !p.dragged) continue;
        scene_object& target = *p.dragged;
        const pointer_event_data d = data(event, p);
        if (!p.dragging) {
            const vec2 gone = event.screen - p.start;
            // Squares are compared to avoid a root. The last positions stay at the press point
            // until the threshold is passed, so the first drag step covers the whole distance and
            // the content catches up with the pointer.
            if (gone.x * gone.x + gone.y * gone.y < drag_threshold * drag_threshold) continue;
            p.dragging = true;
            if (pointer_handler* h = handler_on(target)) h->drag_began(d);
        }
        if (slider* s = target.get_component<slider>(); s && s->interactable) s->set_value_at(event.world);
        if (scroll_view* v = target.get_component<scroll_view>()) v->scroll_by(event.world - p.last_world);
        if (pointer_handler* h = handler_on(target)) h->dragged(d);
        // Updated after the calls above, which need the previous position for their deltas.
        p.last = event.screen;
        p.last_world = event.world;
    }
}

void pointer_router::released(const pointer_event& event, scene_object* hit) {
    press& p = press_of(event.button);
    // A release whose press was never seen here is ignored.
    if (!p.down) return;
    const pointer_event_data d = data(event, p);
    // The record is copied and cleared before any callback, so the button already counts as up
    // while they run. The event data is built earlier because it reads the record.
    const press was = p;
    p = {};
    if (scene_object* o = was.handler.get())
        if (pointer_handler* h = handler_on(*o)) h->pointer_released(d);
    scene_object* over = nearest(hit, takes_clicks);
    // A click needs the release to land on the object chosen at the press, with no drag in
    // between. Testing over first keeps two nulls from counting as a match.
    if (!was.dragging && over && over == was.clicked.get()) {
        if (pointer_handler* h = handler_on(*over)) h->pointer_clicked(d);
        // Handlers hear clicks of any button, widgets react only to the left one. The button
        // checks for itself whether it may be clicked, while the toggle and the dropdown are
        // checked here.
        if (event.button == pointer_button::left) {
            if (button* b = over->get_component<button>()) b->click();
            if (toggle* t = over->get_component<toggle>(); t && t->interactable && t->active_and_enabled())
                t->set_on(!t->is_on());
            if (dropdown* m = over->get_component<dropdown>();
                m && m->interactable && m->active_and_enabled() && !m->options.empty())
                m->set_value((m->value() + 1) % static_cast<int>(m->options.size()));
        }
    }
    if (!was.dragging) return;
    // The search returns only objects with a live handler, so the result is used without a test.
    // The drop is reported before the end of the drag.
    if (scene_object* target = nearest(hit, has_handler))
        handler_on(*target)->dropped(d);
    if (scene_object* o = was.dragged.get())
        if (pointer_handler* h = handler_on(*o)) h->drag_ended(d);
}

void pointer_router::scrolled(const pointer_event& event, scene_object* hit) {
    scene_object* target = nearest(hit, takes_wheel);
    if (!target) return;
    if (pointer_handler* h = handler_on(*target)) h->wheel_scrolled({event.button, event.screen, {}, {}, event.scroll});
    if (scroll_view* v = target->get_component<scroll_view>()) {
        // scroll_by takes world units and divides by the view's scale again, so one wheel step
        // moves the content by the same local distance at any scale.
        const vec3 scale = target->rect() ? target->rect()->lossy_scale() : vec3{1, 1, 1};
        // Turning the wheel towards you shows what lies further down.
        v->scroll_by({event.scroll.x * scroll_view::wheel_step * scale.x, -event.scroll.y * scroll_view::wheel_step * scale.y});
    }
}

}  // namespace engine
