/*
 * Runs hooks phase by phase while letting those hooks add and remove others. During a frame the
 * phase vectors keep their size: additions wait in m_added, and removals only set an entry's
 * handle to 0. Once the last phase is done, RunFrame erases the marked entries and then appends
 * the waiting ones. Outside a frame both changes take effect at once.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"

#include <algorithm>
#include <exception>
#include <string>

FrameLoop::Handle FrameLoop::Add(FramePhase phase, Hook hook) {
    const Handle handle = m_nextHandle++;
    Entry entry{handle, phase, std::move(hook)};
    // A running frame must not grow the vectors it walks: a hook may be executing.
    if (m_running) m_added.push_back(std::move(entry));
    else m_phases[static_cast<std::size_t>(phase)].push_back(std::move(entry));
    return handle;
}

void FrameLoop::Remove(Handle handle) {
    if (handle == 0) return;
    // A hook still waiting in m_added has not run and is not being walked, so it can be erased
    // outright.
    auto pending = std::find_if(m_added.begin(), m_added.end(), [&](const Entry& e) { return e.handle == handle; });
    if (pending != m_added.end()) {
        m_added.erase(pending);
        return;
    }
    for (auto& phase : m_phases) {
        for (auto& e : phase) {
            if (e.handle != handle) continue;
            // Marked now, erased after the frame, so the walk over this phase stays valid.
            e.handle = 0;
            // Erasing here could destroy the very function object that is executing, since a hook
            // may remove itself.
            m_hasRemoved = true;
            if (!m_running) DropRemoved();
            return;
        }
    }
}

void FrameLoop::RunFrame(float unscaledDt) {
    if (m_running) {
        Debuger::LogError("FrameLoop: RunFrame called from inside a frame; ignored");
        return;
    }
    // The clock moves before the first hook, so all phases of a frame read the same Time values
    // unless a hook changes them.
    GameClock::BeginFrame(unscaledDt);
    m_running = true;
    for (auto& phase : m_phases) {
        for (std::size_t i = 0; i < phase.size(); ++i) {
            // The handle is tested just before each call, which is how a hook removed earlier in
            // this frame is skipped. An empty function is skipped too, as calling it would throw.
            if (phase[i].handle != 0 && phase[i].hook) RunHook(phase[i].hook);
        }
    }
    m_running = false;
    if (m_hasRemoved) DropRemoved();
    if (!m_added.empty()) MergeAdded();
}

void FrameLoop::RunHook(const Hook& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        // A failing step is logged and skipped; the rest of the frame still runs.
        Debuger::LogError(std::string("FrameLoop: a frame step failed: ") + e.what());
    }
}

// Counts waiting hooks and leaves out marked ones, so the number is right even when asked from
// inside a frame.
std::size_t FrameLoop::HookCount() const {
    std::size_t n = m_added.size();
    for (const auto& phase : m_phases) {
        n += static_cast<std::size_t>(std::count_if(phase.begin(), phase.end(), [](const Entry& e) { return e.handle != 0; }));
    }
    return n;
}

FrameLoop& FrameLoop::Main() {
    static FrameLoop loop;
    return loop;
}

void FrameLoop::MergeAdded() {
    // Phases receive their new hooks in the order of the Add calls.
    for (auto& e : m_added) m_phases[static_cast<std::size_t>(e.phase)].push_back(std::move(e));
    m_added.clear();
}

void FrameLoop::DropRemoved() {
    for (auto& phase : m_phases) std::erase_if(phase, [](const Entry& e) { return e.handle == 0; });
    m_hasRemoved = false;
}
