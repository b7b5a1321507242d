/*
 * Checks how the presenter names devices. It covers getDeviceDisplayName for each device kind and
 * attribute set, expanders named from their parent, labels for meta-value attributes, the owning
 * top-level controller found above a device, and the name of the first device matching criteria
 * below that controller. Trees are built with the Tree, add, kind and device helpers, and each
 * table of cases runs through one loop that tags a failure with its case text or key. The
 * associated-device cases run twice, once by searching the tree and once through a DeviceLookup
 * index of it, and both runs must give the same names.
 */
#include "report/presenter/DeviceDisplayName.h"
#include "report/presenter/DeviceLookup.h"
#include "report/presenter/KRUPresenter.h"

#include "PresenterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace YLMSDL_PRIVATE;
using namespace PresenterTest;

namespace {

// Kind value for the outside drives below, which are named from size, interface and serial alone,
// with no fixed prefix.
const char* const kOutsideDrive = "ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE";

// Adapters and cages fall back to a fixed word when their attribute is missing or empty, but an
// empty cage port still gives the "on Port" text. Outside drives keep empty parts in place, so a
// drive with nothing known is a single space and an unknown interface such as SEP leaves the text
// after the size empty. The expected sizes match 512-byte blocks: 3750748848 blocks are
// 1,920,383,410,176 bytes, shown as 1.9 TB, and 285156250 blocks are exactly 146 GB.
TEST(PresenterDeviceDisplayName, KindsNamedByThePresenter)
{
    // The serial is built with an explicit length of 10 so the string keeps its trailing NUL; that
    // NUL and the spaces around it are trimmed to leave ABC123. Ports, mirror groups, module
    // roots, a device with no type attribute and a null pointer all give an empty name.
    const struct {
        const char* what;
        DevicePtr device;
        const char* expected;
    } cases[] = {
        {"adapter with marketing name", kind("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_MARKETING_NAME", "Tulvo 16e"}}),
         "Tulvo 16e"},
        {"adapter with empty marketing name", kind("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_MARKETING_NAME", ""}}),
         "Host Bus Adapter"},
        {"adapter without marketing name", kind("ATTR_VALUE_TYPE_HBA"), "Host Bus Adapter"},
        {"cage on a port", kind("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_PORT", "2I"}}), "Drive Cage on Port 2I"},
        {"cage with empty port", kind("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_PORT", ""}}), "Drive Cage on Port "},
        {"cage without port", kind("ATTR_VALUE_TYPE_DRIVE_CAGE"), "Drive Cage"},
        {"expander without parent", kind("ATTR_VALUE_TYPE_EXPANDER"), "Expander"},
        {"outside drive with everything",
         kind(kOutsideDrive, {{"ATTR_NAME_TOTAL_BLOCKS", "3750748848"},
                              {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"},
                              {"ATTR_NAME_SERIAL_NUMBER", std::string("  ABC123 \0", 10)}}),
         "1.9 TB SAS SSD (SN: ABC123)"},
        {"outside drive without size",
         kind(kOutsideDrive,
              {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"}, {"ATTR_NAME_SERIAL_NUMBER", "ABC123"}}),
         " SAS SSD (SN: ABC123)"},
        {"outside drive of unknown interface",
         kind(kOutsideDrive,
              {{"ATTR_NAME_TOTAL_BLOCKS", "285156250"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SEP"}}),
         "146 GB "},
        {"outside drive with nothing", kind(kOutsideDrive), " "},
        {"outside SAS hard drive", kind(kOutsideDrive, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}),
         " SAS HDD"},
        {"outside SATA hard drive", kind(kOutsideDrive, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}}),
         " SATA HDD"},
        {"outside SATA solid-state drive",
         kind(kOutsideDrive, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}}), " SATA SSD"},
        {"outside NVMe drive", kind(kOutsideDrive, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_NVME"}}),
         " NVMe SSD"},
        {"port", kind("ATTR_VALUE_TYPE_PORT"), ""},
        {"mirror group", kind("ATTR_VALUE_TYPE_MIRROR_GROUP"), ""},
        {"module root", kind("ATTR_VALUE_TYPE_MOD_ROOT"), ""},
        {"no kind", device("x", {}), ""},
        {"no device", DevicePtr(), ""},
    };
    // Every case is checked even after one fails, and the what text names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, getDeviceDisplayName(c.device)) << c.what;
}

