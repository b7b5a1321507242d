/*
 * Tests the base storage registrations that bringUp performs. It checks which operations each
 * device kind holds enabled by default and in what order, the totals
 * OperationRegistrations::process() reports, and that repeated registering or enabling changes
 * nothing. It also checks how enableOperation appends a registered operation to one kind's list.
 * DECLARED ties each operation's creator to the name, type and mask it must report, and to how its
 * visit on a bare ModRoot must answer; defaultLists ties each kind to its live registry and its
 * default names. CheckCondition builds command statuses for checking sense-code messages.
 */
#include "operations/registration/StorageRegistrations.h"

#include "commands/SCSIStatus.h"
#include "core/Module.h"
#include "core/OperationRegistrations.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "sysmod/requests/TransportRoute.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/control/AssociationArrayControllerPhysicalDrive.h"
#include "operations/control/AssociationArrayPhysicalDrive.h"
#include "operations/control/AssociationMirrorGroupPhysicalDrive.h"
#include "operations/control/AssociationParityGroupPhysicalDrive.h"
#include "operations/control/AssociationPhysicalDrivePhysicalDrive.h"
#include "operations/control/AssociationPortDevice.h"
#include "operations/control/AssociationRemoteVolumeExternalController.h"
#include "operations/control/AssociationStorageVolumeDevice.h"
#include "operations/control/ReadBMICCommand.h"
#include "operations/control/ReadDeviceLEDInfo.h"
#include "operations/control/ReadSCSICommand.h"
#include "operations/control/SendATACommand.h"
#include "operations/control/SendSMPCommand.h"
#include "operations/control/WriteAllowedControllerDiscovery.h"
#include "operations/control/WriteBMICCommand.h"
#include "operations/control/WriteBusRescanType.h"
#include "operations/control/WriteCacheSettings.h"
#include "operations/control/WriteDeviceBlink.h"
#include "operations/control/WriteSCSICommand.h"
#include "operations/control/WriteSetCapabilityMask.h"
#include "operations/control/WriteStorageReenumerate.h"
#include "operations/discovery/DiscoverArrayController.h"
#include "operations/discovery/DiscoverDiskExtent.h"
#include "operations/discovery/DiscoverDriveCage.h"
#include "operations/discovery/DiscoverExpander.h"
#include "operations/discovery/DiscoverExternalArrayController.h"
#include "operations/discovery/DiscoverHostBusAdapter.h"
#include "operations/discovery/DiscoverLicenseKey.h"
#include "operations/discovery/DiscoverLicensedFeature.h"
#include "operations/discovery/DiscoverLogicalDrive.h"
#include "operations/discovery/DiscoverParityGroup.h"
#include "operations/discovery/DiscoverPhy.h"
#include "operations/discovery/DiscoverPhysicalDrive.h"
#include "operations/discovery/DiscoverPorts.h"
#include "operations/discovery/DiscoverRemoteVolumes.h"
#include "operations/discovery/DiscoverSEP.h"
#include "operations/discovery/DiscoverStorageEnclosure.h"
#include "operations/discovery/DiscoverStorageVolume.h"
#include "operations/discovery/DiscoverTapeDrive.h"
#include "operations/info/DiscoverArray.h"
#include "operations/info/DiscoverMirrorGroup.h"
#include "operations/info/DiscoverNonVeltraPhysicalDrive.h"
#include "operations/info/ReadArrayControllerBootableStatus.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "operations/info/ReadArrayInfo.h"
#include "operations/info/ReadExpandRebuildInfo.h"
#include "operations/info/ReadExtendedInfo.h"
#include "operations/info/ReadLogicalDriveInfo.h"
#include "operations/info/ReadPhysicalDriveInfo.h"
#include "core/ModRoot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

typedef Core::OperationRegistry::OperationList OperationList;

// Returns names in registry order; the comparisons below depend on that order, not only on
// membership.
std::vector<std::string> namesIn(const OperationList& operations)
{
    std::vector<std::string> names;
    for (OperationList::const_iterator it = operations.begin(); it != operations.end(); ++it)
        names.push_back((*it)->name());
    return names;
}

