/*
 * Reads an array controller's identity, mode, configuration and settings and publishes them on it
 * as attributes and states. The visit sends identify first. In the bottom-up pass it then only
 * publishes device counts; otherwise it may rescan the bus and publishes the identity from the
 * controller name. For a known firmware family it then calls readController, which works through
 * the identify flags, checks the logical drives' configuration versions and hands the remaining
 * sense commands to SettingsReads. Those commands share one OperationReturn, so the first failure
 * stops the rest and ends in the communication-error state.
 */
#include "operations/info/ReadArrayControllerInfo.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "common/Map.h"
#include "core/OperationContext.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerCatalogue.h"
#include "identity/ControllerFirmwareFamily.h"
#include "operations/BusRescanSwitches.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "structures/ByteOrder.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
using namespace ControllerPublish;

const unsigned EXPANSION_ABILITY_BIT = 22;      // identify dwYetMoreControllerFlags
const unsigned UNSUPPORTED_ZMR_MODE_BIT = 8;    // identify dwEvenMoreControllerFlags
const unsigned PERFORMANCE_MONITOR_BIT = 10;    // identify wTaskFlags
const unsigned EXPANSION_FLAG_BIT = 5;          // dwSupportFlags of the expansion-ability reply
// The highest configuration-tool major version this code understands; a logical drive reporting a
// higher bConfigModMajorVer puts the controller into the needs-newer-version state.
const std::uint8_t NEWEST_KNOWN_CONFIGURATION = 16;
// The firmware version text is compared exactly, so only this string on a listed model triggers
// the upgrade state.
const char* const UPGRADE_FIRMWARE = "2.04";
// The marketing name used when the controller has no name attribute or its code name is not in the
// catalogue.
const char* const FAMILY_WORD = "Veltra";

// Code name to marketing name, filled from the catalogue by the first lookup and never changed.
Common::map<std::string, std::string> s_marketingNames;

// The first matching case wins. An unknown family gives the generic type; a TURNEL controller
// listed among the Tulvo HBA models gives that type. Every other family, including a TURNEL
// controller that is not listed, gives the Veltra type.
const char* adapterType(const std::string& name, const std::string& family)
{
    if (family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN)
        return Names::ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER;
    if (family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL && tulvoHbaModels().contains(name))
        return Names::ATTR_VALUE_ADAPTER_TYPE_TULVO_HBA;
    return Names::ATTR_VALUE_ADAPTER_TYPE_VELTRA;
}

// Status, state, family, adapter type, marketing name and the states the name and firmware
// version alone decide. Returns the family.
std::string publishIdentity(Schema::ArrayController& controller)
{
    set(controller, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK);
    // The state is cleared before any check so that a state from an earlier run does not remain
    // once its cause is gone.
    controller.RemoveAttribute(Names::ATTR_NAME_CONTROLLER_STATE);
    const std::string name = controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_NAME);
    const std::string family = getControllerFirmwareFamily(name);
    set(controller, Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family);
    set(controller, Names::ATTR_NAME_ADAPTER_TYPE, adapterType(name, family));
    // An empty name from a catalogue row is not published.
    setUnlessEmpty(controller, Names::ATTR_NAME_MARKETING_NAME, getControllerMarketingName(controller));
    const std::string version = controller.GetAttributeString(Names::ATTR_NAME_FIRMWARE_VERSION);
    // The upgrade state takes precedence: a listed model on this firmware is never also checked
    // against the generic name.
    if (firmwareUpgradeModels().contains(name) && version == UPGRADE_FIRMWARE)
        controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_VOLKEN_204_FIRMWARE_NEEDS_UPGRADE);
    else if (name == Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC)
        controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED);
    // The caller uses the family to decide whether any command beyond identify is sent.
    return family;
}

// A failed read leaves the stored values as they were.
void readExpansionAbility(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    // The sense command is sent only when identify advertises the ability; otherwise the stored
    // flag and value stay untouched.
    if (!isBitSet(identify->dwYetMoreControllerFlags, EXPANSION_ABILITY_BIT))
        return;
    SenseControllerCommand<SenseExpansionAbilityTrait> command;
    BMICDevice& transport = controller;
    if (!command.execute(transport))
        return;
    // Both values come from one reply, so they are set together or not at all.
    controller.SetExpansionAbilityFlag(isBitSet(command.getPayload()->dwSupportFlags, EXPANSION_FLAG_BIT));
    controller.SetExpansionAbilityValue(command.getPayload()->dwExpansionMemorySize);
}

void publishEncryptionLockout(Core::Device& controller, const IdentifyReply& identify)
{
    // Only the model that lockoutCheckModel names is checked; for any other model a lockout
    // attribute stays as it was.
    if (controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_NAME) != lockoutCheckModel())
        return;
    controller.RemoveAttribute(Names::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT);
    // The lockout is set only when bit 0 of the encryption status is clear; when the bit is set,
    // the attribute stays removed rather than being published as false.
    if (!isBitSet(identify->dwEncryptionStatus, 0))
        setFlag(controller, Names::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, true);
}

