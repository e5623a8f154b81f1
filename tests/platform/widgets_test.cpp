// The pointer router on small widget trees: clicks need press and release on one widget without a
// drag, the front-most graphic blocks what lies behind, a slider follows the pointer and shows its
// value, a scroll view drags and wheels within its content and hides the hits outside its view.
#include <functional>
#include <string>
#include <vector>

#include "platform/widgets.h"
#include "support/world_fixture.h"

namespace {

using engine::pointer_event_kind;
using engine::vec2;

// Events go straight to the router with a freshly built list of active objects, so a change of
// activity counts from the next event. The canvas is centred on the origin and serves as screen
// and world alike.
class pointer_router_test : public world_test {
protected:
    engine::pointer_router router;
    engine::scene_object* root = nullptr;

    void SetUp() override {
        world_test::SetUp();
        root = w.create_object("canvas", nullptr, true);
        root->rect()->size_delta = {1080, 1920};
    }

    // The position is that of the object's centre, measured from the centre of its parent, unless
    // a test changes the anchors or pivot.
    engine::scene_object* add(const char* name, engine::scene_object* parent, vec2 at, vec2 size) {
        engine::scene_object* o = w.create_object(name, parent, true);
        o->rect()->anchored_position = at;
        o->rect()->size_delta = size;
        return o;
    }
    engine::button* add_button(const char* name, engine::scene_object* parent, vec2 at, vec2 size, int& clicks) {
        engine::scene_object* o = add(name, parent, at, size);
        o->add_component<engine::image>();
        auto* b = o->add_component<engine::button>();
        // The counter is held by reference and must outlive the button's last click.
        b->on_click.add([&clicks] { ++clicks; });
        return b;
    }

