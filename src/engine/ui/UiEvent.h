#pragma once
// A list of listeners, like a UI event of the engine: AddListener returns a handle for
// RemoveListener. Invoke calls a snapshot of the list, so a listener may remove itself
// (or others, or add new ones) while the event runs; changes apply from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        const int handle = ++m_nextHandle;
        m_listeners.push_back({handle, std::move(listener)});
        return handle;
    }
    // Runs before the listeners already added (a tutorial reacting to a control before the
    // control's own action may close the tutorial).
    int AddListenerFirst(Listener listener) {
        const int handle = ++m_nextHandle;
        m_listeners.insert(m_listeners.begin(), Entry{handle, std::move(listener)});
        return handle;
    }
    void RemoveListener(int handle) {
        std::erase_if(m_listeners, [handle](const Entry& e) { return e.handle == handle; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    std::size_t ListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = m_listeners;
        for (const Entry& e : snapshot) {
            if (e.listener) e.listener(args...);
        }
    }

private:
    struct Entry {
        int handle;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    int m_nextHandle = 0;
};
