/*
 * Tests how publishDeviceCounts counts a hand-built tree, how the
 * ReadArrayControllerBootableStatus filter and visit behave, and what getControllerMarketingName
 * returns. The helpers in the anonymous namespace hang arrays, logical drives and physical drives
 * under a TestController's device. They also link drives to arrays through data-drive
 * associations, so the tree is complete before publishDeviceCounts runs. Results are read back
 * through valueOf, which turns a missing attribute into ABSENT, so presence and value are checked
 * in one comparison. The boot test installs its own boot table through BootUtils::Reset before
 * visiting and calls Reset again when it is done.
 */
#include "ControllerInfoSupport.h"

#include "core/DeviceAssociation.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ReadArrayControllerBootableStatus.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "sysmod/boot/BootUtils.h"

// The device counts of the bottom-up pass over hand-built trees, the bootable status and the
// marketing names.

using namespace ControllerInfoTest;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Builds a drive bitmap from drive numbers: drive n sets bit n % 8 of data()[n / 8], so {3, 4}
// gives data()[0] = 0x18 and {0, 1, 2} gives 0x07. Nothing checks the numbers against the map's
// size; the tests stay below 8.
PhysicalDriveMap dataMap(std::initializer_list<unsigned> drives)
{
    PhysicalDriveMap map(16);
    for (unsigned drive : drives)
        map.data()[drive / 8] |= static_cast<unsigned char>(1u << (drive % 8));
    return map;
}

