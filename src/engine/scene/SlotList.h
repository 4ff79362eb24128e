#pragma once
// The scene's registry of behaviours (or colliders, cameras) in registration order.
// Removal leaves a hole so a pass walking the list by index stays valid; Compact() closes
// the holes between passes. Capacity is kept, so a steady state does not allocate.
// Each slot carries a few mark bits of the owner's choosing (the frame passes note there
// which behaviours have no step of a kind), read without touching the item itself.
// A selection keeps a bit per slot, set where the slot's marks hold given bits and lack
// others (the behaviours a pass will run), so that a pass over a few of many visits only
// those, and a behaviour falling asleep or waking costs a bit.
#include "engine/scene/Component.h"

#include <array>
#include <bit>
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
        for (Selection& sel : m_selections) sel.bits.resize(Words(m_items.size()), 0);
        Changed(m_items.size() - 1);
    }
    void Remove(T* item) {
        const int slot = item->m_slot;
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_items.size() || m_items[slot] != item) return;
        m_items[slot] = nullptr;
        m_marks[slot] = 0;
        item->m_slot = -1;
        ++m_holes;
        Changed(static_cast<std::size_t>(slot));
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
        for (Selection& sel : m_selections) sel.bits.assign(Words(out), 0);
        for (std::size_t i = 0; i < out; ++i) Changed(i);
    }
    std::size_t Size() const { return m_items.size(); }
    T* At(std::size_t index) const { return m_items[index]; }
    std::size_t LiveCount() const { return m_items.size() - m_holes; }
    unsigned char Marks(std::size_t index) const { return m_marks[index]; }
    void AddMarks(std::size_t index, unsigned char bits) {
        m_marks[index] |= bits;
        Changed(index);
    }
    // The marks of an item in the list (nothing for one that is not).
    void SetMarks(const T& item, unsigned char bits, bool on) { AssignMarks(item, bits, on ? bits : 0); }
    // The marks of `mask` take those of `values`, in one update of the selections.
    void AssignMarks(const T& item, unsigned char mask, unsigned char values) {
        const int slot = item.m_slot;
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_items.size() || m_items[slot] != &item) return;
        const auto index = static_cast<std::size_t>(slot);
        m_marks[index] = static_cast<unsigned char>((m_marks[index] & ~mask) | (values & mask));
        Changed(index);
    }

    // Selection `which` holds the items whose marks have every bit of `need` and none of
    // `refuse`. Set it up while the list is empty.
    void Select(int which, unsigned char need, unsigned char refuse) {
        m_selections[which] = Selection{true, need, refuse, std::vector<std::uint64_t>(Words(m_items.size()), 0)};
    }

    // Where a walk through a selection stands.
    struct Cursor {
        std::size_t next = 0;  // the first slot not yet visited
    };
    // The next selected slot after those visited, in slot order, or kEnd. An item selected
    // or unselected during the walk is seen as a walk over every slot reading its marks at
    // its turn would see it.
    std::size_t Next(int which, Cursor& cursor) const {
        const std::vector<std::uint64_t>& bits = m_selections[which].bits;
        std::size_t word = cursor.next / 64;
        if (word >= bits.size()) return kEnd;
        std::uint64_t w = bits[word] & (~std::uint64_t{0} << (cursor.next % 64));
        while (w == 0) {
            if (++word >= bits.size()) return kEnd;
            w = bits[word];
        }
        const std::size_t slot = word * 64 + static_cast<std::size_t>(std::countr_zero(w));
        cursor.next = slot + 1;
        return slot;
    }

private:
    struct Selection {
        bool used = false;
        unsigned char need = 0;
        unsigned char refuse = 0;
        std::vector<std::uint64_t> bits;  // one per slot
        bool Matches(unsigned char marks) const { return used && (marks & need) == need && (marks & refuse) == 0; }
    };

    static std::size_t Words(std::size_t slots) { return (slots + 63) / 64; }
    // The marks or the presence of a slot changed: each selection follows.
    void Changed(std::size_t index) {
        const bool present = m_items[index] != nullptr;
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        for (Selection& sel : m_selections) {
            std::uint64_t& word = sel.bits[index / 64];
            if (present && sel.Matches(m_marks[index])) word |= bit;
            else word &= ~bit;
        }
    }

    std::vector<T*> m_items;
    std::vector<unsigned char> m_marks;
    std::size_t m_holes = 0;
    std::array<Selection, kSelections> m_selections{};
};
