#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A block written out by hand in tests/fixtures/bytes: "size N", then "@offset hex bytes"
// lines (the rest is zero) and "pointer offset" lines for the pointer-sized fields a caller's
// addresses fill, which a comparison leaves out. "#" starts a comment.
struct ByteFixture {
    std::vector<uint8_t> bytes;
    std::vector<size_t> pointers;

    static ByteFixture load(const std::string& name)
    {
        ByteFixture fixture;
        std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/fixtures/bytes/" + name);
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string first;
            if (!(words >> first))
                continue;
            if (first == "size") {
                size_t size = 0;
                words >> size;
                fixture.bytes.assign(size, 0);
            } else if (first == "pointer") {
                size_t offset = 0;
                words >> offset;
                fixture.pointers.push_back(offset);
            } else if (first[0] == '@') {
                size_t offset = std::strtoul(first.c_str() + 1, nullptr, 10);
                std::string byte;
                while (words >> byte && offset < fixture.bytes.size())
                    fixture.bytes[offset++] = static_cast<uint8_t>(std::strtoul(byte.c_str(), nullptr, 16));
            }
        }
        return fixture;
    }

    // The block with its pointer fields zeroed, to compare with the fixture.
    std::vector<uint8_t> masked(std::vector<uint8_t> block) const
    {
        for (size_t offset : pointers)
            for (size_t i = offset; i < offset + 8 && i < block.size(); ++i)
                block[i] = 0;
        return block;
    }
};