void publishTaskAndEraseFlags(Core::Device& controller, const IdentifyReply& identify)
{
    setFlag(controller, Names::ATTR_NAME_PMS_RUNNING, isBitSet(identify->wTaskFlags, PERFORMANCE_MONITOR_BIT));
    // Bit 0 of the first feature byte says drive erase is supported, and bit 1 says it is enabled.
    const std::uint8_t features = identify->pbFeaturesSupported[0];
    setFlag(controller, Names::ATTR_NAME_DRIVE_ERASE_ENABLED, isBitSet(features, 1));
    setFlag(controller, Names::ATTR_NAME_DRIVE_ERASE_SUPPORTED, isBitSet(features, 0));
}

// Whether a configured logical drive was written by a configuration tool newer than this one
// knows. Drive numbers are read until as many configured drives were seen as the controller
// reports, or its maximum is reached; a failed read passes the number over.
bool hasNewerConfiguration(Schema::ArrayController& controller, std::uint16_t count)
{
    BMICDevice& transport = controller;
    const std::uint16_t maximum = transport.getMaxLogicalDevices();
    std::uint16_t seen = 0;
    // The loop stops at whichever limit comes first. For example, with a maximum of 64, a count of
    // 2, drives 0 and 5 configured and drives 1 to 4 reporting no assigned drives, numbers 0
    // through 5 are read and the loop ends. Unreadable drives are not counted, so the loop can run
    // up to the maximum. A count of 0 reads nothing and returns false.
    for (std::uint16_t drive = 0; drive < maximum && seen < count; ++drive) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> command(drive);
        if (!command.execute(transport) || command.getPayload()->wAssignedDrives == 0)
            continue;
        ++seen;
        // A version equal to NEWEST_KNOWN_CONFIGURATION is still accepted; only a greater one
        // returns early.
        if (command.getPayload()->bConfigModMajorVer > NEWEST_KNOWN_CONFIGURATION)
            return true;
    }
    return false;
}

// The commands of the run's later steps, each sent into the result: once one fails the others
// are not sent and their builders not called.
class SettingsReads {
public:
    // Holds references only, so the controller, identify reply, family and result must outlive
    // run; readController builds the object and runs it in a single expression.
    SettingsReads(Schema::ArrayController& controller, const IdentifyReply& identify, const std::string& family,
                  Core::OperationReturn& result)
        : m_controller(controller), m_identify(identify), m_family(family), m_result(result)
    {
    }

    void run()
    {
        // The subsystem is read first because the cache and parameter builders take its reply. If
        // that read fails, m_subsystem stays zero-filled, but send then refuses every later
        // command.
        readSubsystem();
        // Cache and surface/MNP are read only in a RAID-capable mode, while parameters are read in
        // every mode.
        if (isRaidCapableMode(m_identify))
            readCache();
        readParameters();
        if (isRaidCapableMode(m_identify))
            readSurfaceAndMnp();
    }

private:
    template <class Command>
    bool send(Command& command)
    {
        BMICDevice& transport = m_controller;
        // The success check comes first, so after a failure no command is executed and the first
        // error stays in the result.
        return m_result.IsSuccess() && executeAndReport(command, transport, m_result);
    }

    void readSubsystem()
    {
        SenseControllerCommand<SenseSubsystemInformationTrait> command;
        if (!send(command))
            return;
        m_subsystem = command.getPayload();
        publishSubsystemInfo(m_controller, m_subsystem);
        // Current power is published only when identify has the extra controller flags; the
        // little-endian reply field is converted to host order first.
        if (hasExtraControllerFlags(m_identify))
            set(m_controller, Names::ATTR_NAME_CONTROLLER_CURRENT_POWER_MW,
                static_cast<unsigned int>(Common::littleEndian32(m_subsystem->dwCurrentControllerPowermW)));
    }

    void readCache()
    {
        SenseControllerCommand<SenseControllerCacheConfigStatusTrait> command;
        if (send(command))
            publishCacheConfigStatus(m_controller, command.getPayload(), m_identify, m_subsystem);
    }

    void readParameters()
    {
        SenseControllerCommand<SenseControllerParametersTrait> command;
        if (send(command))
            publishControllerSettings(m_controller, m_identify, command.getPayload(), m_subsystem);
    }

    void readSurfaceAndMnp()
    {
        SenseControllerCommand<SenseSurfaceStatusTrait> surface;
        if (send(surface))
            publishSurfaceStatus(m_controller, m_identify, surface.getPayload());
        // The NDX_ZUBIN family gets the surface status but never the MNP command.
        if (m_family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN)
            return;
        SenseControllerCommand<SenseMNPStatusTrait> mnp;
        if (send(mnp))
            publishMnpStatus(m_controller, m_identify, mnp.getPayload());
    }

