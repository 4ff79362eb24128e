#pragma once
// The scene's registry of behaviours (or colliders, cameras) in registration order.
// Removal leaves a hole so a pass walking the list by index stays valid; Compact() closes
// the holes between passes. Capacity is kept, so a steady state does not allocate.
// Each slot carries a few mark bits of the owner's choosing (the frame passes note there
// which behaviours have no step of a kind), read without touching the item itself.
// A selection keeps, in slot order, the slots whose marks hold given bits and lack others
// (the behaviours a pass will run), so that a pass over a few of many visits only those.
#include "engine/scene/Component.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class SlotList {
public:
    static constexpr int kSelections = 2;
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

    void Add(T* item) {
        item->m_slot = static_cast<int>(m_items.size());
        m_items.push_back(item);
        m_marks.push_back(0);
        Changed(m_items.size() - 1, false);
    }
    void Remove(T* item) {
        const int slot = item->m_slot;
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_items.size() || m_items[slot] != item) return;
        const bool was = Selected(static_cast<std::size_t>(slot));
        m_items[slot] = nullptr;
        m_marks[slot] = 0;
        item->m_slot = -1;
        ++m_holes;
        Changed(static_cast<std::size_t>(slot), was);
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
        for (Selection& s : m_selections) {
            if (!s.used) continue;
            s.slots.clear();
            for (std::size_t i = 0; i < out; ++i) {
                if (s.Matches(m_marks[i])) s.slots.push_back(static_cast<std::uint32_t>(i));
            }
            ++s.version;
        }
    }
    std::size_t Size() const { return m_items.size(); }
    T* At(std::size_t index) const { return m_items[index]; }
    std::size_t LiveCount() const { return m_items.size() - m_holes; }
    unsigned char Marks(std::size_t index) const { return m_marks[index]; }
    void AddMarks(std::size_t index, unsigned char bits) {
        const bool was = Selected(index);
        m_marks[index] |= bits;
        Changed(index, was);
    }
    // The marks of an item in the list (nothing for one that is not).
    void SetMarks(const T& item, unsigned char bits, bool on) {
        const int slot = item.m_slot;
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_items.size() || m_items[slot] != &item) return;
        const auto index = static_cast<std::size_t>(slot);
        const bool was = Selected(index);
        m_marks[index] = on ? (m_marks[index] | bits) : (m_marks[index] & ~bits);
        Changed(index, was);
    }

    // Selection `which` holds the items whose marks have every bit of `need` and none of
    // `refuse`. Set it up while the list is empty.
    void Select(int which, unsigned char need, unsigned char refuse) {
        m_selections[which] = Selection{true, need, refuse, {}, 0};
    }

    // Where a walk through a selection stands: the selection may change while it walks.
    struct Cursor {
        std::size_t next = 0;  // the first slot not yet visited
        std::size_t position = 0;
        unsigned version = ~0u;
    };
    // The next selected slot after those visited, in slot order, or kEnd. An item selected
    // or unselected during the walk is seen as a walk over every slot reading its marks at
    // its turn would see it.
    std::size_t Next(int which, Cursor& cursor) const {
        const Selection& s = m_selections[which];
        if (cursor.version != s.version) {
            cursor.position = static_cast<std::size_t>(
                std::lower_bound(s.slots.begin(), s.slots.end(), cursor.next) - s.slots.begin());
            cursor.version = s.version;
        }
        if (cursor.position >= s.slots.size()) return kEnd;
        const std::size_t slot = s.slots[cursor.position++];
        cursor.next = slot + 1;
        return slot;
    }

private:
    struct Selection {
        bool used = false;
        unsigned char need = 0;
        unsigned char refuse = 0;
        std::vector<std::uint32_t> slots;  // ascending
        unsigned version = 0;              // bumped by every change of `slots`
        bool Matches(unsigned char marks) const { return used && (marks & need) == need && (marks & refuse) == 0; }
    };

    // Whether a slot belongs to any selection now, as far as its marks go.
    bool Selected(std::size_t index) const {
        for (const Selection& s : m_selections) {
            if (m_items[index] && s.Matches(m_marks[index])) return true;
        }
        return false;
    }
    // The marks or the presence of a slot changed: each selection follows. `wasAny` says
    // whether any selection held it before (a cheap exit for the common case of none).
    void Changed(std::size_t index, bool wasAny) {
        const bool present = m_items[index] != nullptr;
        if (!wasAny && !(present && Selected(index))) return;
        for (Selection& s : m_selections) {
            if (!s.used) continue;
            const bool in = present && s.Matches(m_marks[index]);
            const auto slot = static_cast<std::uint32_t>(index);
            const auto at = std::lower_bound(s.slots.begin(), s.slots.end(), slot);
            const bool was = at != s.slots.end() && *at == slot;
            if (in == was) continue;
            if (in) s.slots.insert(at, slot);
            else s.slots.erase(at);
            ++s.version;
        }
    }

    std::vector<T*> m_items;
    std::vector<unsigned char> m_marks;
    std::size_t m_holes = 0;
    std::array<Selection, kSelections> m_selections{};
};
