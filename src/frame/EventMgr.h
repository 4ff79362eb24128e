#pragma once
// The process-wide event bus, keyed by the numbers of EventUtil. A raise calls, in
// registration order, every handler of the number whose argument types are exactly the
// raise's (a raise with other types reaches nobody and logs nothing). All handlers of
// one number share one callback type; a registration of another type is refused.
//
// A callback is (target, method): a member function of an object, a free function, or
// a function object under an owner token. Equality is by those two parts, so
// Unregister takes the same arguments as Register.
//
//   EventMgr::Register(EventUtil::onCoinChanged, this, &UITopSubPanel::OnCoinChanged);
//   EventMgr::Register<int, float>(EventUtil::onUseSkill, this, [this](int slot, float s) { ... });
//   EventMgr::Notify(EventUtil::onUseSkill, 3, 20.0f);
//
// A raise works on the handler list as it was when it began: handlers added during the
// raise run from the next raise on. A handler removed during a raise is not called
// again, not even later in that raise, since its owner may be gone by then.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace EventArgs {

// A text literal raises as std::string; handlers take values (const & is the same type).
template <typename T>
using Normal = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>,
                                  std::string, std::remove_cvref_t<T>>;

std::string Demangle(const char* mangled);

template <typename T>
std::string Name() {
    if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else return Demangle(typeid(T).name());
}

}  // namespace EventArgs

class EventMgr {
public:
    // The type of a callback: its argument types, in order.
    struct CallbackType {
        std::type_index id;
        std::string name;  // "Callback", "Callback<int>", "Callback<Node*,float>"
    };
    template <typename... Args>
    static const CallbackType& TypeOf();

    // Member functions (the target may be of a class derived from the method's class).
    template <typename Obj, typename Cls, typename... P>
        requires std::derived_from<Obj, Cls>
    static void Register(int eventNo, Obj* target, void (Cls::*method)(P...)) {
        if (!CheckTarget(target)) return;
        Add(eventNo, MakeMember<Cls, decltype(method), P...>(static_cast<Cls*>(target), method));
    }
    template <typename Obj, typename Cls, typename... P>
        requires std::derived_from<Obj, Cls>
    static void Register(int eventNo, Obj* target, void (Cls::*method)(P...) const) {
        if (!CheckTarget(target)) return;
        Add(eventNo, MakeMember<const Cls, decltype(method), P...>(static_cast<const Cls*>(target), method));
    }
    template <typename Obj, typename Cls, typename... P>
        requires std::derived_from<Obj, Cls>
    static void Unregister(int eventNo, Obj* target, void (Cls::*method)(P...)) {
        Remove(eventNo, TypeOf<EventArgs::Normal<P>...>(), static_cast<const Cls*>(target), MethodKey(method), false);
    }
    template <typename Obj, typename Cls, typename... P>
        requires std::derived_from<Obj, Cls>
    static void Unregister(int eventNo, Obj* target, void (Cls::*method)(P...) const) {
        Remove(eventNo, TypeOf<EventArgs::Normal<P>...>(), static_cast<const Cls*>(target), MethodKey(method), false);
    }

    // Free functions.
    template <typename... P>
    static void Register(int eventNo, void (*function)(P...)) {
        if (!CheckTarget(function)) return;
        Add(eventNo, MakeFree<P...>(function));
    }
    template <typename... P>
    static void Unregister(int eventNo, void (*function)(P...)) {
        Remove(eventNo, TypeOf<EventArgs::Normal<P>...>(), nullptr, MethodKey(function), false);
    }

    // Whether the number's list holds this free function.
    template <typename... P>
    static bool IsRegistered(int eventNo, void (*function)(P...)) {
        return Contains(eventNo, TypeOf<EventArgs::Normal<P>...>(), nullptr, MethodKey(function), false);
    }
    template <typename Obj, typename Cls, typename... P>
        requires std::derived_from<Obj, Cls>
    static bool IsRegistered(int eventNo, Obj* target, void (Cls::*method)(P...)) {
        return Contains(eventNo, TypeOf<EventArgs::Normal<P>...>(), static_cast<const Cls*>(target), MethodKey(method), false);
    }

