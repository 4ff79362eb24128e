#pragma once
// Per-type free lists of plain objects. Objects handed out belong to the caller until
// PutObject gives them back; the most recently returned one is handed out first. Pools
// only grow and live until the process ends, so objects may come back during shutdown.
//
// HeapObjectPool<> (no type) offers pooled string-keyed dictionaries.
#include "frame/IHeapObjectInterface.h"

#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

template <typename T = void>
class HeapObjectPool {
public:
    static std::unique_ptr<T> GetObject() {
        auto& pool = Pool();
        std::unique_ptr<T> obj;
        if (pool.empty()) {
            obj = std::make_unique<T>();
            if constexpr (kHooked) obj->OnInit();
        } else {
            obj = std::move(pool.back());
            pool.pop_back();
        }
        if constexpr (kHooked) obj->OnPop();
        return obj;
    }

    // No check against an object given back twice: a unique_ptr can only be given once.
    static void PutObject(std::unique_ptr<T> obj) {
        if (!obj) return;
        if constexpr (kHooked) obj->OnPush();
        Pool().push_back(std::move(obj));
    }

    static std::size_t GetCount() { return Pool().size(); }

private:
    static constexpr bool kHooked = std::is_base_of_v<IHeapObjectInterface, T>;

    static std::vector<std::unique_ptr<T>>& Pool() {
        // Never destroyed: objects may come back from other statics' destructors.
        static auto* pool = new std::vector<std::unique_ptr<T>>();
        return *pool;
    }
};

using SODict = std::unordered_map<std::string, std::any>;

template <>
class HeapObjectPool<void> {
public:
    static std::unique_ptr<SODict> GetSODict() { return HeapObjectPool<SODict>::GetObject(); }
    // Cleared here, so the next taker gets an empty dictionary.
    static void PutSODict(std::unique_ptr<SODict> dict) {
        if (!dict) return;
        dict->clear();
        HeapObjectPool<SODict>::PutObject(std::move(dict));
    }
};
