/*
 * Runs position tweens from one process-wide list. UguiMove and Move wrap their object in get and
 * set closures, so the later steps treat both node kinds alike. Update walks the list and Step
 * reports when a tween is done. Stopping or finishing only sets `dead`; such entries stay listed
 * until the end of an Update or a Clear, so callbacks can stop tweens during a pass.
 */
#include "engine/ui/AnimSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiNode.h"

#include <algorithm>

struct AnimSystem::Tween {
    // The object's address, compared by Stop and Animating and never dereferenced.
    const void* key = nullptr;
    // Must be checked before get or set is called, as both hold a raw pointer to the object.
    std::weak_ptr<const void> life;
    std::function<Vector3()> get;
    std::function<void(const Vector3&)> set;
    std::function<std::optional<Vector3>()> target;  // a followed target; nullopt once it is gone
    std::optional<Vector3> from;
    Vector3 start;
    Vector3 to;
    float time = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;  // within the current run
    InterpType interp = InterpType::Default;
    bool ignoreTimeScale = false;
    RepeatType repeatType = RepeatType::Once;
    int runsLeft = 1;  // negative: without end
    bool forward = true;
    bool begun = false;
    bool dead = false;
    Callback callback;
};

std::vector<std::shared_ptr<AnimSystem::Tween>>& AnimSystem::Tweens() {
    static auto* tweens = new std::vector<std::shared_ptr<Tween>>();  // never freed: used at exit
    return *tweens;
}

// Once means a single run, whatever count was passed. A count of 0 becomes 1, because Step would
// repeat it without end; negative counts of the other types stay endless.
void AnimSystem::Add(std::shared_ptr<Tween> tween) {
    if (tween->repeatType == RepeatType::Once) tween->runsLeft = 1;
    if (tween->runsLeft == 0) tween->runsLeft = 1;
    Tweens().push_back(std::move(tween));
}

void AnimSystem::UguiMove(UiNode& node, std::optional<Vector2> from, Vector2 to, float time, float delay,
                          InterpType interp, bool ignoreTimeScale, RepeatType repeatType, int repeatCount,
                          Callback callback) {
    auto tween = std::make_shared<Tween>();
    UiNode* raw = &node;
    tween->key = raw;
    tween->life = std::weak_ptr<const void>(node.WeakRef());
    tween->get = [raw] {
        const Vector2 p = raw->LocalPosition();
        return Vector3{p.x, p.y, 0.0f};
    };
    tween->set = [raw](const Vector3& p) { raw->SetLocalPosition({p.x, p.y}); };
    if (from) tween->from = Vector3{from->x, from->y, 0.0f};
    tween->to = {to.x, to.y, 0.0f};
    tween->time = time;
    tween->delay = delay;
    tween->interp = interp;
    tween->ignoreTimeScale = ignoreTimeScale;
    tween->repeatType = repeatType;
    tween->runsLeft = repeatCount;
    tween->callback = std::move(callback);
    Add(std::move(tween));
}

void AnimSystem::Move(Node& node, std::optional<Vector3> from, Vector3 to, float delay, float time, bool isLocal,
                      InterpType interp, bool ignoreTimeScale, RepeatType repeatType, int repeatCount,
                      Node* toTransform, Callback callback) {
    auto tween = std::make_shared<Tween>();
    Node* raw = &node;
    tween->key = raw;
    tween->life = std::weak_ptr<const void>(node.WeakRef());
    if (isLocal) {
        tween->get = [raw] { return raw->LocalPosition(); };
        tween->set = [raw](const Vector3& p) { raw->SetLocalPosition(p); };
    } else {
        tween->get = [raw] { return raw->Position(); };
        tween->set = [raw](const Vector3& p) { raw->SetPosition(p); };
    }
    if (toTransform) {
        // Held weakly, so following a node does not keep it alive; once it expires, nullopt makes
        // Step end the tween.
        std::weak_ptr<Node> followed = toTransform->WeakRef();
        tween->target = [followed, isLocal]() -> std::optional<Vector3> {
            auto n = followed.lock();
            if (!n) return std::nullopt;
            return isLocal ? n->LocalPosition() : n->Position();
        };
    }
    tween->from = from;
    tween->to = to;
    tween->time = time;
    tween->delay = delay;
    tween->interp = interp;
    tween->ignoreTimeScale = ignoreTimeScale;
    tween->repeatType = repeatType;
    tween->runsLeft = repeatCount;
    tween->callback = std::move(callback);
    Add(std::move(tween));
}

