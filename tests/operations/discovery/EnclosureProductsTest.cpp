/*
 * Checks how enclosure, processor and expander-card identifications become canonical product
 * identifiers and published marketing names. getEnclosureProductId reads a device's product
 * identification and resolves known texts through an alias table. For expander-card prefixes it
 * instead looks at the firmware family of a controller named on the device or above it. The
 * publish functions write ATTR_NAME_MARKETING_NAME onto the device they are given. newDevice
 * builds bare enclosures, and Governed places one under a controller beneath a root so that
 * ancestry can be tested.
 */
#include "ReplyFixtures.h"

#include "core/ModRoot.h"
#include "identity/EnclosureProducts.h"
#include "operations/EnclosureProductId.h"
#include "operations/discovery/EnclosureMarketingName.h"
#include "schema/StorageEnclosure.h"

#include <gtest/gtest.h>

#include <string>

// Canonical product identifiers of enclosures, processors and expander cards, and the names
// enclosures and processors are shown with.

namespace {

const char* const PRODUCT_ID = "ATTR_NAME_PRODUCT_ID";
const char* const ZUBIN = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN";

// Without a product text no identification attribute is set at all, which the cases treat
// differently from an empty one.
Common::shared_ptr<Core::Device> newDevice(const char* product = nullptr)
{
    Common::shared_ptr<Core::Device> device(new Schema::StorageEnclosure(1, "", "E", 0));
    if (product != nullptr)
        device->SetAttribute(Core::Attribute(PRODUCT_ID, product));
    return device;
}

// A device under a device that names a controller of the family.
struct Governed {
    Common::shared_ptr<Core::Device> root, controller, device;
    // The controller is added under the root and the device under the controller, giving the chain
    // that the family lookup walks upward.
    Governed(const char* family, const char* product)
        : root((new Schema::ModRoot())->GetSharedThis()), controller(newDevice()), device(newDevice(product))
    {
        controller->SetAttribute(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_X"));
        controller->SetAttribute(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", family));
        root->AddDevice(controller);
        controller->AddDevice(device);
    }
};

// Publishes onto a fresh enclosure and reads the name back, so no case sees an earlier marketing
// name.
std::string marketingName(const char* product)
{
    Common::shared_ptr<Core::Device> enclosure = newDevice(product);
    Operations::publishEnclosureMarketingName(enclosure);
    return enclosure->GetAttributeString("ATTR_NAME_MARKETING_NAME");
}

} // namespace

TEST(EnclosureProductId, AliasesResolveAndEverythingElseComesBackUnchanged)
{
    // Identifications match only as whole padded texts. Unpadded, unknown or empty texts come back
    // as given, and a device without the attribute or a null pointer gives an empty text.
    const std::pair<const char*, std::string> cases[] = {
        {"QVE-8 SEP R2    ", PRODUCT_ID_ORLEN},
        {"QVE-24 LFF SEP  ", PRODUCT_ID_CALDERIN},
        {PRODUCT_ID_SEFRA_SFF, PRODUCT_ID_SEFRA},
        {"QVX-24i Card    ", PRODUCT_ID_TAMBREL},
        {"QVX-36e Card    ", PRODUCT_ID_VESKAR},
        // Results are not keys: resolving is idempotent.
        {PRODUCT_ID_SEFRA, PRODUCT_ID_SEFRA},
        {PRODUCT_ID_TAMBREL, PRODUCT_ID_TAMBREL},
        // Trailing blanks are part of the identification.
        {"QVE-8 SEP", "QVE-8 SEP"},
        {"QV", "QV"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Operations::getEnclosureProductId(newDevice(c.first))) << c.first;
    EXPECT_EQ("", Operations::getEnclosureProductId(newDevice()));
    EXPECT_EQ("", Operations::getEnclosureProductId(Common::shared_ptr<Core::Device>()));
}

// Texts beginning "IE " and "EE " name expander cards only under controllers of one family.
TEST(EnclosureProductId, ExpanderCardTextsFollowTheGoverningControllersFamily)
{
    EXPECT_EQ(PRODUCT_ID_TAMBREL, Operations::getEnclosureProductId(Governed(ZUBIN, "IE any card     ").device));
    EXPECT_EQ(PRODUCT_ID_VESKAR, Operations::getEnclosureProductId(Governed(ZUBIN, "EE any card     ").device));
    // The same prefix under a controller of another family is not translated and keeps its
    // padding.
    EXPECT_EQ("IE any card     ",
              Operations::getEnclosureProductId(Governed("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN", "IE any card     ").device));
    // With no controller on the device or above it, the prefix is not translated either.
    EXPECT_EQ("EE any card", Operations::getEnclosureProductId(newDevice("EE any card")));
    // The device itself naming the controller decides without its ancestors.
    Common::shared_ptr<Core::Device> itself = newDevice("EE QVX-36e      ");
    itself->SetAttribute(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_X"));
    itself->SetAttribute(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", ZUBIN));
    EXPECT_EQ(PRODUCT_ID_VESKAR, Operations::getEnclosureProductId(itself));
    // The alias table is not asked for these prefixes.
    EXPECT_EQ("IE QVE-8 SEP R2 ", Operations::getEnclosureProductId(newDevice("IE QVE-8 SEP R2 ")));
}

TEST(EnclosureMarketingName, OwnIdentificationFirstThenTheResolvedOne)
{
    // Padded model texts map to their names, and the Sefra LFF identifier does so too. Unpadded or
    // unknown texts and a missing one fall back to Storage Enclosure.
    const std::pair<const char*, std::string> cases[] = {
        {"QVE-8           ", "Orlen 8-Bay Drive Enclosure"},
        {"QVE-8 LP        ", "Orlen 8-Bay Drive Enclosure"},
        {"QVE-12 FABRIC   ", "Braskel 12-Bay Fabric Enclosure"},
        {PRODUCT_ID_SEFRA_LFF, "Sefra 25-Bay Drive Enclosure"},
        {"QVE-8", "Storage Enclosure"},
        {"QVE-999         ", "Storage Enclosure"},
        {nullptr, "Storage Enclosure"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, marketingName(c.first)) << (c.first ? c.first : "no product id");

    // A marketing name already on the device is overwritten. QVE-12 maps to a different name than
    // QVE-12 FABRIC, so the whole padded text decides.
    Common::shared_ptr<Core::Device> renamed = newDevice("QVE-12          ");
    renamed->SetAttribute(Core::Attribute("ATTR_NAME_MARKETING_NAME", "old"));
    Operations::publishEnclosureMarketingName(renamed);
    EXPECT_EQ("Mirade 12-Bay Drive Enclosure", renamed->GetAttributeString("ATTR_NAME_MARKETING_NAME"));
}

// SEPs are named by their own text, never the resolved one.
TEST(SEPMarketingName, OwnIdentificationOnly)
{
    const std::pair<const char*, std::string> cases[] = {
        {"QVE-25 LFF ENCL ", "Sefra 25-Bay Enclosure SEP"},
        {"QVE-25 SFF ENCL ", "Sefra 25-Bay Enclosure SEP"},
        {"QVE-8 SEP       ", "SEP"},
        {nullptr, "SEP"},
    };
    for (const auto& c : cases) {
        Common::shared_ptr<Core::Device> sep = newDevice(c.first);
        Operations::publishSEPMarketingName(*sep);
        EXPECT_EQ(c.second, sep->GetAttributeString("ATTR_NAME_MARKETING_NAME")) << (c.first ? c.first : "none");
    }
}