// Every test that reads the registries calls this first. The tests that only build operations from
// DECLARED creators skip it.
void bringUp()
{
    initializeDeviceModule(false, false);
    registerBaseOperations();
}

// Says how an operation's visit on a bare ModRoot must answer. Only the visit test reads it:
// MISSES_ROOT expects PERFORM_NOT_REACHABLE, and the other two values expect NOT_SUPPORTED.
enum Reach { REACHES_ROOT, SERVES_ANY_DEVICE, MISSES_ROOT };

// One row per operation type, holding the values an operation built from creator must report.
struct Declared {
    // Called with no arguments. Each create() on its result gives a new operation, so rows share
    // no state.
    Common::shared_ptr<DeviceOperationCreatorBase> (*creator)();
    const char* name;
    // type and mask are compared exactly with the operation's own type() and mask(), so changing
    // an operation's declaration means changing its row here too.
    int type;
    int mask;
    Reach onRoot;
};

// 49 rows, the same number creators() must hold after bringUp. Adding a new operation type needs a
// row here and raises that count.
const Declared DECLARED[] = {
    {creatorOf<Operations::DiscoverArrayController>, "OPERATION_DISCOVER_ARRAY_CONTROLLERS", 2, 7,
     REACHES_ROOT},
    {creatorOf<Operations::DiscoverHostBusAdapter>, "OPERATION_DISCOVER_HOST_BUS_ADAPTERS", 2, 7,
     REACHES_ROOT},
    {creatorOf<Operations::WriteAllowedControllerDiscovery>, "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY",
     1, 7, REACHES_ROOT},
    {creatorOf<Operations::WriteBusRescanType>, "OPERATION_WRITE_BUS_RESCAN_TYPE", 1, 7, REACHES_ROOT},
    {creatorOf<Operations::WriteSetCapabilityMask>, "OPERATION_WRITE_SET_CAPABILITY_MASK", 1, 7,
     REACHES_ROOT},
    {creatorOf<Operations::WriteCacheSettings>, "OPERATION_WRITE_CACHE_SETTINGS", 1, 7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::ReadArrayInfo>, "OPERATION_READ_ARRAY_INFO", 0, 15, MISSES_ROOT},
    {creatorOf<Operations::DiscoverLogicalDrive>, "OPERATION_DISCOVER_LOGICAL_DRIVES", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::AssociationArrayPhysicalDrive>, "OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE", 3, 7,
     SERVES_ANY_DEVICE},
    {creatorOf<Operations::WriteDeviceBlink>, "OPERATION_WRITE_DEVICE_BLINK", 1, 7, MISSES_ROOT},
    {creatorOf<Operations::ReadArrayControllerInfo>, "OPERATION_READ_ARRAY_CONTROLLER_INFO", 0, 15,
     MISSES_ROOT},
    {creatorOf<Operations::ReadArrayControllerBootableStatus>,
     "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS", 0, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverPorts>, "OPERATION_DISCOVER_PORTS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverLicenseKey>, "OPERATION_DISCOVER_LICENSE_KEYS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverLicensedFeature>, "OPERATION_DISCOVER_LICENSED_FEATURE", 2, 7,
     MISSES_ROOT},
    {creatorOf<Operations::DiscoverArray>, "OPERATION_DISCOVER_ARRAYS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverStorageEnclosure>, "OPERATION_DISCOVER_STORAGE_ENCLOSURES", 2, 7,
     MISSES_ROOT},
    {creatorOf<Operations::DiscoverExpander>, "OPERATION_DISCOVER_EXPANDERS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverSEP>, "OPERATION_DISCOVER_SEPS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverPhysicalDrive>, "OPERATION_DISCOVER_PHYSICAL_DRIVES", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverTapeDrive>, "OPERATION_DISCOVER_TAPE_DRIVES", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverExternalArrayController>, "OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS",
     2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverRemoteVolumes>, "OPERATION_DISCOVER_REMOTE_VOLUMES", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverStorageVolume>, "OPERATION_DISCOVER_STORAGE_VOLUMES", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::AssociationArrayControllerPhysicalDrive>,
     "OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE", 3, 7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::ReadDeviceLEDInfo>, "OPERATION_READ_DEVICE_LED_INFO", 1, 7, MISSES_ROOT},
    {creatorOf<Operations::ReadBMICCommand>, "OPERATION_READ_BMIC_COMMAND", 1, 0, SERVES_ANY_DEVICE},
    {creatorOf<Operations::ReadSCSICommand>, "OPERATION_READ_SCSI_COMMAND", 1, 0, SERVES_ANY_DEVICE},
    {creatorOf<Operations::WriteSCSICommand>, "OPERATION_WRITE_SCSI_COMMAND", 1, 7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::WriteBMICCommand>, "OPERATION_WRITE_BMIC_COMMAND", 1, 7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::WriteStorageReenumerate>, "OPERATION_WRITE_REENUMERATE", 1, 7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::DiscoverPhy>, "OPERATION_DISCOVER_PHYS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::ReadLogicalDriveInfo>, "OPERATION_READ_LOGICAL_DRIVE_INFO", 0, 15, MISSES_ROOT},
    {creatorOf<Operations::ReadExpandRebuildInfo>, "OPERATION_READ_EXPAND_REBUILD_INFO", 0, 0, MISSES_ROOT},
    {creatorOf<Operations::DiscoverMirrorGroup>, "OPERATION_DISCOVER_MIRROR_GROUPS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverParityGroup>, "OPERATION_DISCOVER_PARITY_GROUPS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::AssociationMirrorGroupPhysicalDrive>,
     "OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE", 3, 7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::AssociationParityGroupPhysicalDrive>,
     "OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE", 3, 7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::ReadPhysicalDriveInfo>, "OPERATION_READ_PHYSICAL_DRIVE_INFO", 0, 7, MISSES_ROOT},
    {creatorOf<Operations::AssociationPhysicalDrivePhysicalDrive>,
     "OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE", 3, 7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::ReadExtendedInfo>, "OPERATION_READ_EXTENDED_INFO", 0, 7, MISSES_ROOT},
    {creatorOf<Operations::SendATACommand>, "OPERATION_SEND_ATA_COMMAND", 0, 0, SERVES_ANY_DEVICE},
    {creatorOf<Operations::AssociationPortDevice>, "OPERATION_ASSOCIATION_PORT_DEVICE", 3, 7,
     SERVES_ANY_DEVICE},
    {creatorOf<Operations::SendSMPCommand>, "OPERATION_SEND_SMP_COMMAND", 0, 0, MISSES_ROOT},
    {creatorOf<Operations::DiscoverDriveCage>, "OPERATION_DISCOVER_DRIVE_CAGES", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::DiscoverNonVeltraPhysicalDrive>, "OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES",
     2, 7, MISSES_ROOT},
    {creatorOf<Operations::AssociationStorageVolumeDevice>, "OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE", 3,
     7, SERVES_ANY_DEVICE},
    {creatorOf<Operations::DiscoverDiskExtent>, "OPERATION_DISCOVER_DISK_EXTENTS", 2, 7, MISSES_ROOT},
    {creatorOf<Operations::AssociationRemoteVolumeExternalController>,
     "OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER", 3, 7, SERVES_ANY_DEVICE},
};

// Pairs a kind's display name, used only to label failures, with a pointer to its live registry
// and the names expected there after bringUp.
struct KindList {
    const char* kind;
    const OperationList* operations;
    // The names expected in the kind's list right after bringUp, in this order.
    std::vector<std::string> enabledByDefault;
};

namespace SM = Interface::StorageMod;

const std::vector<KindList>& defaultLists()
{
    // A function-local static, built once on first call and then shared by every test; its
    // pointers target the process-wide lists. Its 17 kinds hold 38 default names in all, for
    // example 2 for ModRoot, 3 for Array and 13 for ArrayController. Some names come from another
    // kind's vocabulary, such as DriveCage using ArrayController constants; the comparison uses
    // only the string values.
    static const std::vector<KindList> lists = {
        {"ModRoot",
         &DeviceOperationRegistry<Schema::ModRoot>::sm_operations,
         {SM::ModRoot::OPERATION_DISCOVER_ARRAY_CONTROLLERS,
          SM::ModRoot::OPERATION_DISCOVER_HOST_BUS_ADAPTERS}},
        {"Array",
         &DeviceOperationRegistry<Schema::Array>::sm_operations,
         {SM::Array::OPERATION_READ_ARRAY_INFO, SM::Array::OPERATION_DISCOVER_LOGICAL_DRIVES,
          SM::Array::OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE}},
        {"ArrayController",
         &DeviceOperationRegistry<Schema::ArrayController>::sm_operations,
         {SM::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO,
          SM::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS,
          SM::ArrayController::OPERATION_DISCOVER_PORTS, SM::ArrayController::OPERATION_DISCOVER_LICENSE_KEYS,
          SM::ArrayController::OPERATION_DISCOVER_LICENSED_FEATURE,
          SM::ArrayController::OPERATION_DISCOVER_ARRAYS,
          SM::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES,
          SM::ArrayController::OPERATION_DISCOVER_PHYSICAL_DRIVES,
          SM::ArrayController::OPERATION_DISCOVER_TAPE_DRIVES,
          SM::ArrayController::OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS,
          SM::ArrayController::OPERATION_DISCOVER_REMOTE_VOLUMES,
          SM::ArrayController::OPERATION_DISCOVER_STORAGE_VOLUMES,
          SM::ArrayController::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE}},
        {"DriveCage",
         &DeviceOperationRegistry<Schema::DriveCage>::sm_operations,
         {SM::ArrayController::OPERATION_DISCOVER_PHYSICAL_DRIVES,
          SM::ArrayController::OPERATION_DISCOVER_TAPE_DRIVES}},
        {"Expander", &DeviceOperationRegistry<Schema::Expander>::sm_operations, {}},
        {"LogicalDrive",
         &DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations,
         {SM::LogicalDrive::OPERATION_READ_LOGICAL_DRIVE_INFO,
          SM::LogicalDrive::OPERATION_READ_EXPAND_REBUILD_INFO,
          SM::LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS,
          SM::LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS}},
        {"MirrorGroup",
         &DeviceOperationRegistry<Schema::MirrorGroup>::sm_operations,
         {SM::MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE}},
        {"ParityGroup",
         &DeviceOperationRegistry<Schema::ParityGroup>::sm_operations,
         {SM::ParityGroup::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE}},
        {"PhysicalDrive",
         &DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations,
         {SM::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_INFO,
          SM::PhysicalDrive::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE}},
        {"TapeDrive", &DeviceOperationRegistry<Schema::TapeDrive>::sm_operations, {}},
        {"NonVeltraPhysicalDrive",
         &DeviceOperationRegistry<Schema::NonVeltraPhysicalDrive>::sm_operations,
         {SM::PhysicalDrive::OPERATION_READ_EXTENDED_INFO}},
        {"Port",
         &DeviceOperationRegistry<Schema::Port>::sm_operations,
         {SM::Port::OPERATION_ASSOCIATION_PORT_DEVICE}},
        {"SEP", &DeviceOperationRegistry<Schema::SEP>::sm_operations, {}},
        {"StorageEnclosure",
         &DeviceOperationRegistry<Schema::StorageEnclosure>::sm_operations,
         {SM::StorageEnclosure::OPERATION_DISCOVER_DRIVE_CAGES,
          SM::HostBusAdapter::OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES}},
        {"HostBusAdapter",
         &DeviceOperationRegistry<Schema::HostBusAdapter>::sm_operations,
         {SM::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES,
          SM::HostBusAdapter::OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES,
          SM::ArrayController::OPERATION_DISCOVER_STORAGE_VOLUMES}},
        {"StorageVolume",
         &DeviceOperationRegistry<Schema::StorageVolume>::sm_operations,
         {SM::StorageVolume::OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE,
          SM::StorageVolume::OPERATION_DISCOVER_DISK_EXTENTS}},
        {"RemoteVolume",
         &DeviceOperationRegistry<Schema::RemoteVolume>::sm_operations,
         {SM::RemoteVolume::OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER}},
    };
    return lists;
}

// A delivered command status, as an execute leaves it.
class CheckCondition : public SCSIStatus {
public:
    // Only the command status and the asc/ascq pair vary. transportOk, scsiStatus and senseKey are
    // fixed, so the cases below differ only in those three inputs.
    CheckCondition(std::uint16_t command, std::uint8_t asc, std::uint8_t ascq)
    {
        transportOk = true;
        completion.commandStatus = command;
        completion.scsiStatus = 0x02;
        completion.senseKey = 0x05;
        completion.asc = asc;
        completion.ascq = ascq;
    }
};

// The registry is process-wide and only grows: each test starts from empty tables, as
// in a fresh process, and leaves them as they were.
class StorageRegistrationsTest : public ::testing::Test {
protected:
    // Constructed before each test body and destroyed after it, so the lists seen in a test come
    // only from that test's own calls.
    ScopedOperationRegistrations m_registrations;
};

} // namespace