    Schema::ArrayController& m_controller;
    const IdentifyReply& m_identify;
    const std::string& m_family;
    Core::OperationReturn& m_result;
    SubsystemReply m_subsystem; // zero-filled until its command succeeds
};

// The full run after the identity: false when a state ends it early (the power builder has run).
bool readController(Schema::ArrayController& controller, const IdentifyReply& identify, const std::string& family,
                    Core::OperationReturn& result)
{
    // The identify-only flags and states come before the mode check, so a controller in an unknown
    // mode still shows them; the logical-drive scan and the settings reads come after and are
    // skipped when a state ends the run.
    readExpansionAbility(controller, identify);
    publishEncryptionLockout(controller, identify);
    if (isBitSet(evenMoreControllerFlags(identify), UNSUPPORTED_ZMR_MODE_BIT))
        controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE);
    publishControllerMode(controller, identify);
    if (isRaidCapableMode(identify))
        publishConfigurationStatus(controller, identify);
    publishTaskAndEraseFlags(controller, identify);
    // publishControllerMode must run first, because it sets the mode attribute tested here.
    if (controller.HasAttributeValue(Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN)) {
        controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE);
        return false;
    }
    if (hasNewerConfiguration(controller, configuredLogicalDriveCount(identify))) {
        controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION);
        return false;
    }
    publishControllerFeatures(controller, identify);
    // Its commands report into the caller's result, so their failures surface in the visit.
    SettingsReads(controller, identify, family, result).run();
    // True means only that the run reached the settings reads; a command that failed there still
    // returns true and shows up in result.
    return true;
}

} // namespace

const std::uint16_t ReadArrayControllerInfo::MNP_DEFAULT = 60;

std::string getControllerMarketingName(const Core::Device& controller)
{
    // The map is filled on the first call; if the catalogue has no rows, the map stays empty and
    // each call tries again.
    if (s_marketingNames.size() == 0)
        for (const ControllerMarketingRow& row : ControllerMarketingRows)
            s_marketingNames[row.codeName] = row.marketingName;
    std::string name = FAMILY_WORD;
    if (!controller.HasAttribute(Names::ATTR_NAME_CONTROLLER_NAME))
        return name;
    const std::string codeName = controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_NAME);
    const Common::map<std::string, std::string>::iterator row = s_marketingNames.find(codeName);
    if (row != s_marketingNames.end())
        name = row->second;
    return name;
}

ReadArrayControllerInfo::ReadArrayControllerInfo() : Core::DeviceOperation(MASK_EVERY_PASS)
{
}

Core::OperationReturn ReadArrayControllerInfo::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& transport = controller;
    SenseControllerCommand<IdentifyControllerTrait> identifyCommand;
    // Identify reports into a separate scratch result, so its failure never fails the visit or
    // sets the communication-error state; it only leaves identify zero-filled.
    Core::OperationReturn scratch(Return::ATTR_VALUE_STATUS_SUCCESS);
    // A reply that did not come reads as zeros, whatever the failed transfer left.
    const bool identified = executeAndReport(identifyCommand, transport, scratch) && scratch.IsSuccess();
    const IdentifyReply identify = identified ? identifyCommand.getPayload() : IdentifyReply();
    const Common::shared_ptr<Core::OperationContext> pass = context();
    // Without a context the visit takes the top-down path. The bottom-up pass returns before any
    // state or attribute below is touched.
    if (pass && pass->isBottomUp()) {
        if (isRaidCapableMode(identify))
            publishDeviceCounts(controller);
        return result;
    }
    // The rescan runs only when both switches are on, and before anything is published.
    if (isBusRescanEnabled() && isDiscoveryBusRescanEnabled())
        static_cast<SCSIDevice&>(controller).rescan();
    const std::string family = publishIdentity(controller);
    // With an unknown family only the identity is published; no further command is sent and no
    // power info is published.
    if (family != Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN) {
        readController(controller, identify, family, result);
        // Power info is published even when readController stopped early on a state.
        publishPowerInfo(controller, identify);
    }
    // Only failures of the sense commands inside SettingsReads reach result. Identify and the
    // commands in readExpansionAbility and hasNewerConfiguration do not.
    if (!result.IsSuccess())
        controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    return result;
}

Common::shared_ptr<Core::Capability> ReadArrayControllerInfo::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    const Common::shared_ptr<Core::Device> owner = getOwningController(device);
    // A device whose owning controller is missing, or is not an array controller, gets an empty
    // capability.
    if (!owner || !owner->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return Common::shared_ptr<Core::Capability>(new Core::Capability());
    return buildRaidCapability(device);
}

std::string ReadArrayControllerInfo::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO;
}

int ReadArrayControllerInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