// Marks first and calls afterwards: a callback may add tweens, and growing the list would
// invalidate this loop. Marking instead of erasing also keeps Update's index valid when one of its
// callbacks gets here.
void AnimSystem::Stop(const void* key, bool runCallback) {
    std::vector<Callback> callbacks;
    for (auto& tween : Tweens()) {
        if (tween->dead || tween->key != key) continue;
        tween->dead = true;
        if (runCallback && tween->callback) callbacks.push_back(tween->callback);
    }
    for (auto& callback : callbacks) callback();
}

void AnimSystem::StopAnim(const UiNode& node, bool runCallback) { Stop(&node, runCallback); }

void AnimSystem::StopAnim(const Node& node, bool runCallback) { Stop(&node, runCallback); }

bool AnimSystem::Animating(const void* key) {
    return std::any_of(Tweens().begin(), Tweens().end(),
                       [key](const std::shared_ptr<Tween>& t) { return !t->dead && t->key == key; });
}

bool AnimSystem::IsAnimating(const UiNode& node) { return Animating(&node); }

bool AnimSystem::IsAnimating(const Node& node) { return Animating(&node); }

int AnimSystem::RunningCount() {
    return static_cast<int>(
        std::count_if(Tweens().begin(), Tweens().end(), [](const std::shared_ptr<Tween>& t) { return !t->dead; }));
}

void AnimSystem::Clear() { Tweens().clear(); }

void AnimSystem::Update() { Update(Time::deltaTime, Time::unscaledDeltaTime); }

void AnimSystem::Update(float deltaTime, float unscaledDeltaTime) {
    auto& tweens = Tweens();
    // Tweens started by callbacks during this pass wait for the next frame.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count && i < tweens.size(); ++i) {  // a callback may Clear()
        // A copy of the pointer, so the tween outlives a Clear() made by its own callback.
        std::shared_ptr<Tween> tween = tweens[i];
        if (tween->dead) continue;
        if (tween->life.expired()) {
            tween->dead = true;
            continue;
        }
        const float dt = tween->ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        if (Step(*tween, dt)) {
            // Set before the callback, so in there IsAnimating no longer counts this tween and
            // StopAnim cannot run the callback again.
            tween->dead = true;
            if (tween->callback) tween->callback();
        }
    }
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& t) { return t->dead; });
}

bool AnimSystem::Step(Tween& tween, float dt) {
    // A tween that has not begun passes even with a zero dt, so without a delay its start position
    // is applied at once.
    if (dt <= 0.0f && tween.begun) return false;
    if (tween.delay > 0.0f) {
        // With delay 0.1 and dt 0.25 the delay falls to -0.15, and the movement gets 0.15 of this
        // frame.
        tween.delay -= dt;
        if (tween.delay > 0.0f) return false;
        dt = -tween.delay;  // what is left of this frame after the delay
        tween.delay = 0.0f;
    }
    if (!tween.begun) {
        tween.begun = true;
        // Read only now, so without `from` the tween starts where the object is after the delay.
        tween.start = tween.from ? *tween.from : tween.get();
    }
    Vector3 to = tween.to;
    if (tween.target) {
        auto followed = tween.target();
        if (!followed) return true;  // the followed object is gone: stop where we are
        to = *followed;
    }
    // Ends here whatever the run count, and keeps the division by `time` below from zero.
    if (tween.time <= 0.0f) {
        tween.set(tween.forward ? to : tween.start);
        return true;
    }
    tween.elapsed += dt;
    // One pass per completed run, so a long frame can finish several. With time 1, elapsed 2.5 and
    // 3 runs left, two passes leave 1 run and elapsed 0.5. For PingPang each leg is a run: a count
    // of 2 goes there and back, ending on `start`.
    while (tween.elapsed >= tween.time) {
        if (tween.runsLeft > 0 && --tween.runsLeft == 0) {
            tween.set(tween.forward ? to : tween.start);
            return true;
        }
        tween.elapsed -= tween.time;
        if (tween.repeatType == RepeatType::PingPang) tween.forward = !tween.forward;
    }
    const float progress = Ease(tween.interp, tween.elapsed / tween.time);
    // A backward leg mirrors the eased curve: progress 0.25 gives t 0.75.
    const float t = tween.forward ? progress : 1.0f - progress;
    tween.set(Vector3::LerpUnclamped(tween.start, to, t));
    return false;
}
