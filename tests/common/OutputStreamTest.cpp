/*
 * Checks the file and console output streams. OutputStreamToFile opens a path to replace or
 * append, and each write shows in the file at once. After close or a failed open, m_file is null
 * and later writes are dropped. Without a path it uses application.exe.log in the working
 * directory. OutputStreamToConsole prints exactly the given number of bytes to standard output.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/TempDirectory.h"
#include "common/OutputStreamToConsole.h"
#include "common/OutputStreamToFile.h"

namespace {

std::string FileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Passes the string's full length, so embedded NULs are written too.
void Write(Common::OutputStream& out, const std::string& bytes)
{
    out.write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

TEST(OutputStreamToFile, WritesReplacesAndAppends)
{
    TempDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.path("out.bin");
    {
        Common::OutputStreamToFile out(path.c_str(), false);
        ASSERT_NE(nullptr, out.m_file);
        Write(out, std::string("a\0b", 3));
        // Flushed at once, before the stream closes.
        EXPECT_EQ(std::string("a\0b", 3), FileContent(path));
    }
    {
        // Two appending streams on one file show up in call order, "1" then "2" then "3", after
        // the earlier "a\0b".
        Common::OutputStreamToFile first(path.c_str(), true);
        Common::OutputStreamToFile second(path.c_str(), true);
        Write(first, "1");
        Write(second, "2");
        Write(first, "3");
    }
    EXPECT_EQ(std::string("a\0b123", 6), FileContent(path));
    {
        Common::OutputStreamToFile out(path.c_str(), false);
        Write(out, "new");
    }
    EXPECT_EQ("new", FileContent(path));
}

TEST(OutputStreamToFile, CloseAndFailedOpenWriteNothing)
{
    TempDirectory dir;
    const std::string path = dir.path("closed.txt");
    Common::OutputStreamToFile out(path.c_str(), false);
    Write(out, "kept");
    out.close();
    EXPECT_EQ(nullptr, out.m_file);
    // A second close and a write after close both leave the file as it was.
    out.close();
    Write(out, "dropped");
    EXPECT_EQ("kept", FileContent(path));

    Common::OutputStreamToFile missing(dir.path("no/such/dir.txt").c_str(), false);
    EXPECT_EQ(nullptr, missing.m_file);
    Write(missing, "nothing");

    Common::OutputStreamToFile noPath(nullptr, false);
    EXPECT_EQ(nullptr, noPath.m_file);
}

TEST(OutputStreamToFile, DefaultLogFileInTheWorkingDirectory)
{
    TempDirectory dir;
    char previous[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    // The default log name is relative, so the test moves into the temporary directory and moves
    // back before checking the file.
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    {
        Common::OutputStreamToFile log(false);
        Write(log, "one ");
    }
    {
        Common::OutputStreamToFile log(true);
        Write(log, "two");
    }
    ASSERT_EQ(0, chdir(previous));
    EXPECT_EQ("one two", FileContent(dir.path("application.exe.log")));
}

// Exactly the given length: a NUL inside is printed, and bytes past the length are not.
TEST(OutputStreamToConsole, PrintsExactlyTheGivenLength)
{
    Common::OutputStreamToConsole console;
    testing::internal::CaptureStdout();
    Write(console, "100% %s done\n");
    console.write("abc\0def", 7);
    console.write("whole", 2);
    console.write("-", 0);
    // A null pointer prints nothing even with a nonzero length, and "%s" above came out as text,
    // not as a format.
    console.write(nullptr, 3);
    EXPECT_EQ(std::string("100% %s done\nabc\0defwh", 22), testing::internal::GetCapturedStdout());
}

} // namespace
