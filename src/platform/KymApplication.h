#pragma once
// The application's background and foreground events, which other components subscribe to.
// The native plugin reaches them by name through its broadcast message.
#include <functional>
#include <vector>

class KymApplication {
public:
    using Handler = std::function<void()>;
    static void AddDidEnterBackground(Handler handler) { Background().push_back(std::move(handler)); }
    static void AddWillEnterForeground(Handler handler) { Foreground().push_back(std::move(handler)); }

    // Raise the matching event when it has subscribers.
    static void ApplicationDidEnterBackground() { Raise(Background()); }
    static void ApplicationWillEnterForeground() { Raise(Foreground()); }

    static void Reset() {
        Background().clear();
        Foreground().clear();
    }

private:
    static std::vector<Handler>& Background() {
        static std::vector<Handler> handlers;
        return handlers;
    }
    static std::vector<Handler>& Foreground() {
        static std::vector<Handler> handlers;
        return handlers;
    }
    static void Raise(const std::vector<Handler>& handlers) {
        const auto copy = handlers;
        for (const auto& h : copy) {
            if (h) h();
        }
    }
};
