#pragma once
// The tweens the panels and the tutorial use. Each moves a position from a start (or
// where the object is when the tween begins, after its delay) to a target over a time,
// eased, repeated, and then runs its callback. A tween advances with game time
// (Time::deltaTime, standing still while the time scale is 0) unless it ignores the time
// scale (Time::unscaledDeltaTime). A tween of an object that is destroyed just ends.
// Update() runs them once per frame; callbacks may start and stop tweens.
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/InterpType.h"
#include "engine/ui/RepeatType.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Node;
class UiNode;

class AnimSystem {
public:
    using Callback = std::function<void()>;

    // Moves a UI node's local position (UiNode::LocalPosition, reference pixels, y down).
    static void UguiMove(UiNode& node, std::optional<Vector2> from, Vector2 to, float time, float delay = 0.0f,
                         InterpType interp = InterpType::Default, bool ignoreTimeScale = false,
                         RepeatType repeatType = RepeatType::Once, int repeatCount = 1, Callback callback = nullptr);

    // Moves a scene node's position, its local position when `isLocal`. With `toTransform`
    // the target is that node's (local or world) position, followed while it moves.
    static void Move(Node& node, std::optional<Vector3> from, Vector3 to, float delay, float time, bool isLocal = false,
                     InterpType interp = InterpType::Default, bool ignoreTimeScale = false,
                     RepeatType repeatType = RepeatType::Once, int repeatCount = 1, Node* toTransform = nullptr,
                     Callback callback = nullptr);

    // Stops every tween of the object where it is; with runCallback their callbacks run.
    static void StopAnim(const UiNode& node, bool runCallback = false);
    static void StopAnim(const Node& node, bool runCallback = false);

    static void Update();
    static void Update(float deltaTime, float unscaledDeltaTime);

    static bool IsAnimating(const UiNode& node);
    static bool IsAnimating(const Node& node);
    static int RunningCount();
    // Drops every tween without callbacks (restart, tests).
    static void Clear();

private:
    struct Tween;
    static void Add(std::shared_ptr<Tween> tween);
    static void Stop(const void* key, bool runCallback);
    static bool Animating(const void* key);
    static bool Step(Tween& tween, float dt);  // true when the tween has finished

    static std::vector<std::shared_ptr<Tween>>& Tweens();
};