TEST_F(StorageRegistrationsTest, EachKindHoldsItsDefaultOperationsInOrder)
{
    bringUp();
    int enabled = 0;
    // Checks exact, ordered equality per kind: a reordered default list fails even when it holds
    // the right names.
    for (const KindList& kind : defaultLists()) {
        EXPECT_EQ(kind.enabledByDefault, namesIn(*kind.operations)) << kind.kind;
        enabled += static_cast<int>(kind.enabledByDefault.size());
    }
    // 38 is the sum over defaultLists: 2 + 3 + 13 + 2 + 0 + 4 + 1 + 1 + 2 + 0 + 1 + 1 + 0 + 2 + 3
    // + 2 + 1.
    EXPECT_EQ(38, enabled);
    // There are 78 registered pairs but only 38 enabled ones, so 40 pairs are registered and left
    // disabled until something enables them.
    EXPECT_EQ(78, OperationRegistrations::process().registrationCount());
    // 17 device types, as many as defaultLists has kinds.
    EXPECT_EQ(17, OperationRegistrations::process().deviceTypeCount());
    // One creator per operation type, matching the 49 DECLARED rows.
    EXPECT_EQ(49u, OperationRegistrations::process().creators().size());
}

// Registering operations reaches no machine: the program's start-up installs the route.
TEST_F(StorageRegistrationsTest, RegistrationInstallsNoTransportRoute)
{
    // Clearing the route first means a non-null route afterwards could only have come from
    // bringUp.
    TransportRoute::install(nullptr);
    bringUp();
    EXPECT_EQ(nullptr, TransportRoute::current());
}

