/*
 * Tests that machine descriptions given as JSON text load into the Emu::Model::Machine tree, and
 * that bad ones are refused with a message made of the file name, the key path and a reason. Most
 * tests build their text around one known controller with a four-bay enclosure through withDrives.
 * They then either check the filled model or pass the error back through loadError. Repeat
 * templates, hex byte texts, per-role command times and the hostile flag that skips the checks
 * each get a test of their own. The last test covers parseFaultText, which appends rules parsed
 * from one object or from a list.
 */
#include <gtest/gtest.h>

#include "emulator/machine/Loader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Emu::LoadOptions;
using Emu::Model::Machine;

// A controller the product tables know and allow, with one enclosure of four bays.
const std::string CONTROLLER_HEAD =
    R"("id": "c0", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"}, "ports": ["1I"],
       "enclosures": [{"id": "e0", "box": 1, "bays": 4}])";

// Builds a whole machine with one controller. drives becomes the value of "drives", and rest, when
// given, must begin with a comma because it is appended straight after that value inside the
// controller object.
std::string withDrives(const std::string& drives, const std::string& rest = "")
{
    return R"({"name": "t", "controllers": [{)" + CONTROLLER_HEAD + R"(, "drives": )" + drives + rest + "}]}";
}

// Four drives filling bays 1 to 4 of box 1, so the array and limit cases have members without a
// bay check failing first.
const std::string FOUR_DRIVES =
    R"([{"id": "d0", "box": 1, "bay": 1}, {"id": "d1", "box": 1, "bay": 2},
        {"id": "d2", "box": 1, "bay": 3}, {"id": "d3", "box": 1, "bay": 4}])";

// Loads text as if it were read from "m.json" and returns the loader's error, or an empty string
// when the load succeeds. An empty result therefore always means success, and no case can expect
// an empty message.
std::string loadError(const std::string& text, bool allowHostile = false)
{
    Machine machine;
    std::string error;
    LoadOptions options;
    // Only the hostile permission differs from the default options.
    options.allowHostile = allowHostile;
    return Emu::loadMachineText(text, "m.json", options, machine, error) ? "" : error;
}

