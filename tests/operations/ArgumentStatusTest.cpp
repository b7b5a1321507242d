/*
 * Checks that setArgumentStatus publishes the given status, and also the argument name whenever
 * that name is not empty, and that the result then no longer reads as a success. Each case
 * compares the whole set of published attributes, so any extra attribute fails the case.
 */
#include "operations/ArgumentStatus.h"

#include "core/vocabulary/ZOLTMod.h"
#include "tests/operations/AttributeTexts.h"

#include <gtest/gtest.h>


using namespace OperationsTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;

} // namespace

TEST(ArgumentStatusTest, TheStatusIsReplacedAndTheArgumentNamed)
{
    struct Case {
        const char* status;
        const char* argument;
        AttributeTexts published;
    };
    const Case cases[] = {
        {Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_BMIC_COMMAND",
         {{Return::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"}, {Return::ATTR_NAME_ARGUMENT_NAME, "ATTR_NAME_BMIC_COMMAND"}}},
        {Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_BUFFER_SIZE",
         {{Return::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"}, {Return::ATTR_NAME_ARGUMENT_NAME, "ATTR_NAME_BUFFER_SIZE"}}},
        {Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "", {{Return::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"}}},
    };
    // A fresh result is made for each case, so no attribute carries over from an earlier case.
    for (const Case& c : cases) {
        Core::OperationReturn result;
        Operations::setArgumentStatus(c.status, c.argument, result);
        EXPECT_EQ(c.published, attributeTexts(result)) << c.argument;
        EXPECT_FALSE(result.IsSuccess());
    }
}
