/*
 * Checks how licensed-feature devices are built, in two ways. createLicensedFeature turns a
 * key-records reply, a pack code and an enabled flag into a device, and the test compares that
 * device's published attribute texts as a whole. DiscoverLicensedFeature, visiting a controller,
 * is expected to add at most one feature child, chosen by the controller's firmware family and its
 * other attributes. The feature helper builds the expected name, status and method texts on top of
 * any key texts, and featuresOf builds a controller under a fresh root and reads back its
 * children. A last test checks the form of the four pack codes.
 */
#include "ReplyFixtures.h"
#include "operations/discovery/DiscoverLicensedFeature.h"
#include "core/ModRoot.h"
#include "schema/ArrayController.h"
#include "structures/payloads/EraseAndKeyPayloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DiscoveryTest::ReplyFixture;
using DiscoveryTest::publishedTexts;
using Operations::DiscoverLicensedFeature;
using OperationsTest::AttributeTexts;

namespace {

// Expected status and enable-method texts, shared by the case tables of both feature tests.
const char* const ACTIVE = "ATTR_VALUE_LICENSED_FEATURE_STATUS_ACTIVE";
const char* const NOT_LICENSED = "ATTR_VALUE_LICENSED_FEATURE_STATUS_NOT_LICENSED";
const char* const INACTIVE = "ATTR_VALUE_LICENSED_FEATURE_STATUS_INACTIVE";
const char* const BY_KEY = "ATTR_VALUE_LICENSED_FEATURE_ENABLE_METHOD_KEY";
const char* const BUILT_IN = "ATTR_VALUE_LICENSED_FEATURE_ENABLE_METHOD_BUILTIN";

// Writes the three texts every feature publishes over the extra texts, so a case passes only its
// key-specific ones; a name, status or method given in more would be replaced.
AttributeTexts feature(const char* name, const char* status, const char* method, AttributeTexts more = {})
{
    more["ATTR_NAME_LICENSED_FEATURE_NAME"] = name;
    more["ATTR_NAME_LICENSED_FEATURE_STATUS"] = status;
    more["ATTR_NAME_LICENSED_FEATURE_ENABLE_METHOD"] = method;
    return more;
}

} // namespace

// Each case is a fixture name, a pack code and an enabled flag. The expected texts are compared as
// a whole, so any text published beyond the listed ones fails the case.
TEST(LicensedFeature, TheFirstRecordOfThePackGivesTheKeyData)
{
    const char* const flivo = "ATTR_VALUE_LICENSED_FEATURE_NAME_FLIVO";
    const struct {
        const char* fixture;
        const char* packCode;
        bool enabled;
        AttributeTexts texts;
    } cases[] = {
        // Enabled with an expired key: still active, by key.
        {"feature-keys", "FLV CA01", true,
         feature(flivo, ACTIVE, BY_KEY,
                 {{"ATTR_NAME_LICENSE_KEY", "KEY-ONE"},
                  {"ATTR_NAME_LICENSE_KEY_STATUS", "ATTR_VALUE_LICENSE_KEY_STATUS_KEY_EXPIRED"},
                  {"ATTR_NAME_LICENSE_KEY_ENTRY_DATE", "2024-04-10"},
                  {"ATTR_NAME_LICENSE_KEY_VERSION", "2"},
                  {"ATTR_NAME_FEATURE_MASK", "ATTR_VALUE_FEATURE_MASK_LITE_VERSION"},
                  {"ATTR_NAME_LICENSE_KEY_TYPE", "ATTR_VALUE_LICENSE_KEY_TYPE_DEMO_LICENSE"}})},
        // Not enabled and the key refused: inactive.
        {"feature-keys", "ADV ER02", false,
         feature(flivo, INACTIVE, BY_KEY,
                 {{"ATTR_NAME_LICENSE_KEY", "KEY-ADV"},
                  {"ATTR_NAME_LICENSE_KEY_STATUS", "ATTR_VALUE_LICENSE_KEY_STATUS_HARDWARE_MISMATCH"},
                  {"ATTR_NAME_LICENSE_KEY_ENTRY_DATE", "2024-02-01"}})},
        // Not enabled with a good key: not licensed.
        {"feature-keys", "PSK SA03", false,
         feature(flivo, NOT_LICENSED, BY_KEY,
                 {{"ATTR_NAME_LICENSE_KEY", "KEY-PSK"},
                  {"ATTR_NAME_LICENSE_KEY_STATUS", "ATTR_VALUE_LICENSE_KEY_STATUS_OK"},
                  {"ATTR_NAME_LICENSE_KEY_ENTRY_DATE", "2024-05-28"}})},
        {"feature-keys", "OMB HP04", true,
         feature(flivo, ACTIVE, BUILT_IN, {{"ATTR_NAME_FEATURE_MASK", "ATTR_VALUE_FEATURE_MASK_FULL_VERSION"}})},
        {"feature-keys", "OMB HP04", false, feature(flivo, NOT_LICENSED, BY_KEY)},
        {"empty", "FLV CA01", false, feature(flivo, NOT_LICENSED, BY_KEY)},
    };
    // The OMB HP04 pack reads as active and built in only when enabled, with a full-version mask.
    // When disabled, and likewise for FLV CA01 with the empty fixture, the expected texts hold no
    // key data at all, only not licensed by key.
    for (const auto& c : cases) {
        // The fixture is loaded again for each case, and its data() and held() go straight to
        // createLicensedFeature, so the device is made from that reply alone.
        const ReplyFixture<_KEY_RECORDS> reply("key-records", c.fixture);
        Common::shared_ptr<Core::Device> made =
            DiscoverLicensedFeature::createLicensedFeature(reply.data(), reply.held(), c.packCode, c.enabled, flivo);
        // The message names the pack code and, when set, the enabled flag, because OMB HP04
        // appears twice with only the flag differing.
        EXPECT_EQ(c.texts, publishedTexts(*made)) << c.packCode << (c.enabled ? " enabled" : "");
    }
}

