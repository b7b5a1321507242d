#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The rows of tests/fixtures/stated_offsets.tsv: reply members where the prose places them.
struct StatedOffset {
    std::string structure;
    std::string member;
    uint32_t offset;
    uint32_t size;
};

inline std::vector<StatedOffset> statedOffsets()
{
    std::vector<StatedOffset> rows;
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/fixtures/stated_offsets.tsv");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        StatedOffset row;
        fields >> row.structure >> row.member >> row.offset >> row.size;
        rows.push_back(row);
    }
    return rows;
}

// The row of one member; offset and size 0 when the table has none.
inline StatedOffset statedOffset(const std::string& structure, const std::string& member)
{
    for (const StatedOffset& row : statedOffsets())
        if (row.structure == structure && row.member == member)
            return row;
    return StatedOffset{structure, member, 0, 0};
}