TEST(MachineLoader, BadFilesAreRefusedWithTheFileTheKeyPathAndTheReason)
{
    // Each case names what is wrong and gives the text and a piece of the expected error. The
    // piece need not be the whole message, as with "member and spare", which checks only the
    // reason. The "Id" case shows that an unknown key is reported before any check of what was
    // read, and "limit" is refused while "limits" is accepted in later cases.
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"not JSON", "{\"name\": ", "m.json: (top): not JSON"},
        {"misspelt key", R"({"controlers": []})", "m.json: controlers: unknown key"},
        {"misspelt key of a part", withDrives(R"([{"id": "d0", "box": 1, "bay": 1, "blcoks": 5}])"),
         "m.json: controllers[0].drives[0].blcoks: unknown key"},
        {"misspelt key inside a part", withDrives(R"([{"id": "d0", "box": 1, "bay": 1, "errors": {"meda": 1}}])"),
         "m.json: controllers[0].drives[0].errors.meda: unknown key"},
        {"misspelt key before the checks of what was read", withDrives(R"([{"Id": "d0", "box": 1, "bay": 1}])"),
         "m.json: controllers[0].drives[0].Id: unknown key"},
        {"misspelt key of a controller", withDrives("[]", R"(, "limit": {"maxPhysical": 3})"),
         "m.json: controllers[0].limit: unknown key"},
        {"wrong type", withDrives(R"([{"id": "d0", "box": 1, "bay": "x"}])"),
         "m.json: controllers[0].drives[0].bay: expected a decimal or 0x number, got \"x\""},
        {"negative number", withDrives(R"([{"id": "d0", "box": 1, "bay": -1}])"),
         "m.json: controllers[0].drives[0].bay: expected a number of 0 or more"},
        {"bay outside the box", withDrives(R"([{"id": "d0", "box": 1, "bay": 5}])"),
         "m.json: controllers[0].drives[0].bay: box 1 has bays 1 to 4"},
        {"no such box", withDrives(R"([{"id": "d0", "box": 2, "bay": 1}])"),
         "m.json: controllers[0].drives[0].box: no enclosure is box 2"},
        {"two drives in a bay", withDrives(R"([{"id": "d0", "box": 1, "bay": 1}, {"id": "d1", "box": 1, "bay": 1}])"),
         "m.json: controllers[0].drives[1].bay: two drives in box 1 bay 1"},
        {"drive in two arrays",
         withDrives(FOUR_DRIVES, R"(, "arrays": [{"drives": ["d0", "d1"]}, {"drives": ["d1", "d2"]}])"),
         "m.json: controllers[0].arrays[1].drives[0]: the drive \"d1\" is already in controllers[0].arrays[0]"},
        {"member and spare", withDrives(FOUR_DRIVES, R"(, "arrays": [{"drives": ["d0", "d1"], "spares": ["d1"]}])"),
         "the drive \"d1\" is both a member and a spare"},
        {"unknown array member", withDrives(FOUR_DRIVES, R"(, "arrays": [{"drives": ["d9"]}])"),
         "m.json: controllers[0].arrays[0].drives[0]: no drive of this controller is \"d9\""},
        {"more devices than the controller takes",
         withDrives(FOUR_DRIVES, R"(, "limits": {"maxPhysical": 3})"),
         "m.json: controllers[0].drives: 4 physical devices, above the controller's 3"},
        {"logical drive number above the limit",
         withDrives(FOUR_DRIVES, R"(, "limits": {"maxLogical": 2}, "arrays": [{"drives": ["d0"], "lds": [{"n": 2}]}])"),
         "m.json: controllers[0].arrays[0].lds[0].n: above the controller's 2 logical drives"},
        {"an id used twice", withDrives(R"([{"id": "e0", "box": 1, "bay": 1}])"),
         "m.json: controllers[0].drives[0].id: the id \"e0\" is already used at controllers[0].enclosures[0]"},
        {"unknown controller name", R"({"controllers": [{"id": "c0", "pci": {"addr": "0000:05:00.0", "model": "NOPE"}}]})",
         "m.json: controllers[0].pci.model: no product table knows the controller \"NOPE\""},
        {"controller discovery would not report",
         R"({"controllers": [{"id": "c0", "pci": {"addr": "0000:05:00.0", "vendor": "0x1234", "device": 1}}]})",
         "m.json: controllers[0].pci: the identifiers name no allowed controller"},
        {"malformed PCI address", R"({"nvme": [{"id": "n0", "pci": {"addr": "05:00.0"}}]})",
         "m.json: nvme[0].pci.addr: expected a PCI address \"DDDD:BB:DD.F\", got \"05:00.0\""},
        {"phy to nothing", R"({"hbas": [{"id": "h0", "phys": [{"phy": 0, "to": "x9"}]}]})",
         "m.json: hbas[0].phys[0].to: nothing of this adapter is \"x9\""},
        {"bad template pattern", R"({"nvme": [{"repeat": 2, "vary": {"id": "n{k}"}, "pci": {"addr": "0000:01:00.0"}}]})",
         "m.json: nvme[0].vary.id: expected a pattern"},
        {"bad start time", R"({"start": "May 1st"})", "m.json: start: expected a UTC time"},
        {"command time of no node role", R"({"commandMs": {"disks": 2}})",
         "m.json: commandMs.disks: expected \"default\" or a node role"},
        {"command time of a node that takes no commands", R"({"commandMs": {"memory": 2}})",
         "m.json: commandMs.memory: expected \"default\" or a node role"},
        {"command time beyond a minute", R"({"commandMs": {"default": 60001}})",
         "m.json: commandMs.default: number 60001 is above the largest allowed, 60000"},
        {"command times not an object", R"({"commandMs": 5})", "m.json: commandMs: expected an object"},
        {"negative command time", R"({"commandMs": {"disk": -1}})",
         "m.json: commandMs.disk: expected a number of 0 or more, got -1"},
        {"command time in words", R"({"commandMs": {"nvme": true}})",
         "m.json: commandMs.nvme: expected a number, got boolean"},
        {"hostile without the flag", R"({"hostile": true})",
         "m.json: hostile: a hostile machine loads only when the caller allows hostile machines"},
        {"unknown module state",
         R"({"controllers": [{"id": "c0", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"}, "ports": ["1I"],
             "enclosures": [{"id": "e0", "modules": {"fans": ["ok", "spinning"]}}]}]})",
         "m.json: controllers[0].enclosures[0].modules: expected \"ok\", \"degraded\", \"failed\" or \"missing\""},
        {"cache sizes past their members", withDrives("[]", R"(, "cache": {"mb": 131072, "sizeShift": 6})"),
         "m.json: controllers[0].cache.sizeShift: too small a shift for the module's size"},
        {"a module past the sizes in MiB", withDrives("[]", R"(, "cache": {"mb": 65536})"),
         "m.json: controllers[0].cache.mb: too large for the 16-bit size members"},
        {"fault on nothing", R"({"faults": [{"device": "c7", "errno": "EIO"}]})",
         "m.json: faults[0].device: nothing of this machine is \"c7\""},
    };
    // Every error must begin with the file name and ": ", which find returning 0 proves, and must
    // hold the case's text somewhere. Streaming the case name and the actual error makes a failure
    // say which case broke.
    for (const auto& c : cases) {
        const std::string error = loadError(c.text);
        EXPECT_EQ(0u, error.find("m.json: ")) << c.name << ": " << error;
        EXPECT_NE(std::string::npos, error.find(c.error)) << c.name << ": " << error;
    }
}