// The feature mask of a key record is a list of one; the built-in one a plain text.
TEST(LicensedFeature, FeatureMaskOfAKeyIsAListOfOne)
{
    // GetAs<ValueList> gives a null pointer when the attribute is not held as a list, which is
    // what tells the two forms apart.
    typedef Common::list<Core::AttributeValue> ValueList;
    const ReplyFixture<_KEY_RECORDS> reply("key-records", "feature-keys");
    const char* const name = "ATTR_VALUE_LICENSED_FEATURE_NAME_FLIVO";
    Common::shared_ptr<Core::Device> byKey =
        DiscoverLicensedFeature::createLicensedFeature(reply.data(), reply.held(), "FLV CA01", true, name);
    // The FLV CA01 record, enabled by key, carries its mask as a list.
    EXPECT_NE(nullptr, byKey->GetAttribute("ATTR_NAME_FEATURE_MASK").GetAs<ValueList>());
    Common::shared_ptr<Core::Device> builtIn =
        DiscoverLicensedFeature::createLicensedFeature(reply.data(), reply.held(), "OMB HP04", true, name);
    // The built-in OMB HP04 feature carries its mask as plain text, so the list view is null.
    EXPECT_EQ(nullptr, builtIn->GetAttribute("ATTR_NAME_FEATURE_MASK").GetAs<ValueList>());
}