TEST_F(StorageRegistrationsTest, SecondRunChangesNothing)
{
    bringUp();
    // Only registerBaseOperations is repeated, without initializeDeviceModule. It must neither
    // duplicate enabled names nor add registrations.
    registerBaseOperations();
    for (const KindList& kind : defaultLists())
        EXPECT_EQ(kind.enabledByDefault, namesIn(*kind.operations)) << kind.kind;
    EXPECT_EQ(78, OperationRegistrations::process().registrationCount());
}

TEST_F(StorageRegistrationsTest, EnablingByNameGivesOnlyThatKindOneObject)
{
    bringUp();
    // Blink is not in ArrayController's default list, so enabling it must add a new entry.
    const std::string blink = SM::ArrayController::OPERATION_WRITE_DEVICE_BLINK;
    // Enabled twice on purpose: the second call must not add a second object.
    enableOperation(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, blink);
    enableOperation(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, blink);
    enableOperation(Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, blink); // not registered there

    const std::vector<std::string> controller
        = namesIn(DeviceOperationRegistry<Schema::ArrayController>::sm_operations);
    // 13 defaults plus a single blink, however many times it was enabled.
    EXPECT_EQ(14u, controller.size());
    // The newly enabled name is appended, so it is last.
    EXPECT_EQ(blink, controller.back());
    // ModRoot keeps its two defaults, so enabling an unregistered pair adds nothing. Array keeps
    // its three, showing that the controller's enable touched no other kind.
    EXPECT_EQ(2u, DeviceOperationRegistry<Schema::ModRoot>::sm_operations.size());
    EXPECT_EQ(3u, DeviceOperationRegistry<Schema::Array>::sm_operations.size());
}