void set(Core::Device& device, const std::string& name, const std::string& value)
{
    device.SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

// Adds array number under controller with the given data drives, empty spare and other drive maps,
// an empty logical drive list, 0 and false. The type attribute is set only when type is non-empty,
// which is how the role test gets an untyped array.
DevicePtr addArray(Core::Device& controller, unsigned short number, std::initializer_list<unsigned> drives,
                   const std::string& type = "")
{
    // One empty map serves as all four of the array's non-data drive maps.
    const PhysicalDriveMap none(16);
    DevicePtr array(new Schema::Array(number, LogicalDriveMap(4), dataMap(drives), none, none, none, none,
                                      Schema::Array::LogicalDriveList(), 0, false));
    if (!type.empty())
        set(*array, "ATTR_NAME_ARRAY_TYPE", type);
    controller.AddDevice(array);
    return array;
}

// Adds logical drive number under parent, which the tests always pass as an array. Type,
// encryption and write-cache policy are each set only when non-empty, so an empty type gives a
// volume with no type attribute at all.
DevicePtr addVolume(Core::Device& parent, unsigned short number, const std::string& type, const std::string& encryption = "",
                    const std::string& policy = "")
{
    DevicePtr volume(new Schema::LogicalDrive(number, "c0"));
    if (!type.empty())
        set(*volume, "ATTR_NAME_LOGICAL_DRIVE_TYPE", type);
    if (!encryption.empty())
        set(*volume, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", encryption);
    if (!policy.empty())
        set(*volume, "ATTR_NAME_CACHE_WRITE_POLICY", policy);
    parent.AddDevice(volume);
    return volume;
}

// Adds physical drive number with the given code directly under controller, not under an array.
// fourK selects the PhysicalDrive4KN class and exposed sets the exposed-to-OS attribute; the role
// test's comments say what each code stands for.
DevicePtr addDrive(Core::Device& controller, unsigned short number, int code, bool exposed = false, bool fourK = false)
{
    DevicePtr drive(fourK ? new Schema::PhysicalDrive4KN("c0", number, code) : new Schema::PhysicalDrive("c0", number, code));
    if (exposed)
        set(*drive, "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    controller.AddDevice(drive);
    return drive;
}

// Links a drive to one or more arrays through a single data-drive association. The role test uses
// it to tie drive 4 to two arrays and leaves drive 5 with none.
void associate(const DevicePtr& drive, std::initializer_list<DevicePtr> arrays)
{
    Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation("ASSOCIATION_DATA_DRIVE"));
    for (const DevicePtr& array : arrays)
        association->AddDevice(array);
    drive->AddAssociation(association);
}

// Gives ABSENT instead of failing when the attribute is missing, so expected tables can hold both
// values and absence.
std::string valueOf(const TestController& controller, const std::string& name)
{
    return controller.has(name) ? controller.text(name) : ABSENT;
}

// Shorthands for the logical-drive type and encryption values the role test repeats.
const char* const DATA = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
const char* const CACHE = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE";
const char* const ON = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON";

} // namespace

// On a controller with no child devices, every count is published as "0". Attributes that only a
// populated tree supports end up removed, not kept.
TEST(ControllerCountsTest, EmptyController)
{
    TestController controller;
    // Stale results as an earlier run might leave them; the checks below expect the run to delete
    // both.
    controller.set("ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", "ATTR_VALUE_CACHE_ARRAY_COUNT_ERROR_TRUE");
    controller.set("ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "9");
    Operations::ReadArrayControllerInfo::publishDeviceCounts(*controller);
    for (const char* name : {"ATTR_NAME_ARRAY_COUNT", "ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "ATTR_NAME_CACHE_ARRAY_COUNT",
                             "ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT",
                             "ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT", "ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT",
                             "ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT", "ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT",
                             "ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT"})
        EXPECT_EQ("0", valueOf(controller, name)) << name;
    EXPECT_EQ(ABSENT, valueOf(controller, "ATTR_NAME_CACHE_ARRAY_COUNT_ERROR"));
    EXPECT_EQ(ABSENT, valueOf(controller, "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT"));
    EXPECT_EQ(ABSENT, valueOf(controller, "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING"));
}

// Builds three arrays, six volumes and fifteen drives so that each case the counts distinguish
// appears at least once, then checks every published count. It then checks that a later run
// recomputes the cache-array error.
TEST(ControllerCountsTest, ArraysVolumesAndDrivesByRole)
{
    TestController controller;
    // Controller encryption is switched on for this run, alongside the encrypted volumes below.
    controller.set("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    Core::Device& c = *controller;
    const DevicePtr encrypted = addArray(c, 0, {0, 1, 2}, "ATTR_VALUE_ARRAY_TYPE_DATA");
    addVolume(*encrypted, 0, DATA, ON);
    addVolume(*encrypted, 1, DATA, ON);
    const DevicePtr plain = addArray(c, 1, {3, 4});
    addVolume(*plain, 2, DATA);
    // Neither this split-mirror volume nor the untyped one below is counted as data. Only volumes
    // 0, 1 and 2 carry DATA, which gives the expected data logical drive count of 3.
    addVolume(*plain, 3, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY");
    addVolume(*plain, 4, "");
    const DevicePtr cacheArray = addArray(c, 2, {5}, "ATTR_VALUE_ARRAY_TYPE_CACHE");
    // Encrypted but typed CACHE, so it gives the cache logical drive count of 1 and is not in the
    // encrypted data count, which stays at 2.
    addVolume(*cacheArray, 5, CACHE, ON);
    for (unsigned short n : {0, 1, 2, 3})
        associate(addDrive(c, n, 0), {n < 3 ? encrypted : plain});
    associate(addDrive(c, 4, 5), {plain, cacheArray});
    addDrive(c, 5, 0);                   // a data drive without its association
    addDrive(c, 6, 1);                   // spare
    addDrive(c, 7, 2, true);             // unassigned, exposed
    addDrive(c, 8, 2);                   // unassigned
    addDrive(c, 9, 3);                   // HBA mode
    addDrive(c, 10, 4);                  // HBA mode pending, not exposed
    addDrive(c, 11, 4, true);            // HBA mode pending, exposed
    addDrive(c, 12, 7);                  // 4K type code
    addDrive(c, 13, 0, false, true);     // 4K-native kind
    addDrive(c, 14, 99);                 // no drive type
    // Drives are added after the arrays and volumes, so the single pass sees every association
    // already in place.
    Operations::ReadArrayControllerInfo::publishDeviceCounts(*controller);
    // The array count of 3 includes the cache array, while the cache array count of 1 covers only
    // the array typed CACHE. With a single cache array, no error attribute is expected.
    const std::map<std::string, std::string> expected = {
        {"ATTR_NAME_ARRAY_COUNT", "3"},
        {"ATTR_NAME_CACHE_ARRAY_COUNT", "1"},
        {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "3"},
        {"ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT", "2"},
        {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "1"},
        {"ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", ABSENT},
        {"ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT", "5"},
        {"ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT", "1"},
        {"ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT", "1"},
        {"ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT", "2"},
        {"ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT", "3"},
        // The encrypted array's three drives, once, and the cache array's one.
        {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "4"},
    };
    for (const auto& row : expected)
        EXPECT_EQ(row.second, valueOf(controller, row.first)) << row.first;

    // Two cache arrays raise the error; the next run without the second removes it.
    const DevicePtr second = addArray(c, 3, {6}, "ATTR_VALUE_ARRAY_TYPE_CACHE");
    // Second run over the same tree, now holding a fourth array also typed CACHE.
    Operations::ReadArrayControllerInfo::publishDeviceCounts(*controller);
    EXPECT_EQ("ATTR_VALUE_CACHE_ARRAY_COUNT_ERROR_TRUE", valueOf(controller, "ATTR_NAME_CACHE_ARRAY_COUNT_ERROR"));
    // After removal, the error is gone and the array count is back to 3. Each run recounts the
    // tree rather than building on what the last run published.
    c.RemoveDevice(second);
    Operations::ReadArrayControllerInfo::publishDeviceCounts(*controller);
    EXPECT_EQ(ABSENT, valueOf(controller, "ATTR_NAME_CACHE_ARRAY_COUNT_ERROR"));
    EXPECT_EQ("3", valueOf(controller, "ATTR_NAME_ARRAY_COUNT"));
}

// In these cases the no-battery warning appears when all three attributes in all are present, a
// volume uses write-back, and the battery status is missing or FAILED. An OK battery, caching
// version 1 or a write-through volume each suppress it.
TEST(ControllerCountsTest, NoBatteryWarning)
{
    // Attributes every warned case needs; the lambdas below copy this map and change or add one
    // entry.
    const Texts all = {{"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"},
                       {"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"},
                       {"ATTR_NAME_SSD_CACHING_VERSION", "2"}};
    const struct {
        const char* what;
        Texts attributes;
        std::string policy;
        bool warned;
    } cases[] = {
        {"every condition, battery absent", all, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK", true},
        {"battery OK", [&] { Texts t = all; t["ATTR_NAME_BATTERY_STATUS"] = "ATTR_VALUE_BATTERY_STATUS_OK"; return t; }(),
         "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK", false},
        {"battery failed", [&] { Texts t = all; t["ATTR_NAME_BATTERY_STATUS"] = "ATTR_VALUE_BATTERY_STATUS_FAILED"; return t; }(),
         "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK", true},
        {"caching version 1", [&] { Texts t = all; t["ATTR_NAME_SSD_CACHING_VERSION"] = "1"; return t; }(),
         "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK", false},
        {"no write-back volume", all, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH", false},
    };
    // Each case builds a fresh controller with one array and one volume that carries only the
    // case's write policy, so nothing carries over between cases.
    for (const auto& c : cases) {
        TestController controller;
        for (const auto& attribute : c.attributes)
            controller.set(attribute.first, attribute.second);
        const DevicePtr array = addArray(*controller, 0, {0});
        addVolume(*array, 0, "", "", c.policy);
        Operations::ReadArrayControllerInfo::publishDeviceCounts(*controller);
        EXPECT_EQ(c.warned, controller.has("ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING")) << c.what;
    }
}

// The filter marks a controller unavailable with reason EV_NOT_SUPPORTED when the ROM interface
// cannot be reached. It gives NOT_APPLICABLE for the tree's root device, which is not a
// controller.
TEST(ControllerBootableStatusTest, FilterReasons)
{
    Operations::ReadArrayControllerBootableStatus operation;
    const Common::shared_ptr<Core::Filter> filter = operation.pFilterImpl();
    TestController plain;
    // On this machine no agent library answers: the ROM interface is never there.
    const Core::FilterReturn noRom = filter->apply(plain->GetSharedThis());
    EXPECT_FALSE(noRom.available);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED", noRom.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));
    const Common::shared_ptr<Core::Device> root = plain.root;
    const Core::FilterReturn notController = filter->apply(root);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", notController.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));
}

// Checks how the slot text and the firmware family are matched against the boot table's first
// record. For example, "300" matches slot 44 because 300 - 256 = 44. With the family set, "445"
// loses its last character and becomes "44", but "4b" becomes "4" and does not match.
TEST(ControllerBootableStatusTest, SlotAndIdentifierOfTheFirstRecord)
{
    // The first record: identifier 0x12345678 and slot 44.
    std::uint8_t records[Core::SysMod::BootUtils::TABLE_SIZE] = {0x12, 0x34, 0x56, 0x78, 44, 0, 0, 0};
    // Installs the records above as the boot table that every visit in this test reads.
    Core::SysMod::BootUtils::Reset(records, Core::SysMod::BootUtils::TABLE_SIZE);
    const struct {
        std::string slot;
        std::string family;
        bool boots;
    } cases[] = {
        {"44", "", true},
        {"300", "", true},         // 300 modulo 256
        {"445", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN", true}, // its last character dropped
        {"445", "", false},
        {"4b", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN", false},
        {"44b", "", true},
        {"x", "", false},
    };
    Operations::ReadArrayControllerBootableStatus operation;
    for (const auto& c : cases) {
        // Each case gets a fresh controller with its own code name and firmware family, so no
        // earlier result is left on it.
        TestController controller("ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2", c.family);
        controller.set("ATTR_NAME_SLOT", c.slot);
        // The identifier is compared as decimal text: 0x12345678 becomes "305419896", matching the
        // record's first four bytes.
        controller.set("ATTR_NAME_SUBSYSTEM_ID", std::to_string(0x12345678));
        const Core::OperationReturn result = operation.visit(*controller);
        // The visit succeeds whether or not the controller matches; the outcome is only in the
        // published attribute.
        EXPECT_TRUE(result.IsSuccess());
        EXPECT_EQ(c.boots ? "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE" : "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE",
                  controller.text("ATTR_NAME_IS_BOOT_CONTROLLER"))
            << c.slot << " " << c.family;
    }
    // With a table size of 0, the slot and identifier that matched above now give FALSE.
    Core::SysMod::BootUtils::Reset(records, 0);
    TestController empty;
    empty.set("ATTR_NAME_SLOT", "44");
    empty.set("ATTR_NAME_SUBSYSTEM_ID", std::to_string(0x12345678));
    operation.visit(*empty);
    EXPECT_EQ("ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE", empty.text("ATTR_NAME_IS_BOOT_CONTROLLER"));
    Core::SysMod::BootUtils::Reset();
}

// Only an exact, case-sensitive code name maps to a longer name. Null, empty, unknown, lowercase
// and trailing-space names all fall back to the bare base name. A code name ending in _EDGE gives
// the same name as the one without it, while the _LITE name falls back.
TEST(ControllerMarketingNameTest, NamesByExactCodeName)
{
    const struct {
        const char* codeName; // null: no code name at all
        std::string expected;
    } cases[] = {
        {nullptr, "Veltra"},
        {"", "Veltra"},
        {"ATTR_VALUE_CONTROLLER_NAME_NOT_A_BOARD", "Veltra"},
        {"ATTR_VALUE_CONTROLLER_NAME_GENERIC", "Veltra Controller"},
        {"ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2", "Veltra Kestrin 2"},
        {"attr_value_controller_name_kestrin_2", "Veltra"},
        {"ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2 ", "Veltra"},
        {"ATTR_VALUE_CONTROLLER_NAME_ELMARCH_8_EDGE", "Veltra Elmarch 8"},
        {"ATTR_VALUE_CONTROLLER_NAME_ELMARCH_8", "Veltra Elmarch 8"},
        {"ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE", "Veltra"},
    };
    for (const auto& c : cases) {
        // A fresh controller per case, so a code name set by one case cannot leak into the next.
        Schema::ArrayController controller("c0", 0, 32, 128, "C0");
        if (c.codeName)
            controller.SetAttribute(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", Core::AttributeValue(c.codeName)));
        EXPECT_EQ(c.expected, Operations::getControllerMarketingName(controller)) << (c.codeName ? c.codeName : "none");
        // Calling a second time on the same controller must give the same name.
        EXPECT_EQ(c.expected, Operations::getControllerMarketingName(controller));
    }
}
