/*
 * Tests the encryption part of publishControllerFeatures. It reads two status words and a
 * capability byte from an identify-controller reply, then fetches up to seven status pages through
 * 0x1E commands. EncryptionRun collects a case's inputs and scripts one reply for each page not
 * marked failing. It publishes onto a fresh controller seeded with the before attributes. It then
 * keeps the controller's texts and, in order, the page numbers of the 1E commands that were sent.
 * The tests compare published attributes, using ABSENT for missing ones, and check which pages
 * were read and in what order.
 */
#include "ControllerInfoSupport.h"

#include "identity/ControllerCatalogue.h"
#include "operations/info/ControllerBuilders.h"

// The encryption section of the feature builder: the status word of the identify reply and the
// seven status pages, answered by a scripted transport from hand-written replies.

using namespace ControllerInfoTest;

namespace {

// Named bits of the status word the run writes at byte 282 of the identify reply; some tests also
// shift plain values into bit 20 and above.
const std::uint32_t ENABLED = 1u << 0, STANDALONE = 1u << 2, FW_LOCKED = 1u << 14, RECOVERY_SET = 1u << 16,
                    LOCAL_KEK_SET = 1u << 17;

// Builds a zeroed 512-byte page and writes each patch lowest byte first, over width bytes from
// offset. {0, 0xA003, 2}, for example, stores 0x03 at byte 0 and 0xA0 at byte 1. Nothing checks
// that offset plus width stays within 512.
std::vector<std::uint8_t> page(std::vector<Patch> patches)
{
    std::vector<std::uint8_t> bytes(512, 0);
    for (const Patch& p : patches)
        for (std::size_t i = 0; i < p.width; ++i)
            bytes[p.offset + i] = static_cast<std::uint8_t>(p.value >> (8 * i));
    return bytes;
}

// Puts the text at the start of a 512-byte page and leaves the rest zero; the text must not be
// longer than 512 characters.
std::vector<std::uint8_t> question(const std::string& text)
{
    std::vector<std::uint8_t> bytes(512, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

// Every page answered with zeros unless a case gives its own.
struct EncryptionRun {
    std::uint32_t status = 0;
    // Written as 4 bytes at offset 286. In the cases, 0 goes with encryption mode BYPASS, 1 with
    // ALTERNATING_BYPASS, the default 2 with NO_BYPASS, and 3 with no mode published.
    std::uint32_t extra = 2;
    // Written as one byte at offset 126 (118 + 8) of the identify reply.
    std::uint8_t capabilities = 0x03; // supported, licence installed
    // Replies by page number; a page missing here is answered with 512 zero bytes.
    std::map<std::uint32_t, std::vector<std::uint8_t>> pages;
    // Page numbers given no scripted answer at all, not even a zero page.
    std::vector<std::uint32_t> failing;
    // Attributes placed on the controller before publishing, to show what a run overwrites or
    // removes.
    Texts before;

    // Both filled by run(): the texts published and the page numbers requested, in order.
    Texts texts;
    std::vector<std::string> sent;

    // The ScopedScript lives until the method returns, so its sent() list is read while the script
    // still exists. run() returns *this so a call can be chained.
    EncryptionRun& run()
    {
        ScopedScript script;
        for (std::uint32_t number : {1u, 3u, 6u, 7u, 8u, 9u, 10u})
            if (std::find(failing.begin(), failing.end(), number) == failing.end())
                script->answer(0x1E, number, pages.count(number) ? pages[number] : page({}));
        TestController controller;
        for (const auto& attribute : before)
            controller.set(attribute.first, attribute.second);
        Operations::publishControllerFeatures(
            *controller, reply<_IDENTIFY_CONTROLLER>("identify-controller", "newer-firmware",
                                                     {{118 + 8, capabilities, 1}, {282, status, 4}, {286, extra, 4}}));
        texts = textsOf(*controller);
        // Keeps only commands starting with "1E/" and strips that prefix, so sent holds page
        // numbers as text in hex, with page 10 as "A".
        for (const std::string& command : script->sent())
            if (command.compare(0, 3, "1E/") == 0)
                sent.push_back(command.substr(3));
        return *this;
    }

    // Looks up a published text, giving ABSENT when the run did not publish that name.
    std::string operator[](const std::string& name) const
    {
        const auto found = texts.find(name);
        return found == texts.end() ? ABSENT : found->second;
    }
};

const std::string MODE = "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE";
const std::string SETUP_ERROR = "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR";

} // namespace

// In these cases, one-button mode is TRUE only when the standalone, local KEK and recovery bits
// are all set and page 3 holds the full marker question. A disabled controller or the
// firmware-locked bit raises the setup error. The error can appear even when the mode is FALSE.
// The last case keeps the first 254 characters of the marker and appends X.
TEST(ControllerEncryptionTest, OneButtonSetupAndItsErrors)
{
    const std::string marker = OneButtonSetupQuestion;
    const struct {
        const char* what;
        std::uint32_t status;
        std::string question;
        std::string mode;
        std::string error;
    } cases[] = {
        {"set up by one button", ENABLED | STANDALONE | LOCAL_KEK_SET | RECOVERY_SET, marker,
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", ABSENT},
        {"one button, encryption disabled", STANDALONE | LOCAL_KEK_SET | RECOVERY_SET, marker,
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE"},
        {"another question, encryption disabled", STANDALONE | LOCAL_KEK_SET | RECOVERY_SET, "Which city?",
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE"},
        {"firmware locked", ENABLED | STANDALONE | LOCAL_KEK_SET | RECOVERY_SET | FW_LOCKED, marker,
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE"},
        {"no recovery parameters", ENABLED | STANDALONE | LOCAL_KEK_SET, marker, "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE",
         ABSENT},
        {"the marker with its last character changed", ENABLED | STANDALONE | LOCAL_KEK_SET | RECOVERY_SET, marker.substr(0, 254) + "X",
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE", ABSENT},
    };
    for (const auto& c : cases) {
        EncryptionRun run;
        run.status = c.status;
        // Page 3 carries the recovery question, which each case also expects to see published as
        // read.
        run.pages[3] = question(c.question);
        run.run();
        EXPECT_EQ(c.mode, run[MODE]) << c.what;
        EXPECT_EQ(c.error, run[SETUP_ERROR]) << c.what;
        EXPECT_EQ(c.question, run["ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION"]) << c.what;
    }
}

// The setup error reads the boot password this run reads, not the one an earlier run left.
TEST(ControllerEncryptionTest, SetupErrorFollowsThisRunsBootPassword)
{
    // The status that gives one-button mode when page 3 holds the marker.
    const std::uint32_t oneButton = ENABLED | STANDALONE | LOCAL_KEK_SET | RECOVERY_SET;
    EncryptionRun setNow;
    setNow.status = oneButton;
    setNow.pages[3] = question(OneButtonSetupQuestion);
    // Page 6 with only its lowest bit set is this run's boot password, and with it the one-button
    // setup is reported as an error.
    setNow.pages[6] = page({{0, 0x0001, 2}});
    setNow.run();
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE", setNow[SETUP_ERROR]);

    EncryptionRun clearedSince;
    clearedSince.status = oneButton;
    clearedSince.pages[3] = question(OneButtonSetupQuestion);
    // A boot password left from an earlier run. Page 6 is all zeros this time, so the run
    // publishes FALSE and raises no setup error.
    clearedSince.before["ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET"] = "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE";
    clearedSince.run();
    EXPECT_EQ(ABSENT, clearedSince[SETUP_ERROR]);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_FALSE", clearedSince["ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET"]);
}

// Decodes all the pages from one set of replies, checks the attribute published for each field,
// and checks the order in which the pages were read.
TEST(ControllerEncryptionTest, StatusPagesDecode)
{
    EncryptionRun run;
    run.status = ENABLED | RECOVERY_SET | (3u << 20) | (1u << 24);
    run.pages[1] = page({{0, 0x7, 4}, {8, 3, 2}, {14, 30, 2}, {16, 0x2, 4}});
    run.pages[6] = page({{0, 0xA003, 2}});
    run.pages[9] = page({{0, 2, 4}, {4, 5, 4}, {8, 60, 4}, {12, 4, 4}, {16, 0, 4}});
    run.pages[10] = page({{0, 3, 1}, {1, 1, 1}});
    run.pages[8] = page({{0, 1, 4}, {4, 0x18, 4}});
    run.pages[7] = page({{0, 3, 1}, {1, 14, 1}, {2, 5, 1}});
    run.run();
    // With page 3 left all zeros, the recovery question is expected to be absent.
    const std::map<std::string, std::string> expected = {
        {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS"},
        {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_CACHE_MODULE_CHANGED"},
        {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED"},
        {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE"},
        {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "3"},
        {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL", "30"},
        {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
        {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_FALSE"},
        {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS", "10"},
        {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", "5"},
        {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO", "60"},
        {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "4"},
        {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID"},
        {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS",
         "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_OK"},
        {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD",
         "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD_TRUE"},
        {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH", "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE"},
        {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT",
         "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT_FALSE"},
        {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED"},
        {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_UNKNOWN"},
        {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR"},
        {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", ABSENT},
    };
    for (const auto& row : expected)
        EXPECT_EQ(row.second, run[row.first]) << row.first;
    // Pages are read in the order 3, 1, 6, 9, 10, 8, 7, and page 3 is read once more at the end.
    EXPECT_EQ((std::vector<std::string>{"3", "1", "6", "9", "A", "8", "7", "3"}), run.sent);
}

// Codes outside what the decoder maps come out as ABSENT or as an UNKNOWN value, zeroed fields
// fall back to their defaults, and the standalone bit suppresses several local-cache and IKEK
// attributes.
TEST(ControllerEncryptionTest, CodesOutsideTheirTablesAndEmptyAnswers)
{
    // Each case lists only the attributes it checks; pages it leaves out are answered with zeros.
    const struct {
        const char* what;
        std::uint32_t status;
        std::uint32_t extra;
        std::map<std::uint32_t, std::vector<std::uint8_t>> pages;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"mode 3, reason 5", 5u << 20, 3, {},
         {{"ATTR_NAME_ENCRYPTION_MODE", ABSENT}, {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_UNKNOWN"}}},
        {"status 0", 0, 0, {},
         {{"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_BYPASS"},
          {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_NOT_ME"},
          {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_TRUE"},
          {MODE, "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE"}, {SETUP_ERROR, ABSENT}}},
        {"no roles, retrieval requested, boot status incomplete", ENABLED, 1,
         {{9, page({{0, 0, 4}, {4, 5, 4}})}, {10, page({{0, 2, 1}, {1, 1, 1}})}, {8, page({{0, 0, 4}, {4, 0x1F, 4}})}},
         {{"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_ALTERNATING_BYPASS"},
          {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", ABSENT},
          {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_REQUESTED"},
          {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS", ABSENT},
          {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD", ABSENT}}},
        {"connection code 6", ENABLED, 2, {{10, page({{0, 3, 1}, {1, 6, 1}})}, {7, page({{0, 14, 1}})}},
         {{"ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS", ABSENT},
          {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_UNKNOWN"}}},
        {"retrieval code 4", ENABLED, 2, {{10, page({{0, 4, 1}})}},
         {{"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", ABSENT}}},
        {"standalone", ENABLED | STANDALONE, 2, {{1, page({{0, 1, 4}, {16, 2, 4}})}},
         {{"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", ABSENT},
          {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", ABSENT},
          {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", ABSENT}}},
    };
    for (const auto& c : cases) {
        EncryptionRun run;
        run.status = c.status;
        run.extra = c.extra;
        // A case's pages replace the whole map, so the run starts from nothing but the case's own
        // replies.
        run.pages = c.pages;
        run.run();
        for (const auto& row : c.expected)
            EXPECT_EQ(row.second, run[row.first]) << c.what << ": " << row.first;
    }
}

// Once a page fails, no later page is sent or read, and what the later steps own is cleared.
TEST(ControllerEncryptionTest, AFailedPageStopsTheLaterReads)
{
    EncryptionRun run;
    run.status = ENABLED;
    // Page 1 gets no answer. Under this status word it is the only command sent, so page 3 is not
    // read ahead of it as it is in StatusPagesDecode.
    run.failing = {1};
    // Values as an earlier run might leave them; each must be removed rather than left stale once
    // page 1 fails.
    run.before = {{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
                  {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", "old"},
                  {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", "old"}};
    run.run();
    EXPECT_EQ((std::vector<std::string>{"1"}), run.sent);
    // The last two names were never set beforehand and must not appear after the failure either.
    for (const char* name : {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION",
                             "ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK",
                             "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED"})
        EXPECT_EQ(ABSENT, run[name]) << name;
}

// Without the licence only the capabilities and the cleared mode remain; nothing is sent.
TEST(ControllerEncryptionTest, WithoutTheLicenceTheSectionEndsEarly)
{
    EncryptionRun run;
    // 0x05 differs from the default 0x03 by clearing bit 1 and setting bit 2. The run then reports
    // the licence as not installed and keymanager mode conversion as supported.
    run.capabilities = 0x05;
    run.status = ENABLED;
    // A mode left from an earlier run, which the shortened section removes.
    run.before = {{"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_BYPASS"}};
    run.run();
    EXPECT_TRUE(run.sent.empty());
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LICENSE_INSTALLED_FALSE", run["ATTR_NAME_ENCRYPTION_LICENSE_INSTALLED"]);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED_TRUE",
              run["ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED"]);
    EXPECT_EQ(ABSENT, run["ATTR_NAME_ENCRYPTION_MODE"]);
    EXPECT_EQ(ABSENT, run["ATTR_NAME_ENCRYPTION_ENABLED"]);
}