TEST_F(StorageRegistrationsTest, CacheSettingsAreRegisteredForRootAndControllerButNotEnabled)
{
    bringUp();
    const std::string cache = SM::ModRoot::OPERATION_WRITE_CACHE_SETTINGS;
    OperationRegistrations& tables = OperationRegistrations::process();
    // Registered for both kinds, yet neither default list holds it; that is the
    // registered-but-not-enabled state this test pins down.
    EXPECT_TRUE(tables.isRegistered(Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, cache));
    EXPECT_TRUE(tables.isRegistered(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, cache));

    enableOperation(Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, cache);
    // Once enabled, it goes after ModRoot's two defaults.
    EXPECT_EQ(cache, namesIn(DeviceOperationRegistry<Schema::ModRoot>::sm_operations).back());
}

TEST_F(StorageRegistrationsTest, SenseStatusesReadOnlyForCommandStatus255)
{
    bringUp();
    // Command status 0x00FF with asc 0x24 and ascq 0x07 must give the invalid-field-in-CDB status.
    // The next case, 0x26/0x00, must give the parameter-list one.
    EXPECT_STREQ(SM::OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB,
                 CheckCondition(0x00FF, 0x24, 0x07).getStatusMessage());
    EXPECT_STREQ(SM::OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST,
                 CheckCondition(0x00FF, 0x26, 0x00).getStatusMessage());
    // Same asc 0x24, but command status 0 gives the generic failure text, and the next line shows
    // the status is not a known one.
    EXPECT_STREQ("ATTR_VALUE_STATUS_FAILURE", CheckCondition(0x0000, 0x24, 0x00).getStatusMessage());
    EXPECT_FALSE(CheckCondition(0x0000, 0x24, 0x00).isKnownStatus());
    // Command status 0x00FF is not enough on its own: asc 0x25 also gives the failure text.
    EXPECT_STREQ("ATTR_VALUE_STATUS_FAILURE", CheckCondition(0x00FF, 0x25, 0x00).getStatusMessage());
}