// Six kinds take the product identification's names unchanged.
TEST(PresenterDeviceDisplayName, KindsNamedByProductIdentification)
{
    // Slot 0 reads as the embedded slot and drive number 0 shows as Logical Drive 1. Vendor and
    // product IDs lose their trailing spaces. For the SAS drive, 1171875000 blocks of 512 bytes
    // are 600,000,000,000 bytes, or 600 GB. A 4Kn drive with no port, box or bay still ends in a
    // space after its parenthesis.
    const struct {
        const char* what;
        DevicePtr device;
        const char* expected;
    } cases[] = {
        {"array controller",
         kind("ATTR_VALUE_TYPE_ARRAY_CONTROLLER",
              {{"ATTR_NAME_MARKETING_NAME", "Veltra Kestrin 4"}, {"ATTR_NAME_SLOT", "3"}}),
         "Veltra Kestrin 4 in slot 3"},
        {"failed array controller", kind("ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", {{"ATTR_NAME_SLOT", "0"}}),
         "Veltra Controller in Embedded Slot"},
        {"physical drive",
         kind("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", {{"ATTR_NAME_TOTAL_BLOCKS", "1171875000"},
                                                 {"ATTR_NAME_BLOCK_SIZE", "512"},
                                                 {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                                                 {"ATTR_NAME_PORT", "1I"},
                                                 {"ATTR_NAME_BOX", "1"},
                                                 {"ATTR_NAME_BAY", "3"}}),
         "Physical Drive (600 GB SAS HDD) 1I:1:3"},
        {"4Kn physical drive",
         kind("ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}}),
         "Physical Drive 4Kn (SATA SSD) "},
        {"tape drive", kind("ATTR_VALUE_TYPE_TAPE_DRIVE", {{"ATTR_NAME_BOX", "2"}, {"ATTR_NAME_BAY", "5"}}),
         "Tape Drive 2:5"},
        {"storage enclosure",
         kind("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", {{"ATTR_NAME_PORT", "1E"}, {"ATTR_NAME_BOX", "2"}}),
         "Storage Enclosure at Port 1E : Box 2"},
        {"logical drive", kind("ATTR_VALUE_TYPE_LOGICAL_DRIVE", {{"ATTR_NAME_DRIVE_NUMBER", "0"}}), "Logical Drive 1"},
        {"array",
         kind("ATTR_VALUE_TYPE_ARRAY",
              {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}, {"ATTR_NAME_ARRAY_LABEL", "A"}}),
         "SAS Array A"},
        {"SEP",
         kind("ATTR_VALUE_TYPE_SEP", {{"ATTR_NAME_VENDOR_ID", "PLUMEX "}, {"ATTR_NAME_PRODUCT_ID", "Torvex 12 "}}),
         "SEP (PLUMEX Torvex 12)"},
    };
    // Same loop as the table above, with the case text in any failure message.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, getDeviceDisplayName(c.device)) << c.what;
}

// An expander below a storage enclosure or an array controller takes that parent's word. Below a
// cage, an adapter or the root it is plain Expander.
TEST(PresenterDeviceDisplayName, ExpanderNamedByItsParent)
{
    Tree tree;
    // Enclosure and cage both sit under the controller, so the enclosure and cage cases test only
    // the direct parent's kind and not any controller further up.
    const DevicePtr controller = add(tree.root, kind("ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    const DevicePtr enclosure = add(controller, kind("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"));
    const DevicePtr cage = add(controller, kind("ATTR_VALUE_TYPE_DRIVE_CAGE"));
    const DevicePtr adapter = add(tree.root, kind("ATTR_VALUE_TYPE_HBA"));
    const struct {
        DevicePtr parent;
        const char* expected;
    } cases[] = {
        {enclosure, "Enclosure Expander"},
        {controller, "Controller Expander"},
        {cage, "Expander"},
        {adapter, "Expander"},
        {tree.root, "Expander"},
    };
    for (const auto& c : cases) {
        // Each expander's key comes from its parent's key, so the five added devices stay
        // distinct; each is named right after it is added.
        const DevicePtr expander = add(
            c.parent, device("expander-below-" + c.parent->GetKey(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_EXPANDER"}}));
        EXPECT_EQ(c.expected, getDeviceDisplayName(expander)) << c.parent->GetKey();
    }
}

// Only ATTR_NAME_META_VALUE attributes get a label, built from the pair's inner name. The
// ATTR_NAME_ prefix goes, underscores become spaces and each word is capitalised, so DRIVE_NUMBER
// gives Drive Number. A name already in words keeps only its first capital. An empty inner name, a
// plain attribute, or one without a value gives an empty label.
TEST(PresenterAttributeLabel, InnerNameOfMetaValuesInWords)
{
    // A meta value pairs an inner attribute name with that attribute's value.
    typedef Common::pair<std::string, Core::AttributeValue> MetaValue;
    const struct {
        Core::Attribute attribute;
        const char* expected;
    } cases[] = {
        {Core::Attribute("ATTR_NAME_META_VALUE", Core::AttributeValue(MetaValue("ATTR_NAME_DRIVE_NUMBER", "3"))),
         "Drive Number"},
        {Core::Attribute("ATTR_NAME_META_VALUE", Core::AttributeValue(MetaValue("BUFFER_SIZE", "3"))), "Buffer Size"},
        {Core::Attribute("ATTR_NAME_META_VALUE", Core::AttributeValue(MetaValue("Pending Power Mode", "x"))),
         "Pending power mode"},
        {Core::Attribute("ATTR_NAME_META_VALUE", Core::AttributeValue(MetaValue("", "x"))), ""},
        {Core::Attribute("ATTR_NAME_DRIVE_NUMBER", Core::AttributeValue("3")), ""},
        {Core::Attribute("ATTR_NAME_DRIVE_NUMBER", Core::AttributeValue()), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CKRUPresenter::GetAttributeLabel(c.attribute)) << c.attribute.first;
}

// Walking up from the start, the nearest array controller or adapter is the owner, and such a
// controller owns itself. A failed array controller does not count: from it, from a drive below it
// and from the root, the start itself comes back.
TEST(PresenterOwningController, NearestArrayControllerOrAdapterAbove)
{
    Tree tree;
    const DevicePtr controller = add(tree.root, kind("ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    const DevicePtr array = add(controller, kind("ATTR_VALUE_TYPE_ARRAY"));
    const DevicePtr volume = add(array, kind("ATTR_VALUE_TYPE_LOGICAL_DRIVE"));
    const DevicePtr adapter = add(tree.root, kind("ATTR_VALUE_TYPE_HBA"));
    const DevicePtr port = add(adapter, kind("ATTR_VALUE_TYPE_PORT"));
    const DevicePtr failed = add(tree.root, kind("ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER"));
    const DevicePtr belowFailed = add(failed, kind("ATTR_VALUE_TYPE_PHYSICAL_DRIVE"));
    const struct {
        DevicePtr start;
        DevicePtr owner;
    } cases[] = {
        {volume, controller}, {array, controller},        {controller, controller}, {port, adapter},
        {failed, failed},     {belowFailed, belowFailed}, {tree.root, tree.root},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.owner.get(), findOwningTopLevelController(c.start).get()) << c.start->GetKey();
        // Ties isTopLevelController to the owner kinds: it is true only for the working controller
        // and the adapter, and false for the failed controller, its drive and the root.
        EXPECT_EQ(c.owner == controller || c.owner == adapter, isTopLevelController(c.owner)) << c.start->GetKey();
    }
    // A null start gives a null owner and is not a top-level controller.
    EXPECT_EQ(nullptr, findOwningTopLevelController(DevicePtr()).get());
    EXPECT_FALSE(isTopLevelController(DevicePtr()));
}

// Turns name and text pairs into a criteria map; a repeated name keeps its last text, because each
// assignment overwrites the one before.
Core::AttributeMap criteria(const Attributes& wanted)
{
    Core::AttributeMap map;
    for (const auto& criterion : wanted)
        map[criterion.first] = Core::AttributeValue(criterion.second);
    return map;
}

// The search begins at the owning controller of the given device and goes down. It can therefore
// return that controller itself, but never a device under a sibling adapter; with no owner above,
// it begins at the device. The root matches its own type, yet a module root's name is empty. Empty
// criteria give an empty name, even though a bare lookup with no criteria returns its start.
TEST(PresenterAssociatedDevice, FirstMatchAtOrBelowTheOwningController)
{
    // The root is typed as a module root so a criterion on that type matches it.
    Tree tree(Attributes{{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
    const DevicePtr first = add(
        tree.root, kind("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_MARKETING_NAME", "Tulvo 8i"}, {"ATTR_NAME_SLOT", "1"}}));
    const DevicePtr firstCage =
        add(first, device("cage-a", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"}, {"ATTR_NAME_PORT", "1I"}}));
    const DevicePtr firstExpander = add(firstCage, kind("ATTR_VALUE_TYPE_EXPANDER"));
    const DevicePtr second = add(
        tree.root, kind("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_MARKETING_NAME", "Tulvo 16e"}, {"ATTR_NAME_SLOT", "2"}}));
    add(second, device("cage-b", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"}, {"ATTR_NAME_PORT", "2E"}}));
    // A port is neither adapter nor array controller, so searches from the orphan begin at the
    // orphan and reach only cage-c.
    const DevicePtr orphan = add(tree.root, device("orphan", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PORT"}}));
    add(orphan, device("cage-c", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"}, {"ATTR_NAME_PORT", "3I"}}));

    const struct {
        const char* what;
        Core::AttributeMap criteria;
        DevicePtr from;
        const char* expected;
    } cases[] = {
        {"a cage of the same adapter", criteria({{"ATTR_NAME_PORT", "1I"}}), firstExpander, "Drive Cage on Port 1I"},
        {"a cage of another adapter", criteria({{"ATTR_NAME_PORT", "2E"}}), firstExpander, ""},
        {"the owning adapter itself", criteria({{"ATTR_NAME_SLOT", "1"}}), firstExpander, "Tulvo 8i"},
        {"every criterion must hold", criteria({{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_SLOT", "1"}}), firstExpander, ""},
        {"kind and port together",
         criteria({{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"}}), firstCage,
         "Drive Cage on Port 1I"},
        {"no owning controller: searched from the device down", criteria({{"ATTR_NAME_PORT", "3I"}}), orphan,
         "Drive Cage on Port 3I"},
        {"no owning controller: nothing above the device", criteria({{"ATTR_NAME_PORT", "1I"}}), orphan, ""},
        {"from the module root the root itself matches", criteria({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}}),
         tree.root, ""},
        {"from the module root a later device", criteria({{"ATTR_NAME_PORT", "2E"}}), tree.root,
         "Drive Cage on Port 2E"},
        {"no criteria", criteria({}), firstExpander, ""},
        {"no device", criteria({{"ATTR_NAME_PORT", "1I"}}), DevicePtr(), ""},
    };
    // First pass searches the tree directly, with no index.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CKRUPresenter::GetAssociatedDeviceDisplayName(c.criteria, c.from)) << c.what;
    // A report walk's index of the tree answers alike.
    YLMSDL_PRIVATE::DeviceLookup lookup(tree.root);
    // Second pass uses an index built over the whole tree; every case must give the same name as
    // the direct search.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CKRUPresenter::GetAssociatedDeviceDisplayName(c.criteria, c.from, &lookup)) << c.what;
}

} // namespace
