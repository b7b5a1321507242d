#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Map.h"

namespace YLMSDL_PRIVATE {

// A hashed index over a text table whose keys are two texts joined without a separator,
// so that a lookup neither builds the joined key nor walks the table. It points into the
// table's entries: it sees their values change, and is built again when the table's size
// changes.
class JoinedKeyIndex {
public:
    typedef Common::map<std::string, std::string> Table;

    // Indexes every entry of the table as it stands.
    void Build(Table& table);
    // Whether the index was built from this table at its present size.
    bool Covers(const Table& table) const;
    // The text held under first followed by second; null when the table holds none.
    const std::string* Find(const std::string& first, const std::string& second) const;

private:
    struct Slot {
        std::uint64_t hash;
        const std::string* key;
        std::string* text;
    };

    const Table* m_table = nullptr;
    unsigned m_size = 0;
    std::vector<Slot> m_slots;
};

} // namespace YLMSDL_PRIVATE