TEST_F(StorageRegistrationsTest, DeclaredOperationsCarryTheirNameTypeAndMask)
{
    // Needs no bringUp, because operations are built straight from their creators rather than
    // looked up in the tables.
    for (const Declared& declared : DECLARED) {
        Common::shared_ptr<Core::DeviceOperation> operation = declared.creator()->create();
        EXPECT_EQ(declared.name, operation->name());
        // The declared name is streamed into each failure message, so a type or mask mismatch says
        // which operation it belongs to.
        EXPECT_EQ(declared.type, operation->type()) << declared.name;
        EXPECT_EQ(declared.mask, operation->mask()) << declared.name;
    }
}

TEST_F(StorageRegistrationsTest, DeclaredOperationsReportTheyAreNotBuiltWhereTheyReach)
{
    // Operations whose work is built answer for themselves, in their own tests: the settings,
    // associations, pass-through, LED and re-enumeration operations among them.
    const std::set<std::string> built = {"OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY",
                                         "OPERATION_WRITE_CACHE_SETTINGS",
                                         "OPERATION_DISCOVER_ARRAY_CONTROLLERS",
                                         "OPERATION_DISCOVER_HOST_BUS_ADAPTERS",
                                         "OPERATION_WRITE_BUS_RESCAN_TYPE",
                                         "OPERATION_WRITE_SET_CAPABILITY_MASK",
                                         "OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE",
                                         "OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE",
                                         "OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE",
                                         "OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE",
                                         "OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE",
                                         "OPERATION_ASSOCIATION_PORT_DEVICE",
                                         "OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER",
                                         "OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE",
                                         "OPERATION_READ_BMIC_COMMAND",
                                         "OPERATION_WRITE_BMIC_COMMAND",
                                         "OPERATION_READ_SCSI_COMMAND",
                                         "OPERATION_WRITE_SCSI_COMMAND",
                                         "OPERATION_SEND_ATA_COMMAND",
                                         "OPERATION_SEND_SMP_COMMAND",
                                         "OPERATION_WRITE_DEVICE_BLINK",
                                         "OPERATION_READ_DEVICE_LED_INFO",
                                         "OPERATION_WRITE_REENUMERATE"};
    // A bare ModRoot with nothing beneath it; every operation not skipped is visited on it.
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->GetSharedThis();
    // Rows named in built are skipped; that set covers 23 rows, leaving 26 visited. With this set,
    // every REACHES_ROOT and SERVES_ANY_DEVICE row is skipped, so each visited row is MISSES_ROOT
    // and must answer PERFORM_NOT_REACHABLE. The NOT_SUPPORTED branch below applies only to a row
    // taken out of the set.
    for (const Declared& declared : DECLARED) {
        if (built.count(declared.name) != 0)
            continue;
        // Each row gets a fresh operation, so no visit sees state left by another.
        Common::shared_ptr<Core::DeviceOperation> operation = declared.creator()->create();
        // The visit runs on the root itself, whatever kind the operation is registered for.
        const Core::OperationReturn result = operation->visit(*root);
        const std::string expected
            = declared.onRoot == MISSES_ROOT
                  ? Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE
                  : Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED;
        // The status attribute string must match the expected one exactly.
        EXPECT_EQ(expected, result.GetAttributeString(Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS))
            << declared.name;
        // Both expected statuses are failures, so IsSuccess must be false for every visited row.
        EXPECT_FALSE(result.IsSuccess()) << declared.name;
    }
}