TEST(MachineLoader, AHostileMachineLoadsWithItsFlagAndSkipsTheChecks)
{
    // The text breaks several rules at once: an address that is no PCI address, two drives sharing
    // the id "d0", and a box 9 bay 99 that no enclosure has.
    const std::string text = R"({"hostile": true, "controllers": [{"id": "c0", "pci": {"addr": "bad"},
        "drives": [{"id": "d0", "box": 9, "bay": 99}, {"id": "d0", "box": 9, "bay": 99}]}]})";
    // The text sets hostile itself, yet it is refused unless the caller's options allow it. With
    // the permission, the same text loads with no error at all.
    EXPECT_NE("", loadError(text, false));
    EXPECT_EQ("", loadError(text, true));
}

TEST(MachineLoader, ControllerNamesFillTheFourIdentifiers)
{
    Machine machine;
    std::string error;
    ASSERT_TRUE(Emu::loadMachineText(withDrives("[]"), "m.json", LoadOptions(), machine, error)) << error;
    // pci is dereferenced, so the model name alone must produce it. CONTROLLER_HEAD gives only
    // "model", yet vendor, device and both subsystem identifiers come out filled.
    const Emu::Model::Pci& pci = *machine.controllers[0].pci;
    EXPECT_EQ(0x9005, pci.vendor);
    EXPECT_EQ(0x028D, pci.device);
    EXPECT_EQ(0x9005, pci.subsystemVendor);
    EXPECT_EQ(0x0650, pci.subsystemDevice);
}

// A key counts as known when a part reads it, opens a part on its value or asks whether it is
// there, however deep.
TEST(MachineLoader, KeysReadThroughNestedPartsAreKnown)
{
    // Each key here sits in a nested part (host, bios, the ipl list, the drive's errors, os and
    // its partitions). The load passing at all shows that none of them is reported as unknown, and
    // "agentLibrary" is given as null.
    const std::string text = R"({"name": "t", "host": {"agentLibrary": null, "bios": {"ipl": [{"type": 1}]}},
        "controllers": [{)" + CONTROLLER_HEAD + R"(, "cache": {"mb": 1024}, "drives": [{"id": "d0", "box": 1,
        "bay": 1, "errors": {"media": 2}, "os": {"block": "sdb", "partitions": [{"n": 1, "size": 8}]}}]}]})";
    Machine machine;
    std::string error;
    ASSERT_TRUE(Emu::loadMachineText(text, "m.json", LoadOptions(), machine, error)) << error;
    const Emu::Model::Drive& drive = machine.controllers[0].drives[0];
    EXPECT_EQ(2u, drive.errors.media);
    ASSERT_TRUE(drive.os.has_value());
    // The drive's "block" value is kept as os->name.
    EXPECT_EQ("sdb", drive.os->name);
    ASSERT_EQ(1u, drive.os->partitions.size());
    EXPECT_EQ(1024u, machine.controllers[0].cache.mb);
}

