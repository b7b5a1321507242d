#include "common/OutputStreamFilters.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingStream.h"

namespace {

const std::string Sentence = "by clicking on the \"Save Report\" button below";
const std::string Replacement = "in KRUReport.xml";

std::string ReplaceAll(std::string text)
{
    for (std::string::size_type at = text.find(Sentence); at != std::string::npos; at = text.find(Sentence, at))
        text.replace(at, Sentence.size(), Replacement);
    return text;
}

std::string Replaced(const std::string& text, unsigned piece)
{
    RecordingStream out;
    Common::OutputStreamReplacingText replacing(out, Sentence, Replacement);
    for (std::string::size_type at = 0; at < text.size(); at += piece) {
        const std::string part = text.substr(at, piece);
        const unsigned length = static_cast<unsigned>(part.size());
        replacing.write(part.data(), length);
    }
    replacing.finish();
    return out.text();
}

} // namespace

// Occurrences anywhere, also split across writes and across the filter's own batches, are
// replaced as a replacement over the whole text would; near misses are passed on untouched.
TEST(OutputStreamFiltersTest, ReplacingTextMatchesAReplacementOverTheWholeText)
{
    const std::string partial = Sentence.substr(0, Sentence.size() - 1);
    const std::string filler(65536 - 20, 'x');
    const std::vector<std::string> texts = {
        "",
        Sentence,
        "A report is available " + Sentence + ".",
        Sentence + Sentence + " and " + partial,
        partial + Sentence + partial,
        filler + Sentence + filler + Sentence,
        filler + std::string(19, 'y') + Sentence + filler,
        std::string(200000, 'b') + Sentence,
    };
    for (const std::string& text : texts) {
        for (unsigned piece : {1u, 13u, 4096u, 70000u, 1u << 20}) {
            EXPECT_TRUE(Replaced(text, piece) == ReplaceAll(text))
                << "text of " << text.size() << " bytes, pieces of " << piece;
        }
    }
    EXPECT_EQ(ReplaceAll(filler + Sentence), Replaced(filler + Sentence, 7));
    EXPECT_NE(std::string::npos, ReplaceAll(filler + Sentence).find(Replacement));
}

// Whether the bytes come in one write, byte by byte or in pieces larger than what the
// filter gathers, only the NULs are gone.
TEST(OutputStreamFiltersTest, DroppingNulPassesEverythingElse)
{
    std::string longText(150000, 'a');
    longText[0] = longText[65535] = longText[65536] = longText[149999] = '\0';
    std::string longKept(150000 - 4, 'a');
    const std::vector<std::pair<std::string, std::string>> rows = {
        {std::string("\0abc\0\0de\0", 9), "abcde"},
        {std::string("\0\0\0", 3), ""},
        {"no nul", "no nul"},
        {std::string("\xff\0\x01", 3), "\xff\x01"},
        {longText, longKept},
    };
    for (const auto& row : rows) {
        for (size_t piece : {size_t(1), size_t(4000), size_t(70000), row.first.size()}) {
            RecordingStream out;
            Common::OutputStreamDroppingNul withoutNul(out);
            for (size_t at = 0; at < row.first.size(); at += piece) {
                const std::string part = row.first.substr(at, piece);
                const unsigned length = static_cast<unsigned>(part.size());
                withoutNul.write(part.data(), length);
            }
            withoutNul.finish();
            EXPECT_TRUE(row.second == out.text()) << row.first.size() << " bytes in pieces of " << piece;
        }
    }
}

// Pieces put into the room the filter lends and pieces written through the call reach the
// target in the order they came, NULs dropped either way, also where a piece fills the room
// to the last byte, overflows it or is larger than all of it.
TEST(OutputStreamFiltersTest, DroppingNulKeepsPutAndWrittenPiecesInOrder)
{
    enum Way { Put, Written, Repeated };
    struct Piece {
        Way way;
        std::string bytes;
    };
    const std::string almostRoom(65535 - 3, 'r');
    const std::vector<std::vector<Piece>> rows = {
        {{Put, "ab"}, {Written, "cd"}, {Put, std::string("e\0f", 3)}, {Repeated, "   "}, {Put, "g"}},
        {{Put, "abc"}, {Put, almostRoom}, {Put, "x"}, {Written, "y"}, {Put, "z"}},
        {{Put, "abc"}, {Put, almostRoom}, {Repeated, std::string(70, '-')}, {Put, "z"}},
        {{Written, "w"}, {Put, std::string(65536, 'p')}, {Put, "q"}, {Repeated, std::string(200000, ' ')}},
        {{Put, std::string(100, '\0')}, {Written, std::string(66000, 'w')}, {Put, ""}, {Written, ""}},
    };
    for (size_t row = 0; row < rows.size(); ++row) {
        RecordingStream out;
        std::string expected;
        {
            Common::OutputStreamDroppingNul withoutNul(out);
            for (const Piece& piece : rows[row]) {
                if (piece.way == Put)
                    withoutNul.put(piece.bytes.data(), piece.bytes.size());
                else if (piece.way == Written)
                    withoutNul.write(piece.bytes.data(), static_cast<unsigned>(piece.bytes.size()));
                else
                    withoutNul.putRepeated(piece.bytes.empty() ? ' ' : piece.bytes[0], piece.bytes.size());
                for (const char c : piece.bytes) {
                    if (c != '\0')
                        expected += c;
                }
            }
        }
        EXPECT_TRUE(expected == out.text()) << "row " << row;
    }
}

// A stream that lends no room takes every put piece through its write as it is, even an
// empty one (a log stream reads the text, not the length); a repeated run comes whole.
TEST(OutputStreamFiltersTest, PutWithoutRoomIsAWrite)
{
    RecordingStream out;
    out.put("abc", 3);
    out.put("", 0);
    out.putRepeated('-', 100);
    ASSERT_LE(3u, out.m_writes.size());
    EXPECT_EQ("abc", out.m_writes[0]);
    EXPECT_EQ("", out.m_writes[1]);
    EXPECT_EQ("abc" + std::string(100, '-'), out.text());
}