namespace {

// One row of the firmware-family table: the controller attributes to set, and the expected name,
// pack code and status of its single child. A null feature means no child is expected, and the
// other two fields are then unused.
struct RuleCase {
    AttributeTexts controller;
    const char* feature;    // null: none
    const char* packCode;
    const char* status;
};

// The feature a controller gets from its attributes alone: with licence keys supported a key
// sense is sent, which no transport answers here, so no key data comes in.
std::vector<std::string> featuresOf(const AttributeTexts& attributes)
{
    // The controller is placed under a ModRoot before its attributes are set and it is visited;
    // the expected keys show it takes the AC:7 key from the "7" given here.
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->GetSharedThis();
    Common::shared_ptr<Core::Device> device(new Schema::ArrayController("", 0, 32, 128, "7"));
    root->AddDevice(device);
    for (const auto& attribute : attributes)
        device->SetAttribute(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
    DiscoverLicensedFeature operation;
    // The visit must succeed even where no feature is made, such as the row with no attributes at
    // all.
    EXPECT_TRUE(operation.visit(static_cast<Schema::ArrayController&>(*device)).IsSuccess());
    std::vector<std::string> features;
    // Each child becomes one line of key, name and status, so a row's whole expectation is a
    // single string.
    for (Core::DeviceList::iterator it = device->ChildrenBegin(); it != device->ChildrenEnd(); ++it)
        features.push_back((*it)->GetKey() + " " + (*it)->GetAttributeString("ATTR_NAME_LICENSED_FEATURE_NAME") +
                           " " + (*it)->GetAttributeString("ATTR_NAME_LICENSED_FEATURE_STATUS"));
    return features;
}

// Attribute names shared by the rows below; KEYS set to KEYS_TRUE marks a controller that supports
// licence keys.
const char* const FAMILY = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";
const char* const KEYS = "ATTR_NAME_LICENSE_KEYS_SUPPORTED";
const char* const KEYS_TRUE = "ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE";

} // namespace

TEST(LicensedFeature, TheFirmwareFamilyChoosesTheFeature)
{
    const char* const flivo = "ATTR_VALUE_LICENSED_FEATURE_NAME_FLIVO";
    const char* const pack2 = "ATTR_VALUE_LICENSED_FEATURE_NAME_ADVANCED_PACK_2";
    // For an Astriv controller, version 4.59 gives flivo, while 4.58 and a version that is empty,
    // absent or "nan" all give advanced pack 2. Prask SAS and Ombrel hot plug appear only when
    // licence keys are supported as well as the family's own flag; either one alone gives no
    // child, as do Volken and an empty controller.
    const RuleCase cases[] = {
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX"},
          {"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"}},
         flivo, "FLV CA01", ACTIVE},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL"}}, flivo, "FLV CA01", NOT_LICENSED},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV"}, {"ATTR_NAME_FIRMWARE_VERSION", "4.59"}},
         flivo, "FLV CA01", NOT_LICENSED},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV"}, {"ATTR_NAME_FIRMWARE_VERSION", "4.58"},
          {"ATTR_NAME_VLAP2_ENABLED", "ATTR_VALUE_VLAP2_ENABLED_TRUE"}},
         pack2, "FLV CA01", ACTIVE},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV"}, {"ATTR_NAME_FIRMWARE_VERSION", ""}},
         pack2, "FLV CA01", NOT_LICENSED},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV"}}, pack2, "FLV CA01", NOT_LICENSED},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV"}, {"ATTR_NAME_FIRMWARE_VERSION", "nan"}},
         pack2, "FLV CA01", NOT_LICENSED},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK"},
          {"ATTR_NAME_DRIVE_ERASE_ENABLED", "ATTR_VALUE_DRIVE_ERASE_ENABLED_TRUE"}},
         "ATTR_VALUE_LICENSED_FEATURE_NAME_ADVANCED_PACK_1", "ADV ER02", ACTIVE},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK"}, {KEYS, KEYS_TRUE}}, nullptr, nullptr, nullptr},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK"},
          {"ATTR_NAME_PRASK_SAS_SUPPORTED", "ATTR_VALUE_PRASK_SAS_SUPPORTED_TRUE"}},
         nullptr, nullptr, nullptr},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK"}, {KEYS, KEYS_TRUE},
          {"ATTR_NAME_PRASK_SAS_SUPPORTED", "ATTR_VALUE_PRASK_SAS_SUPPORTED_TRUE"},
          {"ATTR_NAME_PRASK_SAS_ENABLED", "ATTR_VALUE_PRASK_SAS_ENABLED_TRUE"}},
         "ATTR_VALUE_LICENSED_FEATURE_NAME_PRASK_SAS", "PSK SA03", ACTIVE},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL"}, {KEYS, KEYS_TRUE},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_OMBREL_HOTPLUG", "ATTR_VALUE_FIRMWARE_SUPPORTS_OMBREL_HOTPLUG_TRUE"}},
         "ATTR_VALUE_LICENSED_FEATURE_NAME_OMBREL_HOT_PLUG", "OMB HP04", NOT_LICENSED},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_OMBREL_HOTPLUG", "ATTR_VALUE_FIRMWARE_SUPPORTS_OMBREL_HOTPLUG_TRUE"}},
         nullptr, nullptr, nullptr},
        {{{FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOLKEN"}, {KEYS, KEYS_TRUE}}, nullptr, nullptr, nullptr},
        {{}, nullptr, nullptr, nullptr},
    };
    for (const RuleCase& c : cases) {
        std::vector<std::string> expected;
        // For the first row the expected line is "AC:7,LF:FLV CA01
        // ATTR_VALUE_LICENSED_FEATURE_NAME_FLIVO ATTR_VALUE_LICENSED_FEATURE_STATUS_ACTIVE": the
        // feature's key is the controller's key, LF: and the pack code.
        if (c.feature != nullptr)
            expected.push_back(std::string("AC:7,LF:") + c.packCode + " " + c.feature + " " + c.status);
        const auto family = c.controller.find(FAMILY);
        // Several rows share a family, so the family text, or "none", labels a failure.
        EXPECT_EQ(expected, featuresOf(c.controller)) << (family != c.controller.end() ? family->second : "none");
    }
}

// Pack codes have the controller's form: three capitals, a blank, two capitals and two digits.
TEST(LicensedFeature, PackCodesHaveTheControllersForm)
{
    // Only these four codes are checked; a code not listed here goes unchecked.
    for (const char* code : {Operations::PACK_CODE_CACHING, Operations::PACK_CODE_ADVANCED, Operations::PACK_CODE_PRASK_SAS,
                             Operations::PACK_CODE_OMBREL_HOT_PLUG}) {
        const std::string text(code);
        // ASSERT ends this test at a wrong length, so the loop below never indexes past a shorter
        // text.
        ASSERT_EQ(8u, text.size()) << text;
        for (std::size_t i = 0; i < 8; ++i) {
            const char c = text[i];
            // Position 3 must be a blank, positions 0 to 2 and 4 to 5 capitals, and 6 to 7 digits;
            // "FLV CA01" reads F, L, V, blank, C, A, 0, 1.
            const bool wanted = i == 3 ? c == ' ' : i < 6 ? (c >= 'A' && c <= 'Z') : (c >= '0' && c <= '9');
            EXPECT_TRUE(wanted) << text << " at " << i;
        }
    }
}
