/*
 * Runs whole-stack discovery on emulated machines with fault rules that make chosen controller
 * commands fail, using a fresh DiscoveryServer for each case. Each FaultCase names a machine, a
 * JSON fault list built by bmicFault, and whether controllers are also staged. It also lists the
 * fragments of the failure report expected in order, and the devices or attributes that must or
 * must not exist afterwards. The test re-enumerates, checks the failure text with expectInOrder,
 * then looks up each Expectation by key.
 */
#include "DiscoveryServer.h"
#include "StagedDiscovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Whole-stack discovery with commands that fail: what can be read is still found, and a failed
// controlling command shows in the operation's result.

using DiscoveryTest::DiscoveryServer;
using DiscoveryTest::MachineOptions;

namespace {

// A device (attribute null) or one of its attributes (value null: absent).
struct Expectation {
    // Unique id, looked up with DiscoveryServer::find.
    std::string key;
    const char* attribute;
    // Expected text of the attribute; a null value means the attribute must be absent.
    const char* value;
    // For a device, whether it must exist; for an attribute, whether it must be present.
    bool present;
};

Expectation device(const std::string& key, bool present = true)
{
    // A null attribute marks a device-only expectation, which is checked by presence alone.
    return Expectation{key, nullptr, nullptr, present};
}

Expectation attribute(const char* key, const char* name, const char* value)
{
    // Presence follows from the value. For example, attribute("k", "A", nullptr) expects A to be
    // absent on k, while k itself must still be found.
    return Expectation{key, name, value, value != nullptr};
}

struct FaultCase {
    const char* name;
    std::string machine;
    // Fault rules as JSON text. The pointer must outlive the case, which is why faultCases keeps
    // the rules in static strings.
    const char* faults;
    // When true, stageControllers runs after the root re-enumeration and its failures are
    // appended.
    bool staged;
    std::vector<const char*> failures; // parts of the failure report, in order
    std::vector<Expectation> expectations;
};

// A rule on the controller commands of a device: the opcode, and the target when given.
std::string bmicFault(const char* device, const char* opcode, const char* trigger, const char* action,
                      const char* target = nullptr)
{
    // Example: bmicFault("c0", "0x15", trigger, action, "0x00000000") gives the match "opcode":
    // "0x15", "target": "0x00000000". Without a target, only the opcode is matched.
    const std::string match = std::string("\"opcode\": \"") + opcode + "\"" +
                              (target != nullptr ? std::string(", \"target\": \"") + target + "\"" : std::string());
    // Full example: bmicFault("c0", "0x11", "\"nth\": 1", "\"errno\": \"EIO\"") returns
    // [{"device": "c0", "bmic": {"opcode": "0x11"}, "nth": 1, "errno": "EIO"}], a list of one
    // rule.
    return std::string("[{\"device\": \"") + device + "\", \"bmic\": {" + match + "}, " + trigger + ", " + action + "}]";
}

// Key of the demo machine's controller, shared by several expectations.
const char* const DEMO = "AC:1825904017";
const std::string TWO_EXTERNALS = "AC:128092371";

std::vector<FaultCase> faultCases()
{
    // Static so that the c_str() pointers stored in the cases stay valid after this function
    // returns and across calls.
    static const std::string identifyOnce = bmicFault("c0", "0x11", "\"nth\": 1", "\"errno\": \"EIO\"");
    static const std::string identifyAlways = bmicFault("c0", "0x11", "\"always\": true", "\"errno\": \"EIO\"");
    static const std::string subsystem = bmicFault("c0", "0x66", "\"always\": true", "\"commandStatus\": 4");
    static const std::string externalIdentify = bmicFault("c0", "0x15", "\"always\": true", "\"commandStatus\": 4");
    static const std::string keys = bmicFault("c0", "0x73", "\"always\": true", "\"errno\": \"EIO\"");
    static const std::string pairs = bmicFault("c1", "0x5D", "\"always\": true", "\"commandStatus\": 4");
    static const std::string drives = bmicFault("c0", "0x15", "\"always\": true", "\"errno\": \"EIO\"");
    static const std::string firstExternal =
        bmicFault("c0", "0x15", "\"always\": true", "\"commandStatus\": 4", "0x00000000");
    // A machine file path rather than a bundled name; it is copied into the case's std::string.
    const std::string twoExternals = std::string(QV_TEST_DATA_DIR) + "/fixtures/discovery-machines/two-externals.json";
    return {
        // The discovery's own identify gets no reply: no firmware version, the zero reply's slot.
        {"identify lost once", "demo", identifyOnce.c_str(), false, {},
         {attribute(DEMO, "ATTR_NAME_FIRMWARE_VERSION", nullptr), attribute(DEMO, "ATTR_NAME_SLOT", "0"),
          device("AC:1825904017,Port:0")}},
        {"identify never answered", "demo", identifyAlways.c_str(), false,
         {"OPERATION_DISCOVER_PORTS on AC:1825904017:", "ATTR_NAME_LOW_LEVEL_STATUS=5",
          "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_COMMUNICATION_ERROR"},
         {device(DEMO), device("AC:1825904017,Port:0", false),
          device("AC:1825904017,SV:3A5E000051564C440000000000000000")}},
        // The controller information read reports the failure; discovery finds no port.
        {"subsystem information refused", "demo", subsystem.c_str(), false,
         {"OPERATION_READ_ARRAY_CONTROLLER_INFO on AC:1825904017:", "ATTR_NAME_SCSI_COMMAND_STATUS=4",
          "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_FAILURE"},
         {device("AC:1825904017,Port:0", false), device("AC:1825904017,Port:1", false),
          attribute(DEMO, "ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR")}},
        {"external controller not identified", "mixed", externalIdentify.c_str(), false,
         {"OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS on AC:2799974499:", "ATTR_NAME_SCSI_COMMAND_STATUS=4",
          "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_FAILURE"},
         {device("AC:2799974499,EAC:2", false), device("RV:3A5E0000515652560000000000000000,V:0")}},
        // Without key records the feature is still there, built in since it is enabled.
        {"key records refused", "demo", keys.c_str(), true, {},
         {device("AC:1825904017,LK:QVFC-DEMO-CACH-0001", false),
          attribute("AC:1825904017,LF:FLV CA01", "ATTR_NAME_LICENSED_FEATURE_ENABLE_METHOD",
                    "ATTR_VALUE_LICENSED_FEATURE_ENABLE_METHOD_BUILTIN"),
          attribute("AC:1825904017,LF:FLV CA01", "ATTR_NAME_FEATURE_MASK", "ATTR_VALUE_FEATURE_MASK_FULL_VERSION")}},
        {"mirror pairs refused", "mixed", pairs.c_str(), true, {},
         {device("AC:2602190240,LD:1"), device("AC:2602190240,LD:1,PG:0", false)}},
        // One external controller that cannot be identified leaves out that one only.
        {"first of two external controllers not identified", twoExternals, firstExternal.c_str(), false,
         {"OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS on AC:", "ATTR_NAME_SCSI_COMMAND_STATUS=4",
          "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_FAILURE"},
         {device(TWO_EXTERNALS + ",EAC:0", false), device(TWO_EXTERNALS + ",EAC:1"),
          device("RV:3A5E0000515652560000000000000000,V:0")}},
        {"drive identify lost", "demo", drives.c_str(), true,
         {"OPERATION_DISCOVER_PHYS on AC:1825904017,PD:0:", "ATTR_NAME_LOW_LEVEL_STATUS=5",
          "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_COMMUNICATION_ERROR"},
         {device("AC:1825904017,PD:0"), device("AC:1825904017,PD:0,PY:0", false)}},
    };
}

// Each part must be found at or after the position where the previous part was found. A missing
// part is reported and leaves the search position unchanged. Example: parts {"A on X:",
// "STATUS=4"} pass on "A on X: STATUS=4\n" but fail if STATUS=4 appears only before the operation
// name.
void expectInOrder(const std::string& text, const std::vector<const char*>& parts, const char* name)
{
    std::string::size_type at = 0;
    for (const char* part : parts) {
        const std::string::size_type found = text.find(part, at);
        EXPECT_NE(std::string::npos, found) << name << ": \"" << part << "\" not in\n" << text;
        if (found != std::string::npos)
            at = found;
    }
    // An empty part list claims that nothing failed, so the failure text must be empty.
    if (parts.empty()) {
        EXPECT_EQ("", text) << name;
    }
}

} // namespace