// Every command takes a few milliseconds of virtual time unless the machine says otherwise,
// for all its nodes or for the nodes of one role.
TEST(MachineLoader, CommandTimesHaveADefaultAndTimesOfTheirOwnByNodeRole)
{
    Machine plain;
    std::string error;
    ASSERT_TRUE(Emu::loadMachineText(R"({"name": "t"})", "m.json", LoadOptions(), plain, error)) << error;
    // With no commandMs at all, every role gets 5 ms.
    EXPECT_EQ(5u, plain.commandTimes.of("controller"));
    EXPECT_EQ(5u, plain.commandTimes.of("nvme"));
    Machine timed;
    // "default" covers roles that have no entry of their own. "scsi" shows that an explicit 0 is
    // kept rather than falling back. "controller" shows a number written as a 0x string: "0x10"
    // reads as 16.
    const std::string text = R"({"name": "t", "commandMs": {"default": 2, "scsi": 0, "controller": "0x10"}})";
    ASSERT_TRUE(Emu::loadMachineText(text, "m.json", LoadOptions(), timed, error)) << error;
    EXPECT_EQ(16u, timed.commandTimes.of("controller"));
    EXPECT_EQ(0u, timed.commandTimes.of("scsi"));
    // "disk" has no entry, so it takes the default of 2.
    EXPECT_EQ(2u, timed.commandTimes.of("disk"));
}

TEST(MachineLoader, WhatFirmwareAndEnclosuresReportBeyondTheirIdentity)
{
    const std::string text = R"({"controllers": [{"id": "c0", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"},
        "ports": ["1I"], "cache": {"mb": 2048, "sizeShift": 10}, "info": {"board": "0x5E7A1A10"},
        "enclosures": [{"id": "e0", "modules": {"fans": ["ok"], "powerSupplies": ["ok", "failed"]},
                        "sep": {"id": "s0", "chipRevision": 2, "wwn": "0x3A5E00000001F030"}}]}]})";
    Machine machine;
    std::string error;
    ASSERT_TRUE(Emu::loadMachineText(text, "m.json", LoadOptions(), machine, error)) << error;
    const Emu::Model::Controller& c = machine.controllers[0];
    // sizeShift and board are optional and come back set only because the text gives them. The
    // board string "0x5E7A1A10" is read as a 32-bit number.
    EXPECT_EQ(std::optional<unsigned>(10), c.cache.sizeShift);
    EXPECT_EQ(std::optional<uint32_t>(0x5E7A1A10), c.info.board);
    // Module states stay lists in the order written, one entry per module.
    EXPECT_EQ((std::vector<std::string>{"ok"}), c.enclosures[0].fanModules);
    EXPECT_EQ((std::vector<std::string>{"ok", "failed"}), c.enclosures[0].powerSupplyModules);
    ASSERT_TRUE(c.enclosures[0].sep.has_value());
    EXPECT_EQ(2u, c.enclosures[0].sep->chipRevision);
    // A given world-wide name is kept, not derived.
    EXPECT_EQ(0x3A5E00000001F030ull, c.enclosures[0].sep->sasAddress);
}

TEST(MachineLoader, TextsMayHoldAnyBytes)
{
    Machine machine;
    std::string error;
    // The serial is given as hex bytes rather than as text, so it can hold a zero byte, a carriage
    // return, a line feed and a byte above 0x7F.
    const std::string text = withDrives(R"([{"id": "d0", "box": 1, "bay": 1, "serial": {"hex": "41 00 0D 0A FF"}}])");
    ASSERT_TRUE(Emu::loadMachineText(text, "m.json", LoadOptions(), machine, error)) << error;
    // The length argument is needed because the literal holds a zero byte, at which a plain C
    // string would stop.
    EXPECT_EQ(std::string("A\0\r\n\xFF", 5), machine.controllers[0].drives[0].serial);
}

