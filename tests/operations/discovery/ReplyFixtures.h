#pragma once

#include "AttributeTexts.h"
#include "core/Device.h"
#include "tests/support/ByteFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Hand-written controller replies for the discovery decoders, and the attributes a device
// carries, without the two that every device has.
namespace DiscoveryTest {

// The bytes of tests/fixtures/bytes/<command>/<name>.hex, never fewer than one whole T: a
// fixture shorter than the structure reads as zeros after its end.
template <typename T>
class ReplyFixture {
public:
    ReplyFixture(const std::string& command, const std::string& name)
    {
        const TestSupport::ByteFixture fixture = TestSupport::loadByteFixture(command, name);
        EXPECT_TRUE(fixture.ok()) << command << "/" << name << ": " << fixture.error;
        m_held = fixture.bytes.size();
        m_bytes = fixture.bytes;
        m_bytes.resize(std::max(m_bytes.size(), sizeof(T)), 0);
    }

    const T& get() const { return *reinterpret_cast<const T*>(m_bytes.data()); }
    const std::uint8_t* data() const { return m_bytes.data(); }
    // How many bytes the fixture holds.
    std::size_t held() const { return m_held; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_held = 0;
};

// The device's attributes by name, without its type and unique identifier.
inline OperationsTest::AttributeTexts publishedTexts(const Core::Device& device)
{
    OperationsTest::AttributeTexts texts = OperationsTest::attributeTexts(device);
    texts.erase("ATTR_NAME_TYPE");
    texts.erase("ATTR_NAME_UNIQUE_ID");
    return texts;
}

} // namespace DiscoveryTest
