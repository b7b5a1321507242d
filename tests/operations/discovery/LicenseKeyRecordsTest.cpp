/*
 * Checks how a key-records reply is split into license key records and how each record is
 * published as a license key. KeyRecords wraps the reply's bytes and the count it holds, and
 * record(n) gives the nth record. recordKeyText gives the text a LicenseKey is named by.
 * describeLicenseKey publishes the feature name, status, dates and tagged data onto the key. Tests
 * compare published texts, so list values and single values are checked in one map.
 */
#include "ReplyFixtures.h"
#include "operations/discovery/DiscoverLicenseKey.h"
#include "operations/discovery/KeyRecords.h"
#include "schema/LicenseKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DiscoveryTest::ReplyFixture;
using DiscoveryTest::publishedTexts;
using Operations::KeyRecords;
using OperationsTest::AttributeTexts;

namespace {

typedef ReplyFixture<_KEY_RECORDS> KeyReply;

// The bound is the number of bytes the reply holds, not the structure's size, so a short reply can
// limit how many records are read.
KeyRecords recordsOf(const KeyReply& reply)
{
    return KeyRecords(reply.data(), reply.held());
}

AttributeTexts keyTexts(const _KEY_RECORD_WITH_STATUS& record)
{
    // The key is named by its record text, which may be empty, before its attributes are published
    // onto it.
    Schema::LicenseKey key(Operations::recordKeyText(record));
    Operations::describeLicenseKey(key, record);
    return publishedTexts(key);
}

} // namespace

// Only records that the list length announces and that lie wholly inside the reply are read.
TEST(LicenseKeyRecords, RecordCountIsBoundedByTheListAndTheReply)
{
    const struct {
        const char* fixture;
        unsigned count;
    } cases[] = {{"empty", 0}, {"two-keys", 2}, {"odd-length", 1}, {"overlong", 8}, {"short-reply", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(c.count, recordsOf(KeyReply("key-records", c.fixture)).count()) << c.fixture;
}

TEST(LicenseKeyRecords, KeysCarryTheirFeatureVerdictDateAndTaggedData)
{
    const struct {
        const char* fixture;
        unsigned record;
        const char* keyText;
        AttributeTexts texts;
    } cases[] = {
        {"two-keys", 0, "QV7K-22QA-M4ZP-XX31",
         {{"ATTR_NAME_LICENSE_KEY", "QV7K-22QA-M4ZP-XX31"},
          {"ATTR_NAME_FEATURE_NAME", "FLV CA01"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_KEY_ENTERED", "2015-12-31"},
          {"ATTR_NAME_KEY_VERSION", "3"},
          {"ATTR_NAME_PRODUCTS_ENABLED", "AB CD"},
          {"ATTR_NAME_PRODUCT_VERSIONS", "7"},
          {"ATTR_NAME_LICENSE_TYPE", "ATTR_VALUE_LICENSE_TYPE_FLEX_LICENSE"},
          {"ATTR_NAME_TRANSACTION_DATE", "2013-02-21"},
          {"ATTR_NAME_TRANSACTION_NUMBER", "197121"},
          {"ATTR_NAME_SITE_LICENSE_SEATS", "ATTR_VALUE_SITE_LICENSE_SEATS_UNLIMITED"}}},
        {"two-keys", 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12",
         {{"ATTR_NAME_LICENSE_KEY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12"},
          {"ATTR_NAME_FEATURE_NAME", "ADV ER02"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNKNOWN_FEATURE_NAME"},
          {"ATTR_NAME_KEY_ENTERED", "2024-03-05"},
          {"ATTR_NAME_DEMO_LICENSE_DAYS", "30"},
          {"ATTR_NAME_BETA_LICENSE_DAYS", "5"},
          {"ATTR_NAME_FEATURE_MASK", "ATTR_VALUE_FEATURE_MASK_FULL_VERSION"},
          {"ATTR_NAME_CHECKSUM", "12345"},
          {"ATTR_NAME_SITE_LICENSE_SEATS", "25"},
          {"ATTR_NAME_LICENSE_TYPE", "ATTR_VALUE_LICENSE_TYPE_UNKNOWN"}}},
        // An empty key text still makes a key; a feature name that starts with NUL is left out.
        {"odd-length", 0, "",
         {{"ATTR_NAME_LICENSE_KEY", ""},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_KEY_EXPIRED"},
          {"ATTR_NAME_KEY_ENTERED", "0-00-00"}}},
        {"unknown-types", 0, "QV-HOTPLUG-1",
         {{"ATTR_NAME_LICENSE_KEY", "QV-HOTPLUG-1"},
          {"ATTR_NAME_FEATURE_NAME", "OMB HP04"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_KEY_ENTERED", "0-00-00"},
          {"ATTR_NAME_KEY_VERSION", "9"},
          {"ATTR_NAME_TRANSACTION_NUMBER", "5461585"}}},
    };
    for (const auto& c : cases) {
        const KeyReply reply("key-records", c.fixture);
        const _KEY_RECORD_WITH_STATUS& record = recordsOf(reply).record(c.record);
        EXPECT_EQ(c.keyText, Operations::recordKeyText(record)) << c.fixture;
        EXPECT_EQ(c.texts, keyTexts(record)) << c.fixture << " record " << c.record;
    }
}

// Entries of the accumulating types build one list, in walk order, of as many elements as
// entries; the feature mask is a list of one.
TEST(LicenseKeyRecords, ProductEntriesAccumulateIntoListValues)
{
    const KeyReply reply("key-records", "two-keys");
    Schema::LicenseKey key("k");
    Operations::describeLicenseKey(key, recordsOf(reply).record(0));
    typedef Common::list<Core::AttributeValue> ValueList;
    // The list holds two values, which publishedTexts joins with a space as AB CD.
    const Core::AttributeValue products = key.GetAttribute("ATTR_NAME_PRODUCTS_ENABLED");
    ASSERT_NE(nullptr, products.GetAs<ValueList>());
    EXPECT_EQ(2u, products.GetAs<ValueList>()->size());

    Schema::LicenseKey second("k2");
    Operations::describeLicenseKey(second, recordsOf(reply).record(1));
    const Core::AttributeValue mask = second.GetAttribute("ATTR_NAME_FEATURE_MASK");
    ASSERT_NE(nullptr, mask.GetAs<ValueList>());
    EXPECT_EQ(1u, mask.GetAs<ValueList>()->size());
}

TEST(LicenseKeyRecords, TransactionDatesUnpackDayMonthAndYear)
{
    // The cases fit value = (year − 2001) × 384 + (month − 1) × 32 + (day − 1), with no check on
    // the day. So 4660 = 12 × 384 + 1 × 32 + 20 gives 2013-02-21, and 31 gives January 32.
    const struct {
        std::uint16_t value;
        const char* text;
    } cases[] = {{0, "2001-01-01"}, {4660, "2013-02-21"}, {31, "2001-01-32"}, {383, "2001-12-32"},
                 {384, "2002-01-01"}, {0xFFFF, "2171-08-32"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Operations::transactionDateText(c.value)) << c.value;
}