TEST(MachineLoader, RepeatTemplatesExpandWithTheirVariations)
{
    // Worked for drive i = 5: the id is d5, the box is 5/3+1 = 2, the bay is 5%3+1 = 3, and the
    // serial is i*16 = 80 in four hex digits, "0050". "model" sits outside vary, so every copy
    // gets it. The array template nests a second repeat, j, inside i, so array i = 1 gets d{3+0},
    // d{3+1} and d{3+2}.
    const std::string text = R"({"controllers": [{)" + CONTROLLER_HEAD + R"(,
        "enclosures": [{"repeat": 2, "vary": {"id": "e{i}", "box": "{n}"}, "bays": 3}],
        "drives": [{"repeat": 6, "vary": {"id": "d{i}", "box": "{i/3+1}", "bay": "{i%3+1}",
                                           "serial": "SN{i*16:x4}"}, "model": "M"}],
        "arrays": [{"repeat": 2, "vary": {"drives": {"repeat": 3, "pattern": "d{i*3+j}"}}}]}]})";
    Machine machine;
    std::string error;
    ASSERT_TRUE(Emu::loadMachineText(text, "m.json", LoadOptions(), machine, error)) << error;
    const auto& drives = machine.controllers[0].drives;
    ASSERT_EQ(6u, drives.size());
    EXPECT_EQ("d5", drives[5].id);
    EXPECT_EQ(2u, drives[5].box);
    EXPECT_EQ(3u, drives[5].bay);
    EXPECT_EQ("SN0050", drives[5].serial);
    EXPECT_EQ("M", drives[5].model);
    EXPECT_EQ(2u, machine.controllers[0].enclosures.size());
    ASSERT_EQ(2u, machine.controllers[0].arrays.size());
    EXPECT_EQ((std::vector<std::string>{"d3", "d4", "d5"}), machine.controllers[0].arrays[1].drives);
}

TEST(MachineLoader, FaultTextTakesOneRuleOrAList)
{
    std::vector<Emu::Model::FaultRule> rules;
    std::string error;
    ASSERT_TRUE(Emu::parseFaultText(R"({"node": "/dev/sg3", "op": "open", "from": 2, "errno": "ENODEV"})", "env",
                                    rules, error))
        << error;
    ASSERT_TRUE(Emu::parseFaultText(R"([{"bmic": {"opcode": "0x11"}, "commandStatus": 4, "check": [5, 36, 0]},
                                        {"scsi": {"cdb0": 18}, "hang": {"until": "t1"}, "tag": "t1"}])",
                                    "env", rules, error))
        << error;
    // Both calls append to the same vector: one rule from the object and two from the list make
    // three.
    ASSERT_EQ(3u, rules.size());
    EXPECT_EQ("/dev/sg3", rules[0].match.node);
    EXPECT_EQ(2u, rules[0].when.from);
    EXPECT_EQ(ENODEV, rules[0].action.error);
    // bmic is optional and dereferenced here; the opcode string "0x11" is read as a number.
    EXPECT_EQ(0x11, *rules[1].match.bmic->opcode);
    EXPECT_TRUE(rules[1].action.withCheck);
    // The second entry of "check", 36, is kept as asc 0x24.
    EXPECT_EQ(0x24, rules[1].action.asc);
    EXPECT_EQ("t1", rules[2].action.until);

    // Each bad text is a single rule, so its path is faults[0] under the source name "env".
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {R"({"errno": "EWHAT"})", "env: faults[0].errno: unknown error name"},
        {R"({"errno": "EIO", "hang": 5})", "env: faults[0].hang: a rule has one action"},
        {R"({"node": "/dev/sg0"})", "env: faults[0]: a rule needs an action"},
        {R"({"op": "write", "timeout": true})", "env: faults[0].op: expected \"open\", \"ioctl\" or \"read\""},
        {R"({"replace": {"file": "/nonexistent/x"}})", "env: faults[0].replace.file: cannot read"},
    };
    // A fresh vector per case shows that a refused text adds no rules. find at 0 means the error
    // begins with the expected text. The "/nonexistent/x" case relies on that path not existing on
    // the file system.
    for (const auto& c : bad) {
        std::vector<Emu::Model::FaultRule> none;
        EXPECT_FALSE(Emu::parseFaultText(c.text, "env", none, error)) << c.text;
        EXPECT_EQ(0u, error.find(c.error)) << error;
        EXPECT_TRUE(none.empty());
    }
}

} // namespace
