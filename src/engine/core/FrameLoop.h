#pragma once
// One frame of the game: the clock first, then every hook of each phase in the order
// they were added. Hooks added during a frame first run in the next frame; hooks removed
// during a frame do not run again, not even later in the same frame. A hook that throws
// is logged and the frame goes on.
#include <cstddef>
#include <functional>
#include <vector>

enum class FramePhase { Input, Update, LateUpdate, Render, EndOfFrame };

class FrameLoop {
public:
    using Hook = std::function<void()>;
    using Handle = int;  // 0 is never a valid handle

    Handle Add(FramePhase phase, Hook hook);
    void Remove(Handle handle);  // unknown or already removed handles are ignored
    // Sets the clock from the frame's unscaled duration, then runs the phases.
    void RunFrame(float unscaledDt);
    std::size_t HookCount() const;

    // The loop the game runs on (the window, the console and the shell add to it).
    static FrameLoop& Main();

private:
    struct Entry {
        Handle handle = 0;
        FramePhase phase = FramePhase::Update;
        Hook hook;
    };
    static void RunHook(const Hook& hook);
    void MergeAdded();
    void DropRemoved();

    static constexpr std::size_t kPhaseCount = 5;
    std::vector<Entry> m_phases[kPhaseCount];
    std::vector<Entry> m_added;  // waiting for the end of the running frame
    Handle m_nextHandle = 1;
    bool m_running = false;
    bool m_hasRemoved = false;
};