    // Lists parents before their children and siblings in order, so what is drawn later, and lies
    // in front, comes later in the list. An inactive object is left out with everything below it.
    std::vector<engine::scene_object*> drawn() const {
        std::vector<engine::scene_object*> all;
        std::function<void(engine::scene_object&)> walk = [&](engine::scene_object& o) {
            if (!o.active_in_hierarchy()) return;
            all.push_back(&o);
            for (engine::scene_object* c : o.children()) walk(*c);
        };
        walk(*root);
        return all;
    }
    void send(pointer_event_kind kind, vec2 at, vec2 scroll = {}) {
        engine::pointer_event e;
        e.kind = kind;
        e.screen = at;
        e.world = at;
        e.scroll = scroll;
        router.dispatch(e, drawn());
    }
    // The stop half way makes the pointer travel in two moves before the release.
    void drag(vec2 from, vec2 to) {
        send(pointer_event_kind::pressed, from);
        send(pointer_event_kind::moved, (from + to) * 0.5f);
        send(pointer_event_kind::moved, to);
        send(pointer_event_kind::released, to);
    }
    void tap(vec2 at) {
        send(pointer_event_kind::pressed, at);
        send(pointer_event_kind::released, at);
    }
};

TEST_F(pointer_router_test, AClickIsAPressAndReleaseOnTheSameButtonAndTheFrontMostGraphicTakesIt) {
    int behind = 0, other = 0;
    add_button("behind", root, {0, 0}, {200, 100}, behind);
    add_button("other", root, {0, 300}, {200, 100}, other);
    tap({10, 10});
    EXPECT_EQ(behind, 1);
    send(pointer_event_kind::pressed, {10, 10});
    // This point is on the other button, which saw no press, so neither of them counts a click.
    send(pointer_event_kind::released, {10, 300});
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(other, 0);

    // Added last, the panel covers both buttons. It has a graphic but no button, so it takes the
    // tap without acting on it.
    engine::scene_object* panel = add("panel", root, {0, 0}, {1080, 1920});
    panel->add_component<engine::image>();
    tap({10, 10});
    EXPECT_EQ(behind, 1);
    // An inactive panel is no longer in the drawn list, and the same tap reaches the button again.
    panel->set_active(false);
    tap({10, 10});
    EXPECT_EQ(behind, 2);
}

TEST_F(pointer_router_test, ASliderFollowsThePointerFromPressToReleaseAndShowsItsValue) {
    engine::scene_object* bar = add("bar", root, {0, 40}, {640, 60});
    engine::scene_object* fill = add("fill", bar, {0, 0}, {640, 24});
    auto* picture = fill->add_component<engine::image>();
    picture->fill = engine::fill_method::horizontal;
    // The fill lies over the bar, so it is taken out of hit testing to leave the pointer to the
    // slider.
    picture->hit_target = false;
    engine::scene_object* knob = add("knob", bar, {-320, 0}, {60, 60});
    knob->add_component<engine::image>();
    auto* s = bar->add_component<engine::slider>();
    s->min_value = 1;
    s->max_value = 5;
    // The slider finds its fill and its handle by the names of these child objects.
    s->fill_rect = "fill";
    s->handle_rect = "knob";
    std::vector<float> seen;
    s->on_value_changed.add([&seen](float v) { seen.push_back(v); });

    // The bar runs from x = -320 to 320, so -160 is a quarter of the way: 1 + 0.25 * (5 - 1) = 2.
    // Only x counts, as the next move, with another y, shows.
    send(pointer_event_kind::pressed, {-160, 40});
    EXPECT_FLOAT_EQ(s->value(), 2);
    send(pointer_event_kind::moved, {0, 60});
    EXPECT_FLOAT_EQ(s->value(), 3);
    EXPECT_FLOAT_EQ(picture->fill_amount, 0.5f);
    EXPECT_FLOAT_EQ(knob->rect()->anchored_position.x, 0);
    send(pointer_event_kind::moved, {900, 200});  // far outside: clamped, still dragging
    EXPECT_FLOAT_EQ(s->value(), 5);
    send(pointer_event_kind::released, {900, 200});
    // After the release the slider no longer follows, although this point is on the bar.
    send(pointer_event_kind::moved, {-320, 40});
    EXPECT_FLOAT_EQ(s->value(), 5);
    // One call for each change of value; the release at the clamped end adds none.
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 5}));

    // Setting the value from code moves the parts as well: (1.5 - 1) / 4 = 0.125 of the bar, which
    // puts the knob at -320 + 80 = -240.
    s->set_value(1.5f);
    EXPECT_FLOAT_EQ(knob->rect()->anchored_position.x, -240);
    EXPECT_FLOAT_EQ(picture->fill_amount, 0.125f);
}

// The view is 1180 high with its top edge at 590 and its bottom at -590. The content is 2520 high,
// so it can scroll by 1340. At offset 0 the top card is centred at y = 390 and the hidden card at
// -970.
class scroll_view_test : public pointer_router_test {
protected:
    engine::scroll_view* view = nullptr;
    engine::scene_object* content = nullptr;
    int top_clicks = 0, hidden_clicks = 0;

    void SetUp() override {
        pointer_router_test::SetUp();
        engine::scene_object* list = add("list", root, {0, 0}, {940, 1180});
        list->add_component<engine::image>();
        view = list->add_component<engine::scroll_view>();
        view->content = "content";
        content = add("content", list, {0, 0}, {900, 2520});
        // Anchors and pivot at the top centre line up the top edges at offset 0, so the anchored y
        // is the distance scrolled.
        content->rect()->anchor_min = content->rect()->anchor_max = content->rect()->pivot = {0.5f, 1};
        // Placed from the content's centre, 1260 below the view's top edge at 590.
        add_button("top card", content, {0, 1060}, {280, 380}, top_clicks);
        add_button("hidden card", content, {0, -300}, {280, 380}, hidden_clicks);
    }
    float offset() const { return content->rect()->anchored_position.y; }
};

