/*
 * Tests NoCaseString, whose equality, ordering and searches ignore letter case. Equality also
 * needs equal length and counts embedded NULs, while compare and operator< look only as far as the
 * shorter text. The remaining tests cover construction from characters, pointers and ranges,
 * appending, replace, substr, find, rfind and concatenation with std::string and C strings on
 * either side.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/NoCaseString.h"

namespace {

// Builds through assignment, so each test also exercises operator= from a C string.
NoCaseString Text(const char* text)
{
    NoCaseString s;
    s = text;
    return s;
}

TEST(NoCaseString, EqualityIgnoresCaseButNotLength)
{
    const NoCaseString disk = Text("Disk");
    EXPECT_TRUE(disk == "DISK");
    EXPECT_TRUE(disk == std::string("dIsK"));
    EXPECT_TRUE(disk == Text("disk"));
    EXPECT_FALSE(disk == "Disks");
    EXPECT_TRUE(disk != "Disks");
    EXPECT_TRUE(disk != std::string("Dis"));
    EXPECT_FALSE(disk != Text("DISK"));
    EXPECT_TRUE(NoCaseString() == "");
    // Embedded NULs take part in equality.
    const NoCaseString withNul("a\0B", 3);
    EXPECT_TRUE(withNul == std::string("A\0b", 3));
    EXPECT_FALSE(withNul == std::string("A\0c", 3));
    EXPECT_FALSE(withNul == "a");
}

TEST(NoCaseString, CompareStopsAtTheShorterText)
{
    // compare stops at the shorter length, so "abc" and "ABCD" compare equal even though ==
    // rejects them.
    EXPECT_EQ(0, Text("abc").compare("ABCD"));
    EXPECT_EQ(0, Text("ABCD").compare("abc"));
    EXPECT_LT(Text("abc").compare("ABD"), 0);
    EXPECT_GT(Text("abd").compare("ABC"), 0);
    EXPECT_EQ(0, Text("abc").compare(nullptr));
    EXPECT_LT(Text("a\xE9").compare("A\xF0"), 0); // bytes compare unsigned

    EXPECT_TRUE(Text("abc") < "ABD");
    EXPECT_TRUE(Text("abc") < std::string("ABD"));
    EXPECT_TRUE(Text("abc") < Text("ABD"));
    // Because the extra "D" is never looked at, "abc" is not less than "ABCD" either.
    EXPECT_FALSE(Text("abc") < Text("ABCD"));
    EXPECT_FALSE(Text("ABD") < "abc");
}

TEST(NoCaseString, FindAndRfindIgnoreCase)
{
    const NoCaseString::size_type npos = NoCaseString::npos;
    EXPECT_EQ(1u, Text("abc").find('B', 0));
    EXPECT_EQ(1u, Text("abcabc").find(std::string("BC")));
    EXPECT_EQ(4u, Text("abcabc").find(Text("BC"), 2));
    EXPECT_EQ(npos, Text("abcabc").find(std::string("BC"), 5));
    EXPECT_EQ(npos, Text("ab").find(std::string("abc")));
    // An empty pattern is found at any position up to and including the size, here 2 and 3 for
    // "abc", but not at 4.
    EXPECT_EQ(2u, Text("abc").find("", 2, 0));
    EXPECT_EQ(3u, Text("abc").find("", 3, 0));
    EXPECT_EQ(npos, Text("abc").find("", 4, 0));
    EXPECT_EQ(npos, Text("abc").find(nullptr, 0, 2));

    EXPECT_EQ(3u, Text("abca").rfind('a'));
    EXPECT_EQ(0u, Text("a").rfind('a'));
    EXPECT_EQ(0u, Text("abca").rfind('A', 2));
    EXPECT_EQ(npos, Text("abc").rfind("abcd"));
    EXPECT_EQ(3u, Text("abcabc").rfind("ABC"));
    EXPECT_EQ(0u, Text("abcabc").rfind(std::string("ABC"), 2));
    EXPECT_EQ(3u, Text("abcabc").rfind(Text("ABC"), 100));
    // The count 3 limits the pattern to "ABC", so "zz" is ignored and the match starts at 1.
    EXPECT_EQ(1u, Text("xabcx").rfind("ABCzz", NoCaseString::npos, 3));
    EXPECT_EQ(0u, NoCaseString().rfind(""));
    EXPECT_EQ(npos, NoCaseString().rfind('a'));
}

TEST(NoCaseString, ConstructionAndTextOperations)
{
    EXPECT_EQ("x", std::string(NoCaseString('x')));
    EXPECT_EQ("ab", std::string(NoCaseString("abc", 2)));
    EXPECT_EQ("bc", std::string(NoCaseString("abcd", 1, 2)));
    EXPECT_THROW(NoCaseString("ab", 3, 1), std::out_of_range);
    // Construction from a std::string stops at the first NUL and keeps only "ab" of "ab\0cd".
    EXPECT_EQ("ab", std::string(NoCaseString(std::string("ab\0cd", 5))));

    NoCaseString s = Text("Hello");
    s += Text(", ");
    s += "World";
    EXPECT_EQ("Hello, World", std::string(s));
    EXPECT_STREQ("Hello, World", s.c_str());
    EXPECT_EQ(12u, s.size());
    s.replace(0, 5, "Bye");
    EXPECT_EQ("Bye, World", std::string(s));
    EXPECT_EQ("World", std::string(s.substr(5)));
    EXPECT_EQ("", std::string(s.substr(10)));
    EXPECT_THROW(s.substr(11), std::out_of_range);

    // Assignment from a std::string also stops at the first NUL, and a null C string assigns an
    // empty text.
    s = std::string("cut\0here", 8);
    EXPECT_EQ(3u, s.size());
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(0u, s.size());
}

TEST(NoCaseString, ConcatenationInEitherOrder)
{
    const NoCaseString a = Text("A");
    EXPECT_EQ("AB", std::string(a + Text("B")));
    EXPECT_EQ("AB", std::string(a + std::string("B")));
    EXPECT_EQ("BA", std::string(std::string("B") + a));
    EXPECT_EQ("AB", std::string(a + "B"));
    EXPECT_EQ("BA", std::string("B" + a));
    // Concatenation with a std::string keeps the NUL, unlike construction or assignment from one,
    // and the copy keeps all three bytes.
    const NoCaseString withNul = a + std::string("\0B", 2);
    EXPECT_EQ(std::string("A\0B", 3), std::string(withNul));
    const NoCaseString copy(withNul);
    EXPECT_EQ(3u, copy.size());
}

} // namespace
