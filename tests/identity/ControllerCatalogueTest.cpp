/*
 * Checks the controller catalogue against the identification tables. The marketing rows must carry
 * exactly the code names of the firmware family map. The model lists must hold known names of
 * their expected family. The surface analysis rows must name known boards, each with its minimum
 * firmware version. Helpers turn rows and lists into sets, so that comparing counts with set sizes
 * exposes duplicates.
 */
#include <gtest/gtest.h>

#include "identity/ControllerCatalogue.h"
#include "identity/ControllerFirmwareFamily.h"
#include "identity/ControllerNameLookup.h"
#include "identity/ControllerNames.h"

#include <map>
#include <set>
#include <string>

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// Returns a set, so a code name repeated in the marketing rows collapses; comparing the set's size
// with the row count is what detects a repeat.
std::set<std::string> catalogueCodeNames()
{
    std::set<std::string> names;
    for (const ControllerMarketingRow& row : ControllerMarketingRows)
        names.insert(row.codeName);
    return names;
}

std::set<std::string> namesOf(const ControllerModelList& list)
{
    // Copies count names starting at names; a repeated name makes the set smaller than count.
    return std::set<std::string>(list.names, list.names + list.count);
}

// One row per code name of the board rows, plus the generic one; the name only the
// PCI-identified table gives is used nowhere else.
TEST(ControllerCatalogueTest, MarketingRowsCoverTheFamilyTableExactly)
{
    std::set<std::string> familyNames;
    for (const auto& entry : controllerFirmwareFamilyMap())
        familyNames.insert(entry.first);
    EXPECT_EQ(familyNames, catalogueCodeNames());
    EXPECT_EQ(CONTROLLER_MARKETING_ROW_COUNT, catalogueCodeNames().size()) << "a code name listed twice";
    EXPECT_EQ(0u, catalogueCodeNames().count(Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE));
}

TEST(ControllerCatalogueTest, VariantsShareTheirBoardsMarketingName)
{
    std::map<std::string, std::string> byCode;
    std::set<std::string> texts;
    for (const ControllerMarketingRow& row : ControllerMarketingRows) {
        byCode[row.codeName] = row.marketingName;
        texts.insert(row.marketingName);
        EXPECT_NE("", std::string(row.marketingName)) << row.codeName;
    }
    // There are 104 distinct texts among the rows; variants that share their board's marketing
    // name count once.
    EXPECT_EQ(104u, texts.size());
    EXPECT_EQ("Veltra Controller", byCode[Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC]);
    EXPECT_EQ(byCode[Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_8], byCode[Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_8_EDGE]);
    EXPECT_NE(byCode[Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2], byCode[Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_4]);
}

// The lists hold as many code names as the information read expects, each known to
// identification, in the family their role implies.
TEST(ControllerCatalogueTest, ModelListsHoldKnownCodeNamesOfTheirFamilies)
{
    const std::set<std::string> known = catalogueCodeNames();
    const struct {
        const ControllerModelList& list;
        std::size_t size;
        const char* family; // every member's, or null
    } lists[] = {
        {tulvoHbaModels(), 20, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL},
        {firmwareUpgradeModels(), 3, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOLKEN},
        {cacheRatioExemptModels(), 2, nullptr},
    };
    for (const auto& entry : lists) {
        EXPECT_EQ(entry.size, entry.list.count);
        EXPECT_EQ(entry.size, namesOf(entry.list).size());
        for (const std::string& name : namesOf(entry.list)) {
            EXPECT_EQ(1u, known.count(name)) << name;
            if (entry.family) {
                EXPECT_EQ(entry.family, getControllerFirmwareFamily(name)) << name;
            }
            EXPECT_TRUE(entry.list.contains(name));
            // contains matches the whole text only, so a name with a trailing blank must miss.
            EXPECT_FALSE(entry.list.contains(name + " "));
        }
    }
    // Each single-model accessor must return a code name the catalogue knows, and the two stripe
    // size models must differ.
    for (const char* name : {lockoutCheckModel(), vodOverrideModel(), firstStripeSizeModel(), secondStripeSizeModel()})
        EXPECT_EQ(1u, known.count(name)) << name;
    EXPECT_NE(std::string(firstStripeSizeModel()), secondStripeSizeModel());
}

TEST(ControllerCatalogueTest, SurfaceAnalysisRowsRequireTheirVersions)
{
    std::map<float, unsigned> byVersion;
    std::set<std::string> names;
    for (const SurfaceAnalysisFirmwareRow& row : SurfaceAnalysisFirmwareRows) {
        ++byVersion[row.minimumVersion];
        names.insert(row.codeName);
        EXPECT_EQ(1u, catalogueCodeNames().count(row.codeName)) << row.codeName;
    }
    // Seven rows in all: two need 1.74, four need 5.18 and one needs 2.02. Float keys match only
    // when the table's literals equal these values exactly.
    EXPECT_EQ((std::map<float, unsigned>{{1.74f, 2}, {5.18f, 4}, {2.02f, 1}}), byVersion);
    // Row count equal to the number of distinct names means no code name has two rows.
    EXPECT_EQ(SURFACE_ANALYSIS_FIRMWARE_ROW_COUNT, names.size());
    bool found = false;
    for (const SurfaceAnalysisFirmwareRow& row : SurfaceAnalysisFirmwareRows)
        if (std::string(row.codeName) == largeTransformationCacheModel())
            found = row.minimumVersion == 2.02f;
    EXPECT_TRUE(found);
}

} // namespace
