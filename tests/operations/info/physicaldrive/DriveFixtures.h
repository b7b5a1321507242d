#pragma once

#include "core/Device.h"
#include "tests/support/ByteFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Hand-written replies for the physical-drive decoders.
namespace PhysicalDriveTest {

// The bytes of tests/fixtures/bytes/<command>/<name>.hex, at least `size` of them.
inline std::vector<std::uint8_t> fixtureBytes(const std::string& command, const std::string& name, std::size_t size = 0)
{
    const TestSupport::ByteFixture fixture = TestSupport::loadByteFixture(command, name);
    EXPECT_TRUE(fixture.ok()) << command << "/" << name << ": " << fixture.error;
    std::vector<std::uint8_t> bytes = fixture.bytes;
    if (bytes.size() < size)
        bytes.resize(size, 0);
    return bytes;
}

template <typename T>
T fixtureAs(const std::string& command, const std::string& name)
{
    const std::vector<std::uint8_t> bytes = fixtureBytes(command, name, sizeof(T));
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// The attributes as name = text, without the type and key that a device carries.
inline std::map<std::string, std::string> texts(const Core::AttributeSource& source)
{
    std::map<std::string, std::string> out;
    for (auto it = source.AttributesBegin(); it != source.AttributesEnd(); ++it)
        out[it->first] = it->second.GetText();
    out.erase("ATTR_NAME_TYPE");
    out.erase("ATTR_NAME_UNIQUE_ID");
    return out;
}

} // namespace PhysicalDriveTest
