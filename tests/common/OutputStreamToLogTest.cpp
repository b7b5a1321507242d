/*
 * Checks OutputStreamToLog against a sink attached to LOG_GENERAL. Each write becomes one entry
 * whose text after the "] " stamp is the bytes up to the length or the first NUL. A null pointer
 * adds no entry, and a LOG_FLASH sink receives nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingStream.h"
#include "common/OutputStreamToLog.h"

namespace {

TEST(OutputStreamToLog, EachWriteIsOneGeneralEntryOfPlainText)
{
    AttachedSink general(LOG_GENERAL);
    Common::OutputStreamToLog log;
    // "%s" comes out literally, so the text is not used as a format.
    log.write("100% %s done", 12);
    log.write("cut\0here", 8);
    log.write("whole", 2);
    log.write(nullptr, 4);

    const std::vector<std::string> lines = general->lines();
    ASSERT_EQ(3u, lines.size());
    const std::string::size_type stamp = lines[0].find("] ");
    ASSERT_NE(std::string::npos, stamp);
    EXPECT_EQ("100% %s done", lines[0].substr(stamp + 2));
    EXPECT_EQ("cut", lines[1].substr(stamp + 2));
    EXPECT_EQ("whole", lines[2].substr(stamp + 2));
}

TEST(OutputStreamToLog, OtherCategoriesDoNotSeeIt)
{
    AttachedSink flash(LOG_FLASH);
    Common::OutputStreamToLog log;
    log.write("general", 7);
    EXPECT_TRUE(flash->m_writes.empty());
}

} // namespace
