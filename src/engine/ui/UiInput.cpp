/*
 * Turns pointer positions and keyboard text into calls on the widgets of one UI tree. Press
 * resolves the point to a set of handlers and stores it; Move and Release work from that set, and
 * Release resolves its own point again to decide whether the touch is a click. Handler nodes are
 * held through weak pointers between calls, so one destroyed in mid-touch simply drops out. Focus
 * is separate state that outlives the touch and is what the text calls read.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/Debuger.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiToggle.h"

#include <exception>

namespace {

bool PassesFilters(const UiNode& node, Vector2 point) {
    for (const UiNode* n = &node; n != nullptr; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            if (!c->IsRaycastLocationValid(point)) return false;
        }
    }
    return true;
}

// The cheap tests come first; PassesFilters climbs to the root and asks every component on the
// way, so it runs only for a target that contains the point.
bool IsHitHere(const UiNode& node, Vector2 point) {
    bool target = false;
    for (const auto& c : node.Components()) {
        const auto* graphic = dynamic_cast<const UiGraphic*>(c.get());
        if (graphic && graphic->RaycastTarget()) {
            target = true;
            break;
        }
    }
    // A screen cover also takes the touches beside the letterboxed canvas, as it is drawn there.
    return target && (node.FillsRoot() || node.Rect().Contains(point)) && PassesFilters(node, point);
}

// Front to back: later children over earlier ones, children over their parent.
UiNode* RaycastFrom(UiNode& node, Vector2 point) {
    // ActiveSelf is enough here: Raycast has checked everything above the start node, and the
    // descent stops at the first inactive node.
    if (!node.ActiveSelf()) return nullptr;
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children are tried before the parent's own rectangle is looked at, so a child that
        // sticks out of its parent can still be hit.
        if (UiNode* hit = RaycastFrom(**it, point)) return hit;
    }
    return IsHitHere(node, point) ? &node : nullptr;
}

// Handlers are game code: one that fails is logged, and the touch is still finished.
template <typename F>
void Guarded(const UiNode& node, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debuger::LogError("UiInput: " + std::string(what) + " of " + node.FullPath() + " failed: " + e.what());
    } catch (...) {
        Debuger::LogError("UiInput: " + std::string(what) + " of " + node.FullPath() + " failed");
    }
}

void PointerDown(UiNode& node) {
    if (auto* button = node.GetComponent<UiButton>()) Guarded(node, "press", [button] { button->PointerDown(); });
}

void PointerUp(UiNode& node) {
    if (auto* button = node.GetComponent<UiButton>()) Guarded(node, "release", [button] { button->PointerUp(); });
}

}  // namespace

UiNode* UiInput::Raycast(UiNode& root, Vector2 point) {
    if (!root.ActiveInHierarchy()) return nullptr;
    return RaycastFrom(root, point);
}

UiInput::Handlers UiInput::HandlersOf(UiNode* hit) {
    Handlers handlers;
    if (!hit) return handlers;
    handlers.receiver = hit->WeakRef();
    // One climb fills both slots independently, so a button inside a scroll rect yields both: a
    // tap clicks the button, a drag scrolls. An unset weak pointer counts as expired, which is how
    // the nearest match wins.
    for (UiNode* n = hit; n != nullptr; n = n->Parent()) {
        if (handlers.click.expired() &&
            (n->GetComponent<UiButton>() || n->GetComponent<UiToggle>() || n->GetComponent<UiInputField>())) {
            handlers.click = n->WeakRef();
        }
        if (handlers.drag.expired() && (n->GetComponent<UiScrollRect>() || n->GetComponent<UiSlider>())) {
            handlers.drag = n->WeakRef();
        }
    }
    // With neither handler the receiver stays the hit graphic itself, so a plain background image
    // still takes the touch away from the scene.
    if (auto click = handlers.click.lock()) {
        handlers.receiver = click;
    } else if (auto drag = handlers.drag.lock()) {
        handlers.receiver = drag;
    }
    return handlers;
}

std::string UiInput::PathOf(const std::weak_ptr<UiNode>& node) {
    auto n = node.lock();
    return n ? n->FullPath() : std::string("none");
}

UiTouchResult UiInput::Current() const {
    UiTouchResult result;
    result.taken = m_pressTaken;
    result.hitPath = m_pressPath;
    return result;
}

UiTouchResult UiInput::Press(Vector2 point) {
    if (m_pressed) Cancel();
    m_press = HandlersOf(Raycast(point));
    m_pressPath = PathOf(m_press.receiver);
    m_pressTaken = !m_press.receiver.expired();
    if (auto focused = m_focused.lock(); focused && focused != m_press.click.lock()) {
        if (auto* field = focused->GetComponent<UiInputField>()) field->SetFocused(false);
        m_focused.reset();
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = point;
    m_lastPoint = point;
    if (auto click = m_press.click.lock()) PointerDown(*click);
    SlideTo(point);
    return Current();
}

// A slider follows the finger from the press on, without waiting for a drag.
void UiInput::SlideTo(Vector2 point) {
    auto drag = m_press.drag.lock();
    auto* slider = drag ? drag->GetComponent<UiSlider>() : nullptr;
    if (slider && slider->Interactable()) Guarded(*drag, "slide", [slider, point] { slider->SetValueAt(point); });
}

UiTouchResult UiInput::Move(Vector2 point) {
    if (!m_pressed) return {};
    // With the threshold at 30, a press at x 100 moved to 120 is no drag yet; at 140 it becomes
    // one and OnDrag gets 40, then a move to 145 gives 5. Once begun, the drag lasts until the
    // touch ends, even if the finger comes back.
    if (!m_dragging && Vector2::Distance(point, m_pressPoint) > m_dragThreshold) {
        m_dragging = true;
        m_lastPoint = m_pressPoint;  // the drag takes the whole way from the press
    }
    if (m_dragging) {
        if (auto drag = m_press.drag.lock()) {
            if (auto* scroll = drag->GetComponent<UiScrollRect>()) scroll->OnDrag(point - m_lastPoint);
        }
    }
    SlideTo(point);
    if (m_dragging) m_lastPoint = point;
    return Current();
}

UiTouchResult UiInput::Release(Vector2 point) {
    if (!m_pressed) return {};
    // The release point counts as a last move: it may itself cross the threshold and rule out the
    // click, and it gives a slider its final value.
    Move(point);
    UiTouchResult result = Current();
    // The touch is copied and cleared before the release and click handlers run, so one that calls
    // back into Press or Cancel finds no touch in progress.
    Handlers press = m_press;
    const bool dragged = m_dragging;
    m_pressed = false;
    m_dragging = false;
    m_press = {};
    auto click = press.click.lock();  // kept alive while its handlers run
    if (click) PointerUp(*click);
    if (!click || dragged) return result;
    // Looked up after PointerUp, in the tree as it now stands. The nodes holding the handler are
    // compared, not the graphics, so pressing a button's label and releasing on its background
    // still clicks.
    const Handlers under = HandlersOf(Raycast(point));
    if (under.click.lock() != click) return result;
    if (auto* button = click->GetComponent<UiButton>()) {
        result.clicked = button->Interactable();
        Guarded(*click, "click", [button] { button->Click(); });
    } else if (auto* toggle = click->GetComponent<UiToggle>()) {
        result.clicked = toggle->Interactable();
        Guarded(*click, "click", [toggle] { toggle->Click(); });
    } else if (auto* field = click->GetComponent<UiInputField>()) {
        field->SetFocused(true);
        result.clicked = field->IsFocused();
        // SetFocused refuses a non-interactable field, so only a focus that took hold is
        // remembered.
        if (field->IsFocused()) m_focused = click;
    }
    return result;
}

UiTouchResult UiInput::Tap(Vector2 point) {
    Press(point);
    return Release(point);
}

UiTouchResult UiInput::Wheel(Vector2 point, float steps) {
    const Handlers handlers = HandlersOf(Raycast(point));
    UiTouchResult result;
    result.hitPath = PathOf(handlers.receiver);
    result.taken = !handlers.receiver.expired();
    if (auto drag = handlers.drag.lock()) {
        if (auto* scroll = drag->GetComponent<UiScrollRect>()) scroll->OnScroll(steps);
    }
    return result;
}

void UiInput::Cancel() {
    if (!m_pressed) return;
    auto click = m_press.click.lock();
    // Cleared first, as in Release; the button still gets the PointerUp that matches its
    // PointerDown, but no Click follows.
    m_pressed = false;
    m_dragging = false;
    m_press = {};
    if (click) PointerUp(*click);
}

UiInputField* UiInput::FocusedField() const {
    auto focused = m_focused.lock();
    // A field in a hidden panel gets no text, yet m_focused is kept, so typing can resume when the
    // panel is shown again.
    if (!focused || !focused->ActiveInHierarchy()) return nullptr;
    auto* field = focused->GetComponent<UiInputField>();
    return field && field->IsFocused() ? field : nullptr;
}

void UiInput::TextInput(const std::string& utf8) {
    if (UiInputField* field = FocusedField()) Guarded(field->Node(), "text input", [&] { field->Type(utf8); });
}

void UiInput::Backspace() {
    if (UiInputField* field = FocusedField()) Guarded(field->Node(), "backspace", [&] { field->Backspace(); });
}
