/*
 * Checks the controller value-text converters against the texts stated for them. The byte-code
 * converters and the cache-disable converter are each swept over their full code range through
 * expectStatedValueTexts. The rebuild and expand priority texts are checked against a table of
 * rows placed on either side of where the text changes.
 */
#include <gtest/gtest.h>

#include "schema/ControllerValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "tests/schema/StatedValueTexts.h"

namespace Names = Interface::StorageMod::ArrayController;

// The converters' codes against their texts as the prose states them, every code of each.
TEST(ControllerValueTextsTest, ByteCodeTables)
{
    // Each row pairs the converter's name, which is passed on to expectStatedValueTexts, with the
    // function under test.
    const struct {
        const char* name;
        std::string (*convert)(const unsigned char&);
    } converters[] = {
        {"externalArraySupportValue", Schema::externalArraySupportValue},
        {"devicePathSelectionValue", Schema::devicePathSelectionValue},
        {"forcedTransferWidthValue", Schema::forcedTransferWidthValue},
        {"forcedTransferModeValue", Schema::forcedTransferModeValue},
        {"redundancyStateValue", Schema::redundancyStateValue},
    };
    for (const auto& converter : converters)
        expectStatedValueTexts(converter.name, 0xFF, [&](unsigned code) {
            return converter.convert(static_cast<unsigned char>(code));
        });
}

TEST(ControllerValueTextsTest, CacheDisableCodes)
{
    // The bound 0xFFFF covers every unsigned short code.
    expectStatedValueTexts("cacheDisableCodeValue", 0xFFFF, [](unsigned code) {
        return Schema::cacheDisableCodeValue(static_cast<unsigned short>(code));
    });
}

TEST(ControllerValueTextsTest, Priorities)
{
    // Rows sit at the edges where the text changes. For example, a row that is not rapid with
    // configured 1 reads medium at priority 117 and high at 118, and rapid with configured 1 reads
    // rapid low at 64 and rapid high at 65.
    const struct {
        bool rapid;
        unsigned short configured;
        unsigned char priority;
        const char* rebuild;
        const char* expand;
    } rows[] = {
        {false, 0, 0, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {false, 0, 200, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {false, 1, 0, Names::ATTR_VALUE_REBUILD_PRIORITY_LOW, Names::ATTR_VALUE_EXPAND_PRIORITY_LOW},
        {false, 1, 1, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {false, 1, 117, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {false, 1, 118, Names::ATTR_VALUE_REBUILD_PRIORITY_HIGH, Names::ATTR_VALUE_EXPAND_PRIORITY_HIGH},
        {false, 2, 255, Names::ATTR_VALUE_REBUILD_PRIORITY_HIGH, Names::ATTR_VALUE_EXPAND_PRIORITY_HIGH},
        {true, 0, 0, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, nullptr},
        {true, 1, 0, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW, nullptr},
        {true, 1, 64, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW, nullptr},
        {true, 1, 65, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, nullptr},
        {true, 1, 68, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM, nullptr},
        {true, 1, 72, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM, nullptr},
        {true, 1, 76, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH, nullptr},
        {true, 1, 77, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, nullptr},
        {true, 1, 255, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, nullptr},
    };
    for (const auto& row : rows) {
        // Copied to int so the failure message prints a number, because streaming an unsigned char
        // prints it as a character.
        const int priority = row.priority;
        EXPECT_EQ(row.rebuild, Schema::rebuildPriorityValue(row.rapid, row.configured, row.priority))
            << row.rapid << " " << row.configured << " " << priority;
        // Rapid rows carry a null expand text and skip this check, since expandPriorityValue takes
        // no rapid flag.
        if (row.expand) {
            EXPECT_EQ(row.expand, Schema::expandPriorityValue(row.configured, row.priority)) << priority;
        }
    }
}
