#include "ArraysTestSupport.h"

#include "operations/info/ArrayInfoRecord.h"
#include "operations/info/DiscoverArray.h"

#include <gtest/gtest.h>

// Array discovery on hand-written controller replies: which logical drives are read, how they
// group into arrays, the drive sets each array gets, and when the operation applies at all.

using namespace ArraysTest;

namespace {

const std::uint8_t IDENTIFY_CONTROLLER = 0x11, SENSE_CONFIG = 0x50, SENSE_STATUS = 0x12, SENSE_ORIGINAL = 0x55;

Reply identify(unsigned configured, unsigned extended = 0)
{
    Reply r(512);
    r.byte(0, static_cast<std::uint8_t>(configured)).le(154, extended, 2);
    return r;
}

std::vector<Schema::Array*> arraysOf(const DevicePtr& controller)
{
    std::vector<Schema::Array*> arrays;
    for (const DevicePtr& child : SchemaTest::children(controller))
        if (Schema::Array* array = dynamic_cast<Schema::Array*>(child.get()))
            arrays.push_back(array);
    return arrays;
}

std::vector<unsigned> members(const DriveMap& map)
{
    std::vector<unsigned> numbers;
    for (unsigned n = 0; n < map.getLength() * 8u; ++n)
        if (map.isSet(n))
            numbers.push_back(n);
    return numbers;
}

typedef std::vector<unsigned> Numbers;

struct Discovery : testing::Test {
    // Logical drive n configured on the given data drives, status OK.
    void logicalDrive(unsigned n, const Reply& config, const Reply& state = status())
    {
        controller.answer(SENSE_CONFIG, n, config);
        controller.answer(SENSE_STATUS, n, state);
    }
    Core::OperationReturn discover()
    {
        Schema::ArrayController& c = as<Schema::ArrayController>(tree.controller);
        return Operations::discoverArrays(c, c, c);
    }

    ScriptedController controller;
    Tree tree;
};

} // namespace

// The first array that shares a data drive takes a logical drive in; modes and flags merge.
TEST(ArrayGrouping, ALogicalDriveJoinsTheFirstArrayItSharesADriveWith)
{
    auto record = [](std::initializer_list<unsigned> data, unsigned logical, int mode, unsigned char bypass) {
        Operations::_ArrayInfo r;
        r.dataDrives = SchemaTest::drives(data);
        r.logicalDrives = SchemaTest::logicalDrives({logical});
        r.spareRebuildMode = mode;
        r.ioBypass = bypass;
        return r;
    };
    Operations::ArrayInfoList arrays;
    Operations::findOrAddArrayInfo(record({0, 1}, 0, 0, 1), arrays);
    Operations::findOrAddArrayInfo(record({2, 3}, 1, 0, 1), arrays);
    Operations::findOrAddArrayInfo(record({4, 5}, 2, 0, 1), arrays);
    // Shares with the second and the third: joins the second only.
    Operations::ArrayInfoIterator joined = Operations::findOrAddArrayInfo(record({3, 4}, 3, 1, 1), arrays);
    EXPECT_EQ((Numbers{1, 3}), members(joined->logicalDrives));
    EXPECT_EQ((Numbers{2, 3, 4}), members(joined->dataDrives));
    EXPECT_EQ(1, joined->spareRebuildMode);
    EXPECT_EQ(1, joined->ioBypass);
    Operations::findOrAddArrayInfo(record({2}, 4, 0, 0), arrays);
    EXPECT_EQ(1, joined->spareRebuildMode) << "a later dedicated mode keeps roaming";
    EXPECT_EQ(0, joined->ioBypass) << "one logical drive without the bypass clears it";
    // An empty data map never matches, nor is matched.
    Operations::findOrAddArrayInfo(record({}, 5, 0, 0), arrays);
    Operations::findOrAddArrayInfo(record({}, 6, 0, 0), arrays);
    EXPECT_EQ(5, std::distance(arrays.begin(), arrays.end()));
}

TEST(ArrayGrouping, MapsOfDifferentWidthsMeetOverTheShorter)
{
    PhysicalDriveMap wide = SchemaTest::drives({0, 40}, 16);
    const PhysicalDriveMap narrow = SchemaTest::drives({1, 9}, 4);
    EXPECT_FALSE(Operations::shareDrives(wide, narrow));
    Operations::_ArrayInfo entry, record;
    entry.dataDrives = wide;
    record.dataDrives = SchemaTest::drives({0, 9}, 4);
    record.logicalDrives = SchemaTest::logicalDrives({3});
    Operations::ArrayInfoList arrays;
    arrays.push_back(entry);
    Operations::findOrAddArrayInfo(record, arrays);
    EXPECT_EQ((Numbers{0, 9, 40}), members(arrays.begin()->dataDrives));
    EXPECT_EQ(3u, Operations::countDrives(arrays.begin()->dataDrives));
}

