#pragma once

#include "RecordingDevices.h"
#include "support/ByteFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestSupport {

// The bytes of a fixture; a fixture that does not load fails the test.
inline std::vector<std::uint8_t> fixtureBytes(const std::string& command, const std::string& name)
{
    ByteFixture fixture = loadByteFixture(command, name);
    EXPECT_TRUE(fixture.ok()) << command << "/" << name << ": " << fixture.error;
    return fixture.bytes;
}

// A clean reply carrying a fixture's bytes.
inline ScriptedReply fixtureReply(const std::string& command, const std::string& name)
{
    return replyWithData(fixtureBytes(command, name));
}

// Scripts one reply per fixture of a command's folder, in order.
inline void scriptFixtures(RecordingScsiDevice& device, const std::string& command,
                           const std::vector<const char*>& names)
{
    for (const char* name : names)
        device.script(fixtureReply(command, name));
}

} // namespace TestSupport
