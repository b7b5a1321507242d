/*
 * Exercises the file, in-memory buffer and standard-input streams through the shared InputStream
 * calls isOpen, isEnd, readChar, readLine, readAll and readInto. The tests pin down how each
 * source splits lines: the file stream drops every carriage return, while the buffer keeps a CR
 * that comes before the line feed. They also fix the behaviour at the end of input. There,
 * readLine and readAll leave the target untouched and readChar empties it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/TempDirectory.h"
#include "common/InputStreamFromBuffer.h"
#include "common/InputStreamFromConsole.h"
#include "common/InputStreamFromFile.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> Lines(Common::InputStream& in)
{
    std::vector<std::string> lines;
    std::string line;
    // The guard caps the loop at 100 lines, so a stream whose isEnd never turns true fails the
    // test instead of hanging.
    for (int guard = 0; !in.isEnd() && guard < 100; ++guard) {
        in.readLine(line);
        lines.push_back(line);
    }
    return lines;
}

// Standard input comes from a file for the lifetime of the object.
class StdinFromFile {
public:
    // dup(0) keeps a copy of the real standard input so the destructor can restore descriptor 0
    // after freopen has replaced it.
    explicit StdinFromFile(const std::string& path) : m_saved(dup(0))
    {
        std::freopen(path.c_str(), "rb", stdin);
    }
    ~StdinFromFile()
    {
        dup2(m_saved, 0);
        close(m_saved);
        // clearerr resets the end-of-file and error flags left on stdin by reading to the end, so
        // later reads of stdin do not start out finished.
        std::clearerr(stdin);
    }

private:
    int m_saved;
};

TEST(InputStreamFromFile, LinesDropCarriageReturns)
{
    TempDirectory dir;
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    // For the file stream a trailing newline yields a final empty line and an empty file yields
    // one empty line. A lone CR is removed even in mid-line: "a\rb" reads as "ab".
    const Case cases[] = {
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\n", {"ab", ""}},
        {"a\rb\n\ncd\r", {"ab", "", "cd"}},
        {"", {""}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3), ""}},
    };
    for (const Case& c : cases) {
        const std::string path = dir.path("lines.txt");
        WriteFile(path, c.content);
        Common::InputStreamFromFile in(path.c_str());
        ASSERT_TRUE(in.isOpen());
        EXPECT_EQ(c.lines, Lines(in));
        // Once the last line has been read, readLine leaves its target as it was.
        std::string kept = "kept";
        in.readLine(kept);
        EXPECT_EQ("kept", kept);
    }
}

TEST(InputStreamFromFile, CharsAndRestOfFile)
{
    TempDirectory dir;
    const std::string path = dir.path("data.bin");
    const std::string content("ab\0cd\r\n", 7);
    WriteFile(path, content);

    Common::InputStreamFromFile in(path.c_str());
    std::string text;
    in.readChar(text);
    EXPECT_EQ("a", text);
    in.setReadFunction(&Common::InputStream::readBuffer).readInto(text);
    EXPECT_EQ(content.substr(1), text);
    // readBuffer took the rest of the file without a failed read, so isEnd is only set by the next
    // readChar that finds nothing.
    EXPECT_FALSE(in.isEnd()); // nothing has failed to read yet
    in.readChar(text);
    EXPECT_EQ("", text);
    EXPECT_TRUE(in.isEnd());
    text = "kept";
    in.readAll(text);
    EXPECT_EQ("kept", text);

    Common::InputStreamFromFile again(path.c_str());
    again.setReadFunction(&Common::InputStream::readLine).readInto(text);
    EXPECT_EQ(std::string("ab\0cd", 5), text);
    Common::InputStream::readChar(again, text);
    EXPECT_EQ("", text);
    EXPECT_TRUE(again.isEnd());
}

TEST(InputStreamFromFile, MissingFileIsClosedAndAtItsEnd)
{
    TempDirectory dir;
    Common::InputStreamFromFile in(dir.path("missing").c_str());
    EXPECT_FALSE(in.isOpen());
    EXPECT_TRUE(in.isEnd());
    std::string text = "kept";
    in.readAll(text);
    in.readLine(text);
    EXPECT_EQ("kept", text);
    in.readChar(text);
    EXPECT_EQ("", text);
}

TEST(InputStreamFromBuffer, LinesKeepCarriageReturnsBeforeTheLineFeed)
{
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    // A CR right after the line feed is skipped once: "ab\n\r\rcd" gives "ab" then "\rcd". A
    // trailing newline adds no empty line, and empty content gives no lines at all.
    const Case cases[] = {
        {"ab\r\ncd", {"ab\r", "cd"}},
        {"ab\n\rcd", {"ab", "cd"}},
        {"ab\n\r\rcd", {"ab", "\rcd"}},
        {"ab\n", {"ab"}},
        {"\n\n", {"", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Common::InputStreamFromBuffer in(c.content);
        EXPECT_TRUE(in.isOpen());
        EXPECT_EQ(c.lines, Lines(in)) << c.content;
    }
}

TEST(InputStreamFromBuffer, CharsAndAll)
{
    Common::InputStreamFromBuffer in("xy");
    std::string text;
    in.readChar(text);
    EXPECT_EQ("x", text);
    in.readChar(text);
    EXPECT_EQ("y", text);
    in.readChar(text);
    EXPECT_EQ("", text);
    EXPECT_TRUE(in.isEnd());

    const std::string bytes("a\0b\nc", 5);
    Common::InputStreamFromBuffer whole(bytes);
    // With no read function chosen, readInto returns the whole buffer, NULs included, and a second
    // call leaves the target alone.
    whole.readInto(text);
    EXPECT_EQ(bytes, text);
    EXPECT_TRUE(whole.isEnd());
    text = "kept";
    whole.readInto(text);
    EXPECT_EQ("kept", text);
}

TEST(InputStreamFromConsole, ReadsStandardInput)
{
    TempDirectory dir;
    const std::string path = dir.path("stdin.txt");
    WriteFile(path, "first\r\nsecond\n");
    StdinFromFile redirect(path);

    Common::InputStreamFromConsole in;
    EXPECT_TRUE(in.isOpen());
    std::string text;
    in.readChar(text);
    EXPECT_EQ("f", text);
    in.readLine(text);
    EXPECT_EQ("irst", text);
    in.readAll(text);
    EXPECT_EQ("second\n", text);
    in.readChar(text);
    EXPECT_EQ("", text);
    EXPECT_TRUE(in.isEnd());
}

TEST(InputStreamFromConsole, PipeCannotBeReadWhole)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    ASSERT_EQ(4, write(fds[1], "pipe", 4));
    close(fds[1]);
    const int saved = dup(0);
    dup2(fds[0], 0);
    close(fds[0]);
    std::clearerr(stdin);

    Common::InputStreamFromConsole in;
    std::string text = "old";
    // On a pipe, readAll clears the text and consumes nothing; the four bytes are still there for
    // readLine.
    in.readAll(text);
    EXPECT_EQ("", text);
    in.readLine(text);
    EXPECT_EQ("pipe", text);
    EXPECT_TRUE(in.isEnd());

    // Standard input is put back by hand here, since this test does not use StdinFromFile.
    dup2(saved, 0);
    close(saved);
    std::clearerr(stdin);
}

} // namespace
