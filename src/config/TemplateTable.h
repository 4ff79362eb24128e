#pragma once
// The shared mechanism of every compiled-in table. A row type derives from
// TemplateTable<Row>, has a `std::string key` as its first field, and provides
//     static void Build(std::vector<Row>& rows);
// which appends every row in table order. The rows are built on first use, shared by every
// lookup (pointers stay valid for the whole run) and never change afterwards.
//
//   Dic()              the whole table in row order, with lookup by key
//   Tem(parts...)      the row whose key is the parts joined with ":", or nullptr
//   Lis(parts...)      the rows whose key begins with "part:part:", in row order
//                      (Lis(3) takes "3" and "3:x" but not "30")
//   Replace(rows)      swaps the whole table for other rows (a designer's table file); only
//                      before the game first looks at the table, since it drops the old rows
#include "engine/core/Debuger.h"

#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace config_detail {

inline std::string KeyPartText(std::string_view s) { return std::string(s); }
inline std::string KeyPartText(const char* s) { return std::string(s); }
inline std::string KeyPartText(const std::string& s) { return s; }
template <class T, class = std::enable_if_t<std::is_integral_v<T>>>
std::string KeyPartText(T v) { return std::to_string(v); }

}  // namespace config_detail

template <class Row>
class TableData {
public:
    const std::vector<const Row*>& Rows() const { return m_order; }
    const Row* Find(const std::string& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : it->second;
    }
    std::size_t Count() const { return m_order.size(); }

    // Used once by TemplateTable::Dic.
    void Fill(std::vector<Row>&& built, std::string_view tableName) {
        for (Row& row : built) {
            if (m_index.count(row.key)) {
                Debuger::LogError(std::string(tableName) + ": duplicate key " + row.key);
                continue;
            }
            m_storage.push_back(std::move(row));
            const Row* p = &m_storage.back();
            m_index.emplace(p->key, p);
            m_order.push_back(p);
        }
    }

    // Used by TemplateTable::Replace.
    void Clear() {
        m_storage.clear();
        m_index.clear();
        m_order.clear();
    }

private:
    std::deque<Row> m_storage;  // deque: row addresses never move
    std::unordered_map<std::string, const Row*> m_index;
    std::vector<const Row*> m_order;
};

template <class Row>
class TemplateTable {
public:
    static const TableData<Row>& Dic() { return Data(); }

    static void Replace(std::vector<Row> rows) {
        TableData<Row>& data = Data();  // built first, so the compiled rows never come back
        data.Clear();
        data.Fill(std::move(rows), Row::TableName());
    }

    template <class... Parts>
    static const Row* Tem(const Parts&... parts) {
        static_assert(sizeof...(Parts) > 0, "Tem needs at least one key part");
        std::string key;
        bool first = true;
        ((key += (first ? "" : ":") + config_detail::KeyPartText(parts), first = false), ...);
        return Dic().Find(key);
    }

    template <class... Parts>
    static std::vector<const Row*> Lis(const Parts&... parts) {
        std::string prefix;
        ((prefix += config_detail::KeyPartText(parts) + ":"), ...);
        std::vector<const Row*> out;
        for (const Row* row : Dic().Rows()) {
            const std::string keyed = row->key + ":";
            if (keyed.compare(0, prefix.size(), prefix) == 0) out.push_back(row);
        }
        return out;
    }

private:
    static TableData<Row>& Data() {
        static bool msIsInit = false;
        static TableData<Row> msData;
        if (!msIsInit) {
            msIsInit = true;  // set first: a lookup made while building does not rebuild
            std::vector<Row> rows;
            Row::Build(rows);
            msData.Fill(std::move(rows), Row::TableName());
        }
        return msData;
    }
};
