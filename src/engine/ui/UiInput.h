#pragma once
// The UI's event system: hit-testing and the dispatch of one touch at a time.
//
// Hit-testing walks the tree front to back (later siblings and children over earlier
// ones and their parents; the panel manager puts layers in that order) and returns the
// first graphic that is a raycast target, active in the hierarchy, contains the point
// and is accepted by every raycast filter on it and its ancestors (UiTouchMask). A screen
// cover (UiNode::FillsRoot) contains every point, those beside the canvas included.
//
// A touch: Press picks the receiver under the finger; the click handler is the nearest
// button, toggle or input field at or above the hit graphic, the drag handler the nearest
// scroll rect. Clicking an input field focuses it for TextInput and Backspace; pressing
// anywhere else takes the focus away.
// Moving farther than the drag threshold from the press point hands the touch to the
// drag handler and cancels the click. Release clicks when the finger is still over the
// same click handler and no drag began. Points are reference pixels.
#include "engine/scene/Vector2.h"

#include <memory>
#include <string>

class UiNode;
class UiButton;
class UiToggle;
class UiScrollRect;
class UiInputField;

struct UiTouchResult {
    bool taken = false;            // the UI took the touch; the scene must not also get it
    std::string hitPath = "none";  // full path of the receiver, "none" when nothing took it
    bool clicked = false;          // a release that clicked
};

class UiInput {
public:
    explicit UiInput(UiNode& root) : m_root(&root) {}

    static UiNode* Raycast(UiNode& root, Vector2 point);
    UiNode* Raycast(Vector2 point) const { return Raycast(*m_root, point); }

    UiTouchResult Press(Vector2 point);
    UiTouchResult Move(Vector2 point);
    UiTouchResult Release(Vector2 point);
    // Press and release at one point.
    UiTouchResult Tap(Vector2 point);
    // Mouse wheel over a point: the nearest scroll rect under it scrolls.
    UiTouchResult Wheel(Vector2 point, float steps);
    // Drops the touch in progress without clicking (focus loss).
    void Cancel();

    // Keyboard text (UTF-8) and backspace for the focused input field, if any.
    void TextInput(const std::string& utf8);
    void Backspace();
    UiInputField* FocusedField() const;

    bool IsPressed() const { return m_pressed; }
    bool IsDragging() const { return m_dragging; }
    // Reference pixels the finger must move before a press becomes a drag.
    float DragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

private:
    struct Handlers {
        std::weak_ptr<UiNode> click;  // node with the button or toggle
        std::weak_ptr<UiNode> drag;   // node with the scroll rect or slider
        std::weak_ptr<UiNode> receiver;
    };
    static Handlers HandlersOf(UiNode* hit);
    static std::string PathOf(const std::weak_ptr<UiNode>& node);
    UiTouchResult Current() const;
    void SlideTo(Vector2 point);

    UiNode* m_root;
    float m_dragThreshold = 30.0f;
    bool m_pressed = false;
    bool m_dragging = false;
    Vector2 m_pressPoint;
    Vector2 m_lastPoint;
    Handlers m_press;
    std::string m_pressPath;
    std::weak_ptr<UiNode> m_focused;
    bool m_pressTaken = false;
};
