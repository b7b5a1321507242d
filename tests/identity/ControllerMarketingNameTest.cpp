/*
 * Checks marketing names for code names. Known names give their own model text, the generic name
 * gives the generic controller text, and any other text falls back to the family word alone.
 */
#include <gtest/gtest.h>

#include "identity/AllowedControllerNames.h"
#include "identity/ControllerMarketingName.h"
#include "identity/ControllerNames.h"
#include "tests/identity/IdentityTestSupport.h"

#include <set>
#include <string>

namespace {

namespace Names = Interface::StorageMod::ArrayController;

TEST(ControllerMarketingNameTest, UnknownOrMissingCodeNamesFallBackToTheFamilyWord)
{
    // The empty and unknown rows show that the fallback is the bare family word, which differs
    // from the generic name's text.
    const struct {
        std::string codeName;
        std::string marketingName;
    } rows[] = {
        {"", "Veltra"},
        {"ATTR_VALUE_CONTROLLER_NAME_NOT_A_BOARD", "Veltra"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC, "Veltra Controller"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2, "Veltra Kestrin 2"},
        // Exact texts only: no case folding, no trimming.
        {"attr_value_controller_name_kestrin_2", "Veltra"},
        {std::string(Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2) + " ", "Veltra"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.marketingName, getControllerMarketingName(row.codeName)) << row.codeName;
}

// Every code name a lookup can hand out is labelled with a model name of its own.
TEST(ControllerMarketingNameTest, EveryCodeNameALookupGivesHasAModelName)
{
    std::set<std::string> codeNames = IdentityTest::boardTableNames();
    const std::set<std::string> pciNames = IdentityTest::pciTableNames();
    codeNames.insert(pciNames.begin(), pciNames.end());
    codeNames.insert(allowedControllerNames().begin(), allowedControllerNames().end());
    // The generic name is removed because its text is one of the two fallbacks this loop rejects.
    // Every other name from the board, PCI or allowed lists must have a text of its own.
    codeNames.erase(Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC);
    for (const std::string& codeName : codeNames) {
        const std::string name = getControllerMarketingName(codeName);
        EXPECT_NE("Veltra", name) << codeName;
        EXPECT_NE("Veltra Controller", name) << codeName;
    }
}

} // namespace