TEST(DiscoveryFaults, WhatCanBeReadIsFoundAndControllingFailuresAreReported)
{
    for (const FaultCase& c : faultCases()) {
        // A fresh server for each case, so no fault or tree carries over between cases; hostile
        // mode is off.
        DiscoveryServer server(MachineOptions{c.machine, c.faults, false});
        // ASSERT ends the whole test when a machine does not start, skipping the later cases.
        ASSERT_TRUE(server.started()) << c.name << ": " << server.error();
        std::string failures = server.reenumerate();
        if (c.staged) {
            failures += DiscoveryTest::stageControllers(server);
        }
        expectInOrder(failures, c.failures, c.name);
        for (const Expectation& e : c.expectations) {
            Common::shared_ptr<Core::Device> found = server.find(e.key);
            if (e.attribute == nullptr) {
                // Device-only check: the device is found or absent as the case says.
                EXPECT_EQ(e.present, static_cast<bool>(found)) << c.name << ": " << e.key;
                continue;
            }
            // An attribute expectation needs its device. A missing device ends the test here and
            // skips the remaining cases.
            ASSERT_TRUE(found) << c.name << ": " << e.key;
            EXPECT_EQ(e.present, found->HasAttribute(e.attribute)) << c.name << ": " << e.key << " " << e.attribute;
            if (e.present) {
                // Compares text: the const char* expectation against the attribute's string value.
                EXPECT_EQ(e.value, found->GetAttributeString(e.attribute)) << c.name << ": " << e.key;
            }
        }
    }
}
