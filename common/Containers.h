#pragma once

#include <string>

#include "common/Algorithm.h"
#include "common/Convertible.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/Set.h"
#include "common/Stack.h"
#include "common/Vector.h"

// The name a table entry is looked up by: a name itself, or the name field of
// a row (the command line's mode table).
inline const std::string& TableEntryName(const std::string& entry)
{
    return entry;
}

template <typename Row>
const std::string& TableEntryName(const Row& row)
{
    return row.name;
}

// Position of the first of count table entries whose name equals text (same
// length and bytes). The index is 0 whenever no entry matches.
template <typename Entry, typename Count, typename Index>
bool FindStringIndex(const std::string& text, const Entry* table, Count count, Index& index)
{
    index = 0;
    for (Count i = 0; i < count; ++i) {
        if (TableEntryName(table[i]) == text) {
            index = static_cast<Index>(i);
            return true;
        }
    }
    return false;
}