// Logical drives 0 on {0, 1}, 1 on {2, 3}, 2 on {0, 1}: arrays A with 0 and 2, B with 1, the
// logical drives of each listed in ascending number.
TEST_F(Discovery, LogicalDrivesSharingDrivesFormOneArray)
{
    controller.answer(IDENTIFY_CONTROLLER, identify(3));
    logicalDrive(0, configuration({0, 1}));
    logicalDrive(1, configuration({2, 3}));
    logicalDrive(2, configuration({0, 1}));
    const Core::OperationReturn result = discover();
    EXPECT_TRUE(result.IsSuccess());
    const std::vector<Schema::Array*> arrays = arraysOf(tree.controller);
    ASSERT_EQ(2u, arrays.size());
    EXPECT_EQ(tree.controller->GetKey() + ",A:0", arrays[0]->GetKey());
    EXPECT_EQ(tree.controller->GetKey() + ",A:1", arrays[1]->GetKey());
    EXPECT_EQ((Numbers{0, 2}), members(arrays[0]->GetLogicalDriveMap()));
    EXPECT_EQ((Numbers{0, 1}), members(arrays[0]->GetDataDriveMap()));
    EXPECT_EQ((Numbers{1}), members(arrays[1]->GetLogicalDriveMap()));
    Numbers listed;
    for (const auto& entry : arrays[0]->GetLogicalDriveList())
        listed.push_back(entry.second);
    EXPECT_EQ((Numbers{0, 2}), listed);
    EXPECT_EQ("0", arrays[0]->GetAttributeString("ATTR_NAME_ARRAY_NUMBER"));
    EXPECT_EQ("1", arrays[1]->GetAttributeString("ATTR_NAME_ARRAY_NUMBER"));
}

// Numbers whose configuration assigns no drive are skipped and not counted: with 0 and 5
// configured the scan ends after 5.
TEST_F(Discovery, TheScanEndsWhenTheConfiguredLogicalDrivesAreFound)
{
    controller.answer(IDENTIFY_CONTROLLER, identify(2));
    controller.answer(SENSE_CONFIG, configuration({}));
    controller.answer(SENSE_STATUS, status(2));
    logicalDrive(0, configuration({0}));
    logicalDrive(5, configuration({1}));
    EXPECT_TRUE(discover().IsSuccess());
    EXPECT_EQ((std::vector<std::string>{"50:0", "50:1", "50:2", "50:3", "50:4", "50:5"}), controller.sendsOf(SENSE_CONFIG));
    EXPECT_EQ(2u, arraysOf(tree.controller).size());
}

// 255 configured logical drives stand for the extended count; none configured sends nothing.
TEST_F(Discovery, TheCountComesFromTheExtendedFieldOrEndsTheScanAtOnce)
{
    controller.answer(IDENTIFY_CONTROLLER, identify(0));
    EXPECT_TRUE(discover().IsSuccess());
    EXPECT_TRUE(controller.sendsOf(SENSE_CONFIG).empty());
    EXPECT_TRUE(arraysOf(tree.controller).empty());

    controller.answer(IDENTIFY_CONTROLLER, identify(255, 3));
    controller.answer(SENSE_CONFIG, configuration({7}));
    controller.answer(SENSE_STATUS, status());
    EXPECT_TRUE(discover().IsSuccess());
    EXPECT_EQ(3u, controller.sendsOf(SENSE_CONFIG).size());
}

// A failed read stops the discovery and publishes no array; the failure is in the result.
TEST_F(Discovery, AFailedReadPublishesNoArray)
{
    controller.answer(IDENTIFY_CONTROLLER, identify(2));
    logicalDrive(0, configuration({0}));
    logicalDrive(1, configuration({1}));
    controller.refuse(SENSE_STATUS, 1);
    const Core::OperationReturn result = discover();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", text(result, "ATTR_NAME_STATUS"));
    EXPECT_EQ("4", text(result, "ATTR_NAME_SCSI_COMMAND_STATUS"));
    EXPECT_TRUE(arraysOf(tree.controller).empty());

    controller.refuse(IDENTIFY_CONTROLLER, 0);
    EXPECT_FALSE(discover().IsSuccess());
}