    // A function object under an owner token; the argument types are named explicitly.
    // Unregister<Args...>(eventNo, owner) removes the owner's last such entry.
    template <typename... Args, typename F>
        requires std::invocable<F&, EventArgs::Normal<Args>&...>
    static void Register(int eventNo, const void* owner, F function) {
        auto cb = std::make_shared<Callback>(TypeOf<EventArgs::Normal<Args>...>(), owner, Key{}, true);
        cb->invoke = [fn = std::move(function)](void* args) mutable {
            std::apply([&](auto&... a) { fn(a...); }, *static_cast<std::tuple<EventArgs::Normal<Args>...>*>(args));
        };
        Add(eventNo, std::move(cb));
    }
    template <typename... Args>
    static void Unregister(int eventNo, const void* owner) {
        Remove(eventNo, TypeOf<EventArgs::Normal<Args>...>(), owner, Key{}, true);
    }

    template <typename... A>
    static void Notify(int eventNo, A&&... args) {
        auto handlers = Handlers(eventNo, TypeOf<EventArgs::Normal<A>...>());
        if (!handlers) return;
        std::tuple<EventArgs::Normal<A>...> values(std::forward<A>(args)...);
        for (const auto& cb : *handlers) {
            if (!cb->removed) cb->invoke(&values);
        }
    }

    // Empties the whole table.
    static void Release();

    // The checks behind Register and Unregister, with their error log lines; true when
    // the operation may go ahead. CheckRegist also makes the number's (empty) entry.
    static bool CheckRegist(int eventNo, const CallbackType& offered);
    static bool CheckUnRegist(int eventNo, const CallbackType& offered);

    static std::size_t HandlerCount(int eventNo);

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Callback {
        Callback(const CallbackType& t, const void* target, Key method, bool functor)
            : type(&t), target(target), method(method), functor(functor) {}
        const CallbackType* type;
        const void* target;
        Key method;
        bool functor;
        bool removed = false;
        std::function<void(void*)> invoke;  // takes the raise's argument tuple
    };
    using List = std::vector<std::shared_ptr<Callback>>;

    template <typename M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "method pointer too large for an identity key");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    template <typename Cls, typename M, typename... P>
    static std::shared_ptr<Callback> MakeMember(Cls* target, M method) {
        auto cb = std::make_shared<Callback>(TypeOf<EventArgs::Normal<P>...>(), target, MethodKey(method), false);
        cb->invoke = [target, method](void* args) {
            std::apply([&](auto&... a) { (target->*method)(a...); },
                       *static_cast<std::tuple<EventArgs::Normal<P>...>*>(args));
        };
        return cb;
    }

    template <typename... P>
    static std::shared_ptr<Callback> MakeFree(void (*function)(P...)) {
        auto cb = std::make_shared<Callback>(TypeOf<EventArgs::Normal<P>...>(), nullptr, MethodKey(function), false);
        cb->invoke = [function](void* args) {
            std::apply([&](auto&... a) { function(a...); }, *static_cast<std::tuple<EventArgs::Normal<P>...>*>(args));
        };
        return cb;
    }

    template <typename... Args>
    struct Signature {};

    struct Entry {
        const CallbackType* type = nullptr;  // null while the list is empty
        std::shared_ptr<const List> list;    // replaced on change, never edited in place
    };
    static Entry* Find(int eventNo);
    static Entry& FindOrAdd(int eventNo);

    // A null target or function would crash the first raise: refused with an error line.
    static bool CheckTarget(const void* target);
    template <typename... P>
    static bool CheckTarget(void (*function)(P...)) { return CheckTarget(reinterpret_cast<const void*>(function)); }
    static void Add(int eventNo, std::shared_ptr<Callback> callback);
    static void Remove(int eventNo, const CallbackType& type, const void* target, const Key& method, bool functor);
    static bool Contains(int eventNo, const CallbackType& type, const void* target, const Key& method, bool functor);
    // The list to call for a raise of `type`, or null when nobody takes it.
    static std::shared_ptr<const List> Handlers(int eventNo, const CallbackType& type);
};

template <typename... Args>
const EventMgr::CallbackType& EventMgr::TypeOf() {
    static const CallbackType type = [] {
        std::string name = "Callback";
        if constexpr (sizeof...(Args) > 0) {
            std::vector<std::string> parts{EventArgs::Name<Args>()...};
            name += "<";
            for (std::size_t i = 0; i < parts.size(); ++i) name += (i ? "," : "") + parts[i];
            name += ">";
        }
        return CallbackType{std::type_index(typeid(Signature<Args...>)), name};
    }();
    return type;
}
