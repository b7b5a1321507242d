/*
 * Discovers the one licensable feature that an array controller's firmware family offers, and adds
 * it to the controller as a child device. visit senses the controller's key records when licence
 * keys are supported. featureRule then picks the feature name, the pack code and the controller
 * attribute that shows the feature switched on. createLicensedFeature builds the feature and
 * publishes its licence status. If a key record carries the pack code, describeKey adds that key's
 * data. Without a matching record, the enable method is built-in when the feature is enabled and
 * key otherwise.
 */
#include "operations/discovery/DiscoverLicensedFeature.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/KeyRecords.h"
#include "schema/ArrayController.h"
#include "schema/LicensedFeature.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/LicenseNames.h"

#include <vector>

namespace Operations {

// createLicensedFeature compares these codes for equality with each key record's feature name.
// PACK_CODE_CACHING serves both the caching rule and the advanced pack 2 rule.
const char* const PACK_CODE_CACHING = "FLV CA01";
const char* const PACK_CODE_ADVANCED = "ADV ER02";
const char* const PACK_CODE_PRASK_SAS = "PSK SA03";
const char* const PACK_CODE_OMBREL_HOT_PLUG = "OMB HP04";

namespace {

namespace Names = Interface::StorageMod::LicensedFeature;
namespace Controller = Interface::StorageMod::ArrayController;

// describeKey indexes this array with the KeyVerdict that recordVerdict returns. Its six entries
// must therefore follow that enum's values in order, and the verdict must fall within them.
const char* const KEY_STATUSES[] = {Names::ATTR_VALUE_LICENSE_KEY_STATUS_KEY_EXPIRED,
                                    Names::ATTR_VALUE_LICENSE_KEY_STATUS_HARDWARE_MISMATCH,
                                    Names::ATTR_VALUE_LICENSE_KEY_STATUS_SERIAL_NUMBER_MISMATCH,
                                    Names::ATTR_VALUE_LICENSE_KEY_STATUS_UNKNOWN_FEATURE_NAME,
                                    Names::ATTR_VALUE_LICENSE_KEY_STATUS_DUPLICATE_FEATURE_NAME,
                                    Names::ATTR_VALUE_LICENSE_KEY_STATUS_OK};

// Product lists and the checksum are passed over on a feature.
const TleNames FEATURE_TLE_NAMES = {
    Names::ATTR_NAME_LICENSE_KEY_VERSION,
    Names::ATTR_NAME_LICENSE_KEY_TYPE,
    {Names::ATTR_VALUE_LICENSE_KEY_TYPE_FLEX_LICENSE, Names::ATTR_VALUE_LICENSE_KEY_TYPE_DEMO_LICENSE,
     Names::ATTR_VALUE_LICENSE_KEY_TYPE_DEMO_WITH_SEATS_LICENSE, Names::ATTR_VALUE_LICENSE_KEY_TYPE_FREE_FLEX_LICENSE,
     Names::ATTR_VALUE_LICENSE_KEY_TYPE_SITE_LICENSE, Names::ATTR_VALUE_LICENSE_KEY_TYPE_UNKNOWN},
    false,
};

// The feature a controller offers, chosen by its firmware family.
struct FeatureRule {
    const char* featureName = nullptr; // none: the controller offers no feature
    const char* packCode = nullptr;
    // visit tests whether the controller holds the value switchOn under the attribute switchName.
    // That one test decides whether the feature counts as enabled.
    const char* switchName = nullptr;
    const char* switchOn = nullptr;
};

bool holds(const Core::Device& controller, const char* name, const char* value)
{
    return controller.HasAttributeValue(name, value);
}

// Single precision read, compared in double: the text 4.59 itself reaches the newer firmware.
bool cachingFirmware(const Core::Device& controller)
{
    // As an example, firmware text such as "4.60" gives true, so an Astriv controller gets the
    // caching rule. Text such as "4.52" gives false, and it gets advanced pack 2 instead.
    return static_cast<double>(toFloat(controller.GetAttributeString(Controller::ATTR_NAME_FIRMWARE_VERSION))) >= 4.59;
}

// The families are tested in order, and the first match decides the rule. Brellix and Turnel
// always get caching. Astriv chooses by firmware version. Fellok always gets advanced pack 1.
// Prask and Ombrel need key support and their own support attribute. Any other case falls through
// to an empty rule.
FeatureRule featureRule(const Core::Device& controller)
{
    const std::string family = controller.GetAttributeString(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    // Key support gates only the Prask and Ombrel rules. The other families get a feature whether
    // or not keys are supported.
    const bool keys = holds(controller, Controller::ATTR_NAME_LICENSE_KEYS_SUPPORTED,
                            Controller::ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE);
    FeatureRule caching{Names::ATTR_VALUE_LICENSED_FEATURE_NAME_FLIVO, PACK_CODE_CACHING,
                        Controller::ATTR_NAME_SSD_CACHING_ENABLED, Controller::ATTR_VALUE_SSD_CACHING_ENABLED_TRUE};
    if (family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX ||
        family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL)
        return caching;
    // An older Astriv controller keeps the caching pack code but reports advanced pack 2, switched
    // by the VLAP2 attribute. A matching key record is therefore still found under the same code.
    if (family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV)
        return cachingFirmware(controller)
                   ? caching
                   : FeatureRule{Names::ATTR_VALUE_LICENSED_FEATURE_NAME_ADVANCED_PACK_2, PACK_CODE_CACHING,
                                 Controller::ATTR_NAME_VLAP2_ENABLED, Controller::ATTR_VALUE_VLAP2_ENABLED_TRUE};
    if (family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK)
        return FeatureRule{Names::ATTR_VALUE_LICENSED_FEATURE_NAME_ADVANCED_PACK_1, PACK_CODE_ADVANCED,
                           Controller::ATTR_NAME_DRIVE_ERASE_ENABLED, Controller::ATTR_VALUE_DRIVE_ERASE_ENABLED_TRUE};
    if (family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK && keys &&
        holds(controller, Controller::ATTR_NAME_PRASK_SAS_SUPPORTED, Controller::ATTR_VALUE_PRASK_SAS_SUPPORTED_TRUE))
        return FeatureRule{Names::ATTR_VALUE_LICENSED_FEATURE_NAME_PRASK_SAS, PACK_CODE_PRASK_SAS,
                           Controller::ATTR_NAME_PRASK_SAS_ENABLED, Controller::ATTR_VALUE_PRASK_SAS_ENABLED_TRUE};
    if (family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL && keys &&
        holds(controller, Controller::ATTR_NAME_FIRMWARE_SUPPORTS_OMBREL_HOTPLUG,
              Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_OMBREL_HOTPLUG_TRUE))
        return FeatureRule{Names::ATTR_VALUE_LICENSED_FEATURE_NAME_OMBREL_HOT_PLUG, PACK_CODE_OMBREL_HOT_PLUG,
                           Controller::ATTR_NAME_FIRMWARE_ENABLES_OMBREL_HOTPLUG,
                           Controller::ATTR_VALUE_FIRMWARE_ENABLES_OMBREL_HOTPLUG_TRUE};
    // This rule has no feature name, so visit adds no feature at all.
    return FeatureRule();
}

// Overrides the status that createLicensedFeature already set, but only when the feature is off
// and the key's verdict is not OK. Example: a disabled feature with an expired key becomes
// inactive. A disabled feature with an OK key stays not licensed. An enabled feature stays active
// whatever the verdict.
void describeKey(Core::Device& feature, const _KEY_RECORD_WITH_STATUS& record, bool enabled)
{
    publish(feature, Names::ATTR_NAME_LICENSED_FEATURE_ENABLE_METHOD, Names::ATTR_VALUE_LICENSED_FEATURE_ENABLE_METHOD_KEY);
    publish(feature, Names::ATTR_NAME_LICENSE_KEY, recordKeyText(record));
    const KeyVerdict verdict = recordVerdict(record);
    publish(feature, Names::ATTR_NAME_LICENSE_KEY_STATUS, KEY_STATUSES[verdict]);
    if (!enabled && verdict != KEY_OK)
        publish(feature, Names::ATTR_NAME_LICENSED_FEATURE_STATUS, Names::ATTR_VALUE_LICENSED_FEATURE_STATUS_INACTIVE);
    publish(feature, Names::ATTR_NAME_LICENSE_KEY_ENTRY_DATE, recordEntryDate(record));
    publishTaggedData(feature, record, FEATURE_TLE_NAMES);
}

} // namespace

// The feature status is published before the records are searched, so describeKey can override it.
// Only the first record whose feature name equals packCode is described; later records with the
// same code are ignored.
Common::shared_ptr<Core::Device> DiscoverLicensedFeature::createLicensedFeature(const void* records, std::size_t held,
                                                                                const std::string& packCode,
                                                                                bool enabled, const char* featureName)
{
    Common::shared_ptr<Core::Device> feature(new Schema::LicensedFeature(packCode));
    publish(*feature, Names::ATTR_NAME_LICENSED_FEATURE_NAME, featureName);
    publish(*feature, Names::ATTR_NAME_LICENSED_FEATURE_STATUS,
            enabled ? Names::ATTR_VALUE_LICENSED_FEATURE_STATUS_ACTIVE : Names::ATTR_VALUE_LICENSED_FEATURE_STATUS_NOT_LICENSED);
    // KeyRecords reads the record count and the records out of the held bytes of the sensed reply.
    const KeyRecords keys(records, held);
    for (unsigned i = 0; i < keys.count(); ++i)
        if (recordFeatureName(keys.record(i)) == packCode) {
            describeKey(*feature, keys.record(i), enabled);
            return feature;
        }
    // No record carries the pack code. An enabled feature is therefore taken as built in, with the
    // full-version mask, while a disabled one is shown as enabled by key.
    if (enabled) {
        publish(*feature, Names::ATTR_NAME_FEATURE_MASK, Names::ATTR_VALUE_FEATURE_MASK_FULL_VERSION);
        publish(*feature, Names::ATTR_NAME_LICENSED_FEATURE_ENABLE_METHOD,
                Names::ATTR_VALUE_LICENSED_FEATURE_ENABLE_METHOD_BUILTIN);
    } else {
        publish(*feature, Names::ATTR_NAME_LICENSED_FEATURE_ENABLE_METHOD,
                Names::ATTR_VALUE_LICENSED_FEATURE_ENABLE_METHOD_KEY);
    }
    return feature;
}

DiscoverLicensedFeature::DiscoverLicensedFeature() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

// The key records are sensed only where licence keys are supported; without them a feature
// still appears, without key data.
Core::OperationReturn DiscoverLicensedFeature::visit(Schema::ArrayController& controller)
{
    // The records buffer starts as a zero-filled block the size of _KEY_RECORDS. It is passed on
    // unchanged when keys are unsupported or the sense fails.
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    std::vector<unsigned char> records(sizeof(_KEY_RECORDS), 0);
    if (holds(controller, Controller::ATTR_NAME_LICENSE_KEYS_SUPPORTED, Controller::ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE)) {
        SenseControllerCommand<SenseKeyRecordsTrait> sense;
        if (sense.execute(static_cast<BMICDevice&>(controller))) {
            const unsigned char* reply = reinterpret_cast<const unsigned char*>(sense.getPayload().get());
            // The buffer is replaced with exactly the reply's bytes, so the size handed to
            // createLicensedFeature then equals the payload's byte size.
            records.assign(reply, reply + sense.getPayload().byteSize());
        }
    }
    const FeatureRule rule = featureRule(controller);
    // Families without a licensable feature still end in success, with no child added.
    if (rule.featureName == nullptr)
        return result;
    // The rule's switch attribute on the controller decides between active and not licensed.
    const bool enabled = holds(controller, rule.switchName, rule.switchOn);
    controller.AddDevice(createLicensedFeature(records.data(), records.size(), rule.packCode, enabled, rule.featureName));
    return result;
}

// The name under which this operation is registered for array controllers.
std::string DiscoverLicensedFeature::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_LICENSED_FEATURE;
}

int DiscoverLicensedFeature::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