TEST_F(scroll_view_test, ADragMovesTheContentWithinItsOverhangAndDoesNotClickTheCardItStartedOn) {
    // The press lands on the top card, which spans y from 200 to 580, yet the movement goes to the
    // view.
    drag({0, 300}, {0, 700});
    EXPECT_FLOAT_EQ(offset(), 400);
    EXPECT_EQ(top_clicks, 0);
    EXPECT_NEAR(view->normalized_position.y, 1 - 400.0f / 1340, 1e-5f);
    // Two drags of 1000 would bring the offset to 2400; it stops at 2520 - 1180 = 1340.
    drag({0, -500}, {0, 500});
    drag({0, -500}, {0, 500});
    EXPECT_FLOAT_EQ(offset(), 1340);  // the bottom edge of the content stays at the view's
    EXPECT_FLOAT_EQ(view->normalized_position.y, 0);
    drag({0, 500}, {0, -500});
    drag({0, 500}, {0, -500});
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FLOAT_EQ(view->normalized_position.y, 1);
}

TEST_F(scroll_view_test, TheWheelScrollsTheViewUnderThePointer) {
    // A negative wheel value scrolls down the content, which raises the offset. The five steps
    // back are more than the two taken, so the offset stops at 0.
    send(pointer_event_kind::scrolled, {0, 0}, {0, -2});
    EXPECT_FLOAT_EQ(offset(), 2 * engine::scroll_view::wheel_step);
    send(pointer_event_kind::scrolled, {0, 0}, {0, 5});
    EXPECT_FLOAT_EQ(offset(), 0);
    send(pointer_event_kind::scrolled, {0, 900}, {0, -2});  // outside the view
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(scroll_view_test, OnlyCardsInsideTheViewCanBeTapped) {
    // The hidden card lies below the view; the list's own graphic is not there either.
    tap({0, -970});
    EXPECT_EQ(hidden_clicks, 0);
    tap({0, 390});
    EXPECT_EQ(top_clicks, 1);
    // Scrolling by 1000 brings the hidden card's centre from -970 to 30, inside the view.
    drag({0, -400}, {0, 600});
    tap({0, 30});
    EXPECT_EQ(hidden_clicks, 1);
}

TEST_F(pointer_router_test, AToggleFlipsAndADropDownMovesToItsNextOptionOnAClick) {
    engine::scene_object* t = add("toggle", root, {0, 0}, {100, 100});
    auto* on_off = t->add_component<engine::toggle>();
    engine::scene_object* d = add("dropdown", root, {0, 300}, {300, 100});
    auto* menu = d->add_component<engine::dropdown>();
    menu->options = {"a", "b", "c"};
    tap({0, 0});
    EXPECT_TRUE(on_off->is_on());
    tap({0, 0});
    EXPECT_FALSE(on_off->is_on());
    // A toggle that is not interactable keeps its state when tapped.
    on_off->interactable = false;
    tap({0, 0});
    EXPECT_FALSE(on_off->is_on());
    // The dropdown starts at option 0 and wraps to it after the last.
    for (int expected : {1, 2, 0}) {
        tap({0, 300});
        EXPECT_EQ(menu->value(), expected);
    }
}

// The observer hears a delivered click before the listeners do (a listener may hide the button) and
// hears nothing of a click the button refuses.
TEST_F(pointer_router_test, TheClickObserverHearsDeliveredClicksBeforeTheListeners) {
    std::vector<std::string> heard;
    engine::observe_clicks([&heard](const engine::button& b) { heard.push_back(b.object().name()); });
    int clicks = 0;
    engine::button* open = add_button("open", root, {0, 0}, {200, 100}, clicks);
    open->on_click.add([&heard, open] {
        heard.push_back("listener");
        // Hides the button during its own click, so the direct click() further down is refused and
        // neither the observer nor a listener hears it.
        open->object().set_active(false);
    });
    int refused = 0;
    add_button("locked", root, {0, 300}, {200, 100}, refused)->interactable = false;
    tap({10, 10});
    tap({10, 300});
    open->click();
    // There is one observer for all buttons, and this one holds a reference to a local variable,
    // so it has to be removed before the test ends.
    engine::observe_clicks({});
    open->object().set_active(true);
    tap({10, 10});
    // The last click, after observing stopped, reaches the listener alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"open", "listener", "listener"}));
    // The first and the last tap; the click() made while the button was hidden is not counted.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(refused, 0);
}

}  // namespace
