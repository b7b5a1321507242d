#pragma once

// Hand-written device replies for decoder tests, one file per reply under
// tests/fixtures/bytes/<command>/<case>.hex:
//
//     # free comment lines
//     size 157
//     @0 00 83 00 18        # page header, page length 24
//     @4 01 03 00 10 60 0A  # NAA designator ...
//
// "size N" comes first; each "@offset" sets where the following hexadecimal bytes go; text after
// "#" is a comment; every byte not written is zero. Offsets and sizes may be decimal or 0x-hex.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

struct ByteFixture {
    std::vector<std::uint8_t> bytes;
    std::string error; // empty when the file was read whole

    bool ok() const { return error.empty(); }
};

inline bool parseFixtureNumber(const std::string& text, unsigned long& value)
{
    try {
        std::size_t used = 0;
        value = std::stoul(text, &used, 0);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

inline ByteFixture parseByteFixture(std::istream& in)
{
    ByteFixture fixture;
    bool sized = false;
    unsigned long position = 0;
    std::string line;
    for (unsigned number = 1; std::getline(in, line); ++number) {
        std::istringstream tokens(line.substr(0, line.find('#')));
        std::string token;
        while (tokens >> token) {
            unsigned long value = 0;
            std::string where = " (line " + std::to_string(number) + ")";
            if (token == "size") {
                if (sized || !(tokens >> token) || !parseFixtureNumber(token, value)) {
                    fixture.error = "bad size" + where;
                    return fixture;
                }
                fixture.bytes.assign(value, 0);
                sized = true;
            } else if (!sized) {
                fixture.error = "bytes before size" + where;
                return fixture;
            } else if (token[0] == '@') {
                if (!parseFixtureNumber(token.substr(1), value) || value > fixture.bytes.size()) {
                    fixture.error = "bad offset " + token + where;
                    return fixture;
                }
                position = value;
            } else if (token.size() != 2 || !parseFixtureNumber("0x" + token, value) ||
                       position >= fixture.bytes.size()) {
                fixture.error = "bad byte " + token + where;
                return fixture;
            } else {
                fixture.bytes[position++] = static_cast<std::uint8_t>(value);
            }
        }
    }
    if (!sized)
        fixture.error = "no size";
    return fixture;
}

inline std::string byteFixturePath(const std::string& command, const std::string& name)
{
    return std::string(QV_TEST_DATA_DIR) + "/fixtures/bytes/" + command + "/" + name + ".hex";
}

inline ByteFixture loadByteFixture(const std::string& command, const std::string& name)
{
    std::ifstream in(byteFixturePath(command, name));
    if (!in) {
        ByteFixture missing;
        missing.error = "cannot open " + byteFixturePath(command, name);
        return missing;
    }
    return parseByteFixture(in);
}

} // namespace TestSupport