// Spares of one logical drive and active spares of another end in the array's spares; a
// roaming logical drive with spares makes the array roaming; the I/O bypass needs every
// logical drive on a controller that supports it.
TEST_F(Discovery, SparesRebuildModeAndBypassAreTheArraysWhole)
{
    tree.set(tree.controller, "ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE");
    controller.answer(IDENTIFY_CONTROLLER, identify(4));
    Reply spared = configuration({0, 1});
    spared.drive(Config::SPARE_MAP, 8).byte(Config::MORE_UNIT_FLAGS, 0x09);
    logicalDrive(0, spared);
    Reply active = status();
    active.drive(Status::ACTIVE_SPARES, 9).drive(Status::FAILED_MAP, 1);
    Reply bypass = configuration({1, 2});
    bypass.byte(Config::MORE_UNIT_FLAGS, 0x08);
    logicalDrive(1, bypass, active);
    Reply plain = configuration({4, 5});
    plain.byte(Config::MORE_UNIT_FLAGS, 0x01); // roaming, but without spares
    logicalDrive(2, plain);
    Reply separate = configuration({6, 7});
    logicalDrive(3, separate.byte(Config::MORE_UNIT_FLAGS, 0x08));
    ASSERT_TRUE(discover().IsSuccess());
    const std::vector<Schema::Array*> arrays = arraysOf(tree.controller);
    ASSERT_EQ(3u, arrays.size());
    EXPECT_EQ((Numbers{0, 1, 2}), members(arrays[0]->GetDataDriveMap()));
    EXPECT_EQ((Numbers{8, 9}), members(arrays[0]->GetSpareDriveMap()));
    EXPECT_EQ((Numbers{9}), members(arrays[0]->GetActiveSpareDriveMap()));
    EXPECT_EQ((Numbers{1}), members(arrays[0]->GetFailedDriveMap()));
    EXPECT_EQ(1u, arrays[0]->GetSpareRebuildMode());
    EXPECT_EQ("ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING", arrays[0]->GetAttributeString("ATTR_NAME_SPARE_REBUILD_MODE"));
    EXPECT_TRUE(arrays[0]->IsIOBypassEnabled());
    EXPECT_EQ(0u, arrays[1]->GetSpareRebuildMode());
    EXPECT_FALSE(arrays[1]->IsIOBypassEnabled());
}

// Drive 2 of an original configuration {0, 1, 2} whose current one is {0, 1, 3} is transient,
// unless another logical drive of the controller uses it.
TEST_F(Discovery, ADriveLeftBehindByATransformationIsTransient)
{
    for (const bool usedElsewhere : {false, true}) {
        ScriptedController replies;
        Tree fresh;
        replies.answer(IDENTIFY_CONTROLLER, identify(usedElsewhere ? 2 : 1));
        Reply current = configuration({0, 1, 3});
        current.byte(Config::CONFIGURATION_FLAGS, 0x02);
        replies.answer(SENSE_CONFIG, 0, current);
        replies.answer(SENSE_STATUS, status());
        replies.answer(SENSE_ORIGINAL, 0, configuration({0, 1, 2}));
        replies.answer(SENSE_CONFIG, 1, configuration({2, 6}));
        Schema::ArrayController& c = as<Schema::ArrayController>(fresh.controller);
        ASSERT_TRUE(Operations::discoverArrays(c, c, c).IsSuccess());
        const std::vector<Schema::Array*> arrays = arraysOf(fresh.controller);
        ASSERT_FALSE(arrays.empty());
        EXPECT_EQ(usedElsewhere ? Numbers{} : Numbers{2}, members(arrays[0]->GetTransientDataDriveMap()))
            << (usedElsewhere ? "drive 2 in use" : "drive 2 free");
    }
}

// A logical drive in rapid parity initialisation takes part only where the controller
// supports that initialisation.
TEST_F(Discovery, ParityInitialisationNeedsTheControllersSupport)
{
    for (const bool supported : {false, true}) {
        ScriptedController replies;
        Tree fresh;
        if (supported)
            fresh.set(fresh.controller, "ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED",
                      "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE");
        replies.answer(IDENTIFY_CONTROLLER, identify(1));
        replies.answer(SENSE_CONFIG, configuration({0, 1}));
        replies.answer(SENSE_STATUS, status(19));
        Schema::ArrayController& c = as<Schema::ArrayController>(fresh.controller);
        ASSERT_TRUE(Operations::discoverArrays(c, c, c).IsSuccess());
        EXPECT_EQ(supported ? 1u : 0u, arraysOf(fresh.controller).size());
        // Left out, it is not counted: the scan goes on to the controller's maximum.
        EXPECT_EQ(supported ? 1u : 32u, replies.sendsOf(SENSE_CONFIG).size());
    }
}

