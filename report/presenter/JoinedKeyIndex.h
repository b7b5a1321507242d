#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Map.h"

namespace YLMSDL_PRIVATE {

// A hashed index over a text table whose keys are two texts joined without a separator,
// so that a lookup neither builds the joined key nor walks the table. It points into the
// table's entries: it sees their values change, and knows when the table was emptied or
// filled anew (its first or last entry is another), not when an entry was added inside.
class JoinedKeyIndex {
public:
    typedef Common::map<std::string, std::string> Table;

    // Indexes every entry of the table as it stands.
    void Build(Table& table);
    // Whether the index was built from this table as it stands.
    bool Covers(const Table& table) const;
    // The text held under first followed by second; null when the table holds none.
    const std::string* Find(std::string_view first, std::string_view second) const;

private:
    struct Slot {
        std::uint64_t hash;
        const std::string* key;
        std::string* text;
    };

    const Table* m_table = nullptr;
    const void* m_firstEntry = nullptr;
    const void* m_lastEntry = nullptr;
    std::vector<Slot> m_slots;
    // Whether some key has the length, by length: most texts looked up are long dumped
    // values that no key can match, turned away before their bytes are hashed.
    std::vector<bool> m_keyLengths;
};

} // namespace YLMSDL_PRIVATE
