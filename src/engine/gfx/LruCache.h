#pragma once
// A map that keeps at most `capacity` entries, dropping the least recently used. Text and
// sprite textures live here so a game that shows ever new numbers keeps bounded memory.
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : m_capacity(capacity == 0 ? 1 : capacity) {}

    // The entry, marked as just used; nullptr when absent.
    Value* Find(const Key& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second);
        return &it->second->second;
    }

    Value& Put(const Key& key, Value value) {
        if (Value* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        m_order.emplace_front(key, std::move(value));
        m_index.emplace(key, m_order.begin());
        while (m_order.size() > m_capacity) {
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        return m_order.front().second;
    }

    void Clear() {
        m_index.clear();
        m_order.clear();
    }
    std::size_t Size() const { return m_order.size(); }
    std::size_t Capacity() const { return m_capacity; }
    void SetCapacity(std::size_t capacity) {
        m_capacity = capacity == 0 ? 1 : capacity;
        while (m_order.size() > m_capacity) {
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
    }

private:
    std::size_t m_capacity;
    std::list<std::pair<Key, Value>> m_order;
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> m_index;
};