// Past 128 physical devices the maps are read at the offsets their fields give, as wide as the
// controller's device count.
TEST(DiscoveryExtended, WideControllersReadTheirMapsAtTheGivenOffsets)
{
    ScriptedController replies;
    Tree tree(64, 256);
    replies.answer(IDENTIFY_CONTROLLER, identify(255, 1));
    Reply config(Config::SIZE + 64);
    config.le(Config::ASSIGNED, 2, 2).le(Config::DATA_MAP_OFFSET, Config::SIZE, 2).le(Config::SPARE_MAP_OFFSET, Config::SIZE + 32, 2);
    config.le(Config::TOTAL_LENGTH, Config::SIZE + 64, 4);
    config.drive(Config::DATA_MAP, 5); // the 16-byte form is not read here
    config.drive(Config::SIZE, 200).drive(Config::SIZE, 250).drive(Config::SIZE + 32, 7);
    replies.answer(SENSE_CONFIG, config);
    replies.answer(SENSE_STATUS, status());
    Schema::ArrayController& c = as<Schema::ArrayController>(tree.controller);
    ASSERT_TRUE(Operations::discoverArrays(c, c, c).IsSuccess());
    const std::vector<Schema::Array*> arrays = arraysOf(tree.controller);
    ASSERT_EQ(1u, arrays.size());
    EXPECT_EQ(32u, arrays[0]->GetDataDriveMap().getLength());
    EXPECT_EQ((Numbers{200, 250}), members(arrays[0]->GetDataDriveMap()));
    EXPECT_EQ((Numbers{7}), members(arrays[0]->GetSpareDriveMap()));
    EXPECT_EQ(8u, arrays[0]->GetLogicalDriveMap().getLength());
}

// A map whose offset lies past the reply reads as no drives, never outside the reply.
TEST(DiscoveryExtended, AnOffsetPastTheReplyReadsAsNoDrives)
{
    ScriptedController replies;
    Tree tree(32, 1024);
    replies.answer(IDENTIFY_CONTROLLER, identify(1));
    Reply config(Config::SIZE);
    config.le(Config::ASSIGNED, 2, 2).le(Config::DATA_MAP_OFFSET, 0xFFF0, 2).le(Config::SPARE_MAP_OFFSET, 1000, 2);
    replies.answer(SENSE_CONFIG, config);
    replies.answer(SENSE_STATUS, status());
    Schema::ArrayController& c = as<Schema::ArrayController>(tree.controller);
    ASSERT_TRUE(Operations::discoverArrays(c, c, c).IsSuccess());
    const std::vector<Schema::Array*> arrays = arraysOf(tree.controller);
    ASSERT_EQ(1u, arrays.size());
    EXPECT_TRUE(members(arrays[0]->GetDataDriveMap()).empty());
}

// The same arrays published again keep their devices and keys.
TEST_F(Discovery, ArraysFoundAgainAreTheSameDevices)
{
    controller.answer(IDENTIFY_CONTROLLER, identify(2));
    logicalDrive(0, configuration({0, 1}));
    logicalDrive(1, configuration({2, 3}));
    ASSERT_TRUE(discover().IsSuccess());
    const std::vector<Schema::Array*> first = arraysOf(tree.controller);
    ASSERT_TRUE(discover().IsSuccess());
    EXPECT_EQ(first, arraysOf(tree.controller));
}

namespace {

struct FilterCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> controller;
    bool mismatchedDrive;
    const char* reason; // null: available
};

} // namespace

TEST(DiscoverArrayFilter, OnlyHealthyControllersInRaidModeAreDiscovered)
{
    const char* const STATUS_OK = "ATTR_VALUE_STATUS_OK";
    const char* const HBA = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE";
    const FilterCase cases[] = {
        {"status OK, nothing else", {{"ATTR_NAME_STATUS", STATUS_OK}}, false, nullptr},
        {"status not OK", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {"HBA mode", {{"ATTR_NAME_STATUS", STATUS_OK}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
         false, HBA},
        {"HBA mode pending",
         {{"ATTR_NAME_STATUS", STATUS_OK},
          {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_VELTRA"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
         false, HBA},
        {"mixed mode with a mismatched drive",
         {{"ATTR_NAME_STATUS", STATUS_OK}, {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}},
         true, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS"},
        {"no mixed mode: drives not looked at", {{"ATTR_NAME_STATUS", STATUS_OK}}, true, nullptr},
        {"HBA mode and a mismatched drive",
         {{"ATTR_NAME_STATUS", STATUS_OK},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"},
          {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}},
         true, HBA},
    };
    for (const FilterCase& c : cases) {
        Tree tree;
        for (const auto& attribute : c.controller)
            tree.set(tree.controller, attribute.first, attribute.second);
        if (c.mismatchedDrive)
            tree.set(tree.physicalDrive(3), "ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE");
        const Core::FilterReturn verdict = Operations::DiscoverArray().pFilterImpl()->apply(tree.controller);
        EXPECT_EQ(c.reason == nullptr, verdict.available) << c.name;
        EXPECT_EQ(c.reason ? c.reason : "", verdict.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON")) << c.name;
        EXPECT_EQ(c.reason != nullptr, verdict.HasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")) << c.name;
    }
}
