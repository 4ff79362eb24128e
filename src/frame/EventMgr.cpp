/*
 * Keeps one table from event number to a callback type and a shared handler list. Add and Remove
 * build a changed copy of the list and swap it in, so a raise that got the old one from Handlers
 * can go on walking it. Type and list are set and cleared together, so code that finds a type may
 * use the list unchecked.
 */
#include "frame/EventMgr.h"

#include "engine/core/Debuger.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

std::string EventArgs::Demangle(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled text when demangling fails. The copy is made before the free, as
    // __cxa_demangle returns malloc'd memory.
    std::string name = status == 0 && text ? text : mangled;
    std::free(text);
    return name;
}

namespace {

// A template because Entry is private to EventMgr and cannot be named here; the member functions
// pass it in.
template <typename Entry>
std::unordered_map<int, Entry>& Table() {
    static std::unordered_map<int, Entry> table;
    return table;
}

}  // namespace

EventMgr::Entry* EventMgr::Find(int eventNo) {
    auto& table = Table<Entry>();
    auto it = table.find(eventNo);
    return it == table.end() ? nullptr : &it->second;
}

EventMgr::Entry& EventMgr::FindOrAdd(int eventNo) { return Table<Entry>()[eventNo]; }

bool EventMgr::CheckRegist(int eventNo, const CallbackType& offered) {
    Entry& entry = FindOrAdd(eventNo);
    // Once onUseSkill (16) holds a Callback<int,float>, a Callback<int> is logged and refused.
    if (!entry.type || entry.type->id == offered.id) return true;
    Debuger::LogError("CheckRegist error, " + entry.type->name + " and " + offered.name);
    return false;
}

bool EventMgr::CheckUnRegist(int eventNo, const CallbackType& offered) {
    Entry* entry = Find(eventNo);
    // A number without an entry is refused silently, while an entry that has been emptied logs an
    // error.
    if (!entry) return false;
    if (!entry->type) {
        Debuger::LogError("CheckUnRegist error, d is null");
        return false;
    }
    if (entry->type->id != offered.id) {
        Debuger::LogError("CheckUnRegist error, " + entry->type->name + " and " + offered.name);
        return false;
    }
    return true;
}

bool EventMgr::CheckTarget(const void* target) {
    if (target) return true;
    Debuger::LogError("EventMgr Register error, the target is null");
    return false;
}

void EventMgr::Add(int eventNo, std::shared_ptr<Callback> callback) {
    if (!CheckRegist(eventNo, *callback->type)) return;
    Entry& entry = FindOrAdd(eventNo);
    auto list = entry.list ? std::make_shared<List>(*entry.list) : std::make_shared<List>();
    // There is no search for duplicates: a callback registered twice is called twice per raise and
    // needs two removals.
    list->push_back(std::move(callback));
    entry.type = list->back()->type;
    entry.list = std::move(list);
}

void EventMgr::Remove(int eventNo, const CallbackType& type, const void* target, const Key& method, bool functor) {
    if (!CheckUnRegist(eventNo, type)) return;
    Entry& entry = *Find(eventNo);
    const List& current = *entry.list;
    // Searches from the back, so of equal callbacks the latest goes first. No match leaves the
    // list alone without a log line.
    for (auto it = current.rbegin(); it != current.rend(); ++it) {
        const Callback& cb = **it;
        if (cb.target != target || cb.method != method || cb.functor != functor) continue;
        // The copy shares the Callback objects, so the removed flag set below also reaches a raise
        // still walking the old list.
        auto list = std::make_shared<List>(current);
        const auto index = static_cast<std::ptrdiff_t>(current.rend() - it - 1);
        (*it)->removed = true;
        list->erase(list->begin() + index);
        if (list->empty()) {
            entry.type = nullptr;  // an empty entry takes a callback of any type
            entry.list.reset();
        } else {
            entry.list = std::move(list);
        }
        return;
    }
}

bool EventMgr::Contains(int eventNo, const CallbackType& type, const void* target, const Key& method, bool functor) {
    const Entry* entry = Find(eventNo);
    if (!entry || !entry->type || entry->type->id != type.id) return false;
    return std::any_of(entry->list->begin(), entry->list->end(), [&](const std::shared_ptr<Callback>& cb) {
        return cb->target == target && cb->method == method && cb->functor == functor;
    });
}

std::shared_ptr<const EventMgr::List> EventMgr::Handlers(int eventNo, const CallbackType& type) {
    Entry* entry = Find(eventNo);
    if (!entry || !entry->type || entry->type->id != type.id) return nullptr;
    return entry->list;
}

void EventMgr::Release() {
    for (auto& [number, entry] : Table<Entry>()) {
        if (!entry.list) continue;
        // Stops a raise in progress, whose own list outlives the clear.
        for (const auto& cb : *entry.list) cb->removed = true;
    }
    Table<Entry>().clear();
}

std::size_t EventMgr::HandlerCount(int eventNo) {
    const Entry* entry = Find(eventNo);
    return entry && entry->list ? entry->list->size() : 0;
}
