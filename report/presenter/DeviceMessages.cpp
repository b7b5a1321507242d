/*
 * Collects a device's status sentences by kind and merges them into a DeviceMessageMap keyed by
 * sentence. getDeviceMessages hands the device to addKindMessages, which picks the message
 * functions and rule tables for its type and fills a MessageLists holding one list per severity.
 * The lists are merged only when the kind has rules, and each sentence is mapped to its severity's
 * text. Enclosures and arrays use the rule tables here, while controllers, logical drives and
 * physical drives go to their own message functions.
 */
#include "report/presenter/DeviceMessages.h"

#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/presenter/MessageRules.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace YLMSDL_PRIVATE {

namespace {

namespace Storage = Interface::StorageMod;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Array = Interface::StorageMod::Array;

// Indexed by severity value in mergeInto, so this relies on SEVERITY_CRITICAL, SEVERITY_WARNING
// and SEVERITY_INFO being 0, 1 and 2.
const std::string kSeverityTexts[] = {"Critical", "Warning", "Info"};

void addFailedControllerMessages(const Core::Device& controller, MessageLists& lists)
{
    namespace Failed = Storage::FailedArrayController;
    std::string code;
    // A missing lockup code, or one that reads as 0, leaves the code out of the sentence.
    if (controller.HasAttribute(Failed::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE)) {
        const unsigned short number = ToNumber<unsigned short>(
            controller.GetAttributeString(Failed::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE));
        if (number != 0)
            code = " (code: " + Common::toHexString(number) + "h)";
    }
    // One critical sentence is added in every case, whether or not a code was found.
    lists.add(SEVERITY_CRITICAL, "Controller lockup error" + code +
                                     ": Restart the server and run a diagnostic report.  Install the latest version of "
                                     "controller firmware.  If the condition persists, the controller may need to be "
                                     "replaced or require service.");
}

// Each rule names an attribute, the value that triggers it, a severity and a sentence; the fan and
// temperature attributes each appear twice, with different values and severities.
const MessageRule kEnclosureRules[] = {
    {Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED,
     SEVERITY_WARNING,
     "Redundant Path Failure: Warning: Redundant I/0 modules of this storage box are not cabled in a recommened "
     "configuration."},
    {Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE, SEVERITY_WARNING,
     "Redundant Path Failure: Multi-domain path failure"},
    {Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS, Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED,
     SEVERITY_WARNING,
     "Warning: One or more redundant power supplies in this enclosure has failed or is not plugged in correctly."},
    {Enclosure::ATTR_NAME_TEMPERATURE_STATUS, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION,
     SEVERITY_CRITICAL,
     "The enclosure is reporting a critical temperature status condition. Power off the enclosure immediately."},
    {Enclosure::ATTR_NAME_TEMPERATURE_STATUS, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION,
     SEVERITY_WARNING, "Warning: The enclosure is reporting a high temperature status."},
    {Enclosure::ATTR_NAME_FAN_STATUS, Enclosure::ATTR_VALUE_FAN_STATUS_FAILURE, SEVERITY_CRITICAL,
     "One or more fans have failed."},
    {Enclosure::ATTR_NAME_FAN_STATUS, Enclosure::ATTR_VALUE_FAN_STATUS_DEGRADED, SEVERITY_WARNING,
     "One or more fans is in a degraded state."},
};

// Handed to addEachMatch before the split-mirror table; the status attribute appears in four rules
// with different values.
const MessageRule kArrayRules[] = {
    {Array::ATTR_NAME_STATUS, Array::ATTR_VALUE_STATUS_FAILED, SEVERITY_CRITICAL, "Array status: The array has failed"},
    {Array::ATTR_NAME_STATUS, Array::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE, SEVERITY_WARNING,
     "The array currently has a drive erase operation queued, running, stopped or completed on a logical or physical "
     "drive"},
    {Array::ATTR_NAME_STATUS, Array::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE, SEVERITY_INFO,
     "Array status: The array contains one logical drive that is undergoing offline rapid parity initialization. Some "
     "operations on this array will be unavailable until the rapid parity initialization process completes."},
    {Array::ATTR_NAME_STATUS, Array::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL, SEVERITY_WARNING,
     "Array status: The array has a spare drive assigned which is smaller than the smallest data drive in the array. "
     "Some operations in the array will not be available."},
    {Array::ATTR_NAME_ARRAY_HAS_GAPS, Array::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE, SEVERITY_WARNING,
     "Array status: The array contains at least one free space fragment before or between logical drives. This "
     "condition does not affect the reliability or performance of existing logical drives. However, some array and "
     "logical drive operations will be unavailable until the space is consolidate and reclaimed.  Run the Consolidate "
     "Array Free Space operation."},
    {Array::ATTR_NAME_MULTI_DOMAIN_STATUS, Array::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE, SEVERITY_WARNING,
     "Redundant Path Failure: Multi-domain path failure"},
};

// Split-mirror arrays: at most one of these fires.
const ValueMessage kSplitMirrorArrayMessages[] = {
    {Array::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY, SEVERITY_INFO,
     "Array status: This is the primary array in a split mirror backup set. Some operations on this array are not "
     "allowed"},
    {Array::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, SEVERITY_INFO,
     "Array status: This is a split mirror backup array. Some operations on this array are not allowed."},
    {Array::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, SEVERITY_WARNING,
     "Array status: This is a split mirror backup array with a missing primary array. The array must be either "
     "activated or deleted."},
};

// Order matters: the rule table first, then the split-mirror type, and the unaligned-drive warning
// only after that.
void addArrayMessages(const Core::Device& array, MessageLists& lists)
{
    addEachMatch(array, kArrayRules, lists);
    if (addFirstMatch(array.GetAttributeString(Array::ATTR_NAME_ARRAY_TYPE), kSplitMirrorArrayMessages, lists))
        return;
    // Reached only when addFirstMatch returned false for the array type.
    if (array.GetAttributeString(Array::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES) ==
        Array::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE)
        lists.add(SEVERITY_WARNING, "Array status: This array contains at least one logical drive which is not aligned "
                                    "to the optimal physical drive block size.");
}

// Tape drives are named as drives in DeviceDisplayName but are not among these types, so they get
// no messages.
bool isDriveType(const std::string& type)
{
    return type == Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE ||
           type == Storage::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN ||
           type == Storage::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE;
}

// The rule set of the device's kind; false for kinds without rules.
bool addKindMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists)
{
    const std::string type = device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
    // Controllers get state sentences, then setting sentences, both into the same lists.
    if (type == Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        addControllerStateMessages(device, lists);
        addControllerSettingMessages(*device, lists);
    } else if (type == Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER) {
        addFailedControllerMessages(*device, lists);
    } else if (type == Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {
        addEachMatch(*device, kEnclosureRules, lists);
    } else if (type == Storage::Array::ATTR_VALUE_TYPE_ARRAY) {
        addArrayMessages(*device, lists);
    } else if (type == Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) {
        addLogicalDriveMessages(*device, lists);
    } else if (isDriveType(type)) {
        addPhysicalDriveMessages(*device, lists);
    } else {
        // Other kinds, host-bus adapters and tape drives among them, add nothing and report false,
        // so getDeviceMessages leaves the map untouched.
        return false;
    }
    return true;
}

} // namespace

void MessageLists::add(MessageSeverity severity, const std::string& sentence)
{
    // One list per severity, indexed by severity value, with sentences kept in the order they were
    // added.
    m_lists[severity].push_back(sentence);
}

void MessageLists::mergeInto(DeviceMessageMap& messages) const
{
    // Critical first, then warning, then info. Because the map is keyed by sentence, a sentence
    // added under two severities ends with the later one's text, and a sentence already in the map
    // is overwritten.
    for (int severity = SEVERITY_CRITICAL; severity <= SEVERITY_INFO; ++severity) {
        const Common::list<std::string>& list = m_lists[severity];
        for (Common::list<std::string>::const_iterator sentence = list.begin(); sentence != list.end(); ++sentence)
            messages[*sentence] = kSeverityTexts[severity];
    }
}

void getDeviceMessages(Common::shared_ptr<Core::Device> device, DeviceMessageMap& messages)
{
    // A null device adds nothing; the map is never cleared, so messages from earlier calls stay.
    if (!device)
        return;
    MessageLists lists;
    // The lists are local to one call, so each device's sentences are merged without those of any
    // other.
    if (addKindMessages(device, lists))
        lists.mergeInto(messages);
}

} // namespace YLMSDL_PRIVATE
