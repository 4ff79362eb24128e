#pragma once
// Base of the game's plain services: T::instance() makes the service on first use and
// keeps it for the life of the process. A constructor that asks for its own instance
// is a programming error; the language reports it (recursive initialisation).
//
//   class CoinManager : public BaseSingleton<CoinManager> { ... };
// A service with a private constructor declares `friend class BaseSingleton<CoinManager>;`.
template <typename T>
class BaseSingleton {
public:
    static T& instance() {
        // Never destroyed: services may be used from other statics' destructors.
        static T* service = new T();
        return *service;
    }

protected:
    BaseSingleton() = default;
    ~BaseSingleton() = default;
    BaseSingleton(const BaseSingleton&) = delete;
    BaseSingleton& operator=(const BaseSingleton&) = delete;
};
