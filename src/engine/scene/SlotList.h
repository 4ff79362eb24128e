#pragma once
// The scene's registry of behaviours (or colliders, cameras) in registration order.
// Removal leaves a hole so a pass walking the list by index stays valid; Compact() closes
// the holes between passes. Capacity is kept, so a steady state does not allocate.
// Each slot carries a few mark bits of the owner's choosing (the frame passes note there
// which behaviours have no step of a kind), read without touching the item itself.
#include "engine/scene/Component.h"

#include <cstddef>
#include <vector>

template <typename T>
class SlotList {
public:
    void Add(T* item) {
        item->m_slot = static_cast<int>(m_items.size());
        m_items.push_back(item);
        m_marks.push_back(0);
    }
    void Remove(T* item) {
        const int slot = item->m_slot;
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_items.size() || m_items[slot] != item) return;
        m_items[slot] = nullptr;
        m_marks[slot] = 0;
        item->m_slot = -1;
        ++m_holes;
    }
    void Compact() {
        if (m_holes == 0) return;
        std::size_t out = 0;
        for (T* item : m_items) {
            if (!item) continue;
            m_marks[out] = m_marks[static_cast<std::size_t>(item->m_slot)];
            item->m_slot = static_cast<int>(out);
            m_items[out++] = item;
        }
        m_items.resize(out);
        m_marks.resize(out);
        m_holes = 0;
    }
    std::size_t Size() const { return m_items.size(); }
    T* At(std::size_t index) const { return m_items[index]; }
    std::size_t LiveCount() const { return m_items.size() - m_holes; }
    unsigned char Marks(std::size_t index) const { return m_marks[index]; }
    void AddMarks(std::size_t index, unsigned char bits) { m_marks[index] |= bits; }
    // The marks of an item in the list (nothing for one that is not).
    void SetMarks(const T& item, unsigned char bits, bool on) {
        const int slot = item.m_slot;
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_items.size() || m_items[slot] != &item) return;
        m_marks[slot] = on ? (m_marks[slot] | bits) : (m_marks[slot] & ~bits);
    }

private:
    std::vector<T*> m_items;
    std::vector<unsigned char> m_marks;
    std::size_t m_holes = 0;
};