// The full report's enable list, in its order: every pair must be registered, and those
// already enabled by default must stay single.
TEST_F(StorageRegistrationsTest, ReportEnableListCompletesEachKindInListOrder)
{
    bringUp();
    // Raw type strings rather than vocabulary constants, in the report's own order. Some pairs are
    // already enabled by default and appear out of default order, such as ModRoot's two
    // discoveries reversed, and ArrayController's DISCOVER_PORTS appears twice. None of these may
    // move or duplicate an entry.
    const char* const report[][2] = {
        {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_DISCOVER_HOST_BUS_ADAPTERS"},
        {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_DISCOVER_ARRAY_CONTROLLERS"},
        {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY"},
        {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_BUS_RESCAN_TYPE"},
        {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_SET_CAPABILITY_MASK"},
        {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_CACHE_SETTINGS"},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_DISCOVER_SEPS"},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_DISCOVER_EXPANDERS"},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_DISCOVER_DRIVE_CAGES"},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES"},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_WRITE_DEVICE_BLINK"},
        {"ATTR_VALUE_TYPE_DRIVE_CAGE", "OPERATION_DISCOVER_PHYSICAL_DRIVES"},
        {"ATTR_VALUE_TYPE_DRIVE_CAGE", "OPERATION_DISCOVER_TAPE_DRIVES"},
        {"ATTR_VALUE_TYPE_DRIVE_CAGE", "OPERATION_WRITE_DEVICE_BLINK"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_ARRAY_CONTROLLER_INFO"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_LICENSE_KEYS"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_SEPS"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_EXPANDERS"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_STORAGE_ENCLOSURES"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_ARRAYS"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_PHYSICAL_DRIVES"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_TAPE_DRIVES"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_LICENSED_FEATURE"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_STORAGE_VOLUMES"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_DEVICE_BLINK"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_DEVICE_LED_INFO"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CACHE_SETTINGS"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_BMIC_COMMAND"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_PORTS"},
        {"ATTR_VALUE_TYPE_HBA", "OPERATION_DISCOVER_STORAGE_ENCLOSURES"},
        {"ATTR_VALUE_TYPE_HBA", "OPERATION_DISCOVER_STORAGE_VOLUMES"},
        {"ATTR_VALUE_TYPE_HBA", "OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES"},
        {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_READ_ARRAY_INFO"},
        {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_DISCOVER_LOGICAL_DRIVES"},
        {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_DEVICE_BLINK"},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_READ_PHYSICAL_DRIVE_INFO"},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_DISCOVER_PHYS"},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_DEVICE_BLINK"},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SCSI_COMMAND"},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_SEND_ATA_COMMAND"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_PORTS"},
        {"ATTR_VALUE_TYPE_PORT", "OPERATION_ASSOCIATION_PORT_DEVICE"},
        {"ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE", "OPERATION_READ_EXTENDED_INFO"},
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_READ_LOGICAL_DRIVE_INFO"},
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_READ_EXPAND_REBUILD_INFO"},
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_DISCOVER_MIRROR_GROUPS"},
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_DISCOVER_PARITY_GROUPS"},
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_DEVICE_BLINK"},
        {"ATTR_VALUE_TYPE_MIRROR_GROUP", "OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_TYPE_PARITY_GROUP", "OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_TYPE_STORAGE_VOLUME", "OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE"},
        {"ATTR_VALUE_TYPE_STORAGE_VOLUME", "OPERATION_DISCOVER_DISK_EXTENTS"},
    };
    // Enabled one by one in table order. A pair already enabled keeps its place and a new one is
    // appended, so the added names end up in first-seen order.
    for (const auto& pair : report)
        enableOperation(pair[0], pair[1]);

    // Row i belongs to defaultLists()[i]. For example, ArrayController's row holds the six names
    // its report pairs add beyond its 13 defaults, in first-seen order, for 19 in all.
    // HostBusAdapter's row is empty because all three of its pairs were enabled by default, so its
    // default order stands even though the report names them in a different order.
    const std::vector<std::string> appended[] = {
        {"OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", "OPERATION_WRITE_BUS_RESCAN_TYPE",
         "OPERATION_WRITE_SET_CAPABILITY_MASK", "OPERATION_WRITE_CACHE_SETTINGS"},
        {"OPERATION_WRITE_DEVICE_BLINK"},
        {"OPERATION_DISCOVER_SEPS", "OPERATION_DISCOVER_EXPANDERS", "OPERATION_WRITE_DEVICE_BLINK",
         "OPERATION_READ_DEVICE_LED_INFO", "OPERATION_WRITE_CACHE_SETTINGS", "OPERATION_WRITE_BMIC_COMMAND"},
        {"OPERATION_WRITE_DEVICE_BLINK"},
        {},
        {"OPERATION_WRITE_DEVICE_BLINK"},
        {},
        {},
        {"OPERATION_DISCOVER_PHYS", "OPERATION_WRITE_DEVICE_BLINK", "OPERATION_WRITE_SCSI_COMMAND",
         "OPERATION_SEND_ATA_COMMAND"},
        {},
        {},
        {},
        {},
        {"OPERATION_DISCOVER_SEPS", "OPERATION_DISCOVER_EXPANDERS", "OPERATION_WRITE_DEVICE_BLINK"},
        {},
        {},
        {},
    };
    const std::vector<KindList>& kinds = defaultLists();
    // The index pairing needs equal lengths, so the ASSERT stops the test before the loop could
    // index past either array.
    ASSERT_EQ(kinds.size(), sizeof(appended) / sizeof(appended[0]));
    for (size_t i = 0; i < kinds.size(); ++i) {
        std::vector<std::string> expected = kinds[i].enabledByDefault;
        // Defaults come first, followed by this kind's newly enabled names.
        expected.insert(expected.end(), appended[i].begin(), appended[i].end());
        // The whole list must match in order, so a duplicated default or a misplaced addition
        // fails for that kind.
        EXPECT_EQ(expected, namesIn(*kinds[i].operations)) << kinds[i].kind;
    }
}
