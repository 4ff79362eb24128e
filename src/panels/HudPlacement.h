#pragma once
// Where a scene object is seen on the panel canvas: its world position projected to the
// screen by the scene's main camera, then taken back to reference pixels. Shared by the
// widgets the HUD panel lays over the shop.
#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/UiNode.h"

#include <optional>

class Node;

class HudPlacement {
public:
    // Puts the widget's pivot over `followed` + `offset`; false (the widget stays where it
    // is) when there is no scene camera.
    static bool PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset = {});

    // What a placement was made from. A widget that keeps one is placed again only when
    // one of these changed, or when something else moved the widget.
    // The point followed and how it is seen: the camera and the window.
    struct View {
        Vector3 target;  // followed + offset, in the world
        Vector3 cameraAt;
        Quaternion cameraTurn;
        float cameraSize = 0.0f;
        Vector2 window;
        Vector2 reference;
        float match = 0.0f;
    };
    // Equal as numbers (-0 equals +0).
    static bool SameView(const View& a, const View& b);
    struct Memo {
        bool valid = false;
        View view;
        Vector2 placed;  // the widget's local position as placed
    };
    static bool PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset, Memo& memo);

    // How the scene is seen now (the camera and the window: a View without its target),
    // read once for many widgets placed in one go; nullopt without a scene camera.
    static std::optional<View> SightNow();
    // For the widgets of one owner placed in one go: the owner reads the sight once a
    // frame and numbers each change of it, and a widget keeps only that number, the point
    // it followed and where it was put (a small memo: a busy shop has dozens of rings).
    struct Sight {
        View view;
        unsigned epoch = 0;
    };
    struct SightMemo {
        bool valid = false;
        unsigned epoch = 0;
        Vector3 target;
        Vector2 placed;
    };
    static void PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset, SightMemo& memo, const Sight& sight);

    // What the last placement read, to the bit: the point, the camera, the window and the
    // layouts of the widget and its ancestors. When all of it is found again, that placement
    // left the widget as it found it, and placing again would do the same arithmetic on the
    // same bits: it is skipped with the very same outcome. Widgets deeper than kChain levels
    // are placed every time.
    struct ExactMemo {
        static constexpr int kChain = 8;
        bool settled = false;  // the fields below were all read
        View view;
        UiLayout widget;
        int ancestors = 0;
        UiLayout chain[kChain];
    };
    static bool PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset, ExactMemo& memo);
};
