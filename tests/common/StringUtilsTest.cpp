/*
 * Table-driven checks of the string helpers: trimming from either or both ends, reading a
 * fixed-width field up to its first NUL, the character classes behind trimming, and case mapping
 * that changes ASCII letters only.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/StringUtils.h"

namespace {

// Builds the string from an explicit length so that embedded and trailing NUL bytes survive, which
// a constructor taking only a char pointer would cut off at the first NUL.
std::string Bytes(const char* data, std::size_t length)
{
    return std::string(data, length);
}

TEST(StringUtils, TrimRemovesBlanksAndNulsAtBothEndsOnly)
{
    struct Case {
        std::string input;
        std::string trim, left, right;
    };
    const Case cases[] = {
        {Bytes("\0\0AB X \0", 8), "AB X", Bytes("AB X \0", 6), Bytes("\0\0AB X", 6)},
        {"   ", "", "", ""},
        {Bytes("\0\0", 2), "", "", ""},
        {"", "", "", ""},
        {Bytes("1.2\0", 4), "1.2", Bytes("1.2\0", 4), "1.2"},
        {" \t\r\n\v\fx y\n", "x y", "x y\n", " \t\r\n\v\fx y"},
        {Bytes("a\0 b", 4), Bytes("a\0 b", 4), Bytes("a\0 b", 4), Bytes("a\0 b", 4)},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
    };
    // Only the ends are stripped: a, NUL, space, b stays whole because each end is a letter, and
    // byte 0xA0 is never trimmed anywhere.
    for (const Case& c : cases) {
        EXPECT_EQ(c.trim, Trim(c.input));
        EXPECT_EQ(c.left, TrimLeft(c.input));
        EXPECT_EQ(c.right, TrimRight(c.input));
    }
}

// The field's width bounds the text even without a NUL: nothing past it is read.
TEST(StringUtils, FieldTextStopsAtTheFirstNulOrTheWidth)
{
    struct Case {
        std::string field;
        std::size_t width;
        std::string text;
    };
    const Case cases[] = {
        {"AB", 2, "AB"},
        {Bytes("A\0B", 3), 3, "A"},
        {Bytes("\0AB", 3), 3, ""},
        {" AB ", 4, " AB "},
        {"ABCDEFGH", 4, "ABCD"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, FieldText(c.field.data(), c.width)) << c.field;
}

TEST(StringUtils, CharacterClasses)
{
    EXPECT_TRUE(IsTrimmable(0));
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'})
        EXPECT_TRUE(IsTrimmable(c)) << c;
    EXPECT_FALSE(IsTrimmable(0xA0));
    EXPECT_FALSE(IsTrimmable('x'));
    // The same byte passed as a negative signed value must also stay untrimmable.
    EXPECT_FALSE(IsTrimmable(-96)); // a signed char of 0xA0

    for (char c : {' ', '\t', '\r', '\n'})
        EXPECT_TRUE(IsBlankOrNewline(c)) << int(c);
    // Vertical tab and form feed count as trimmable but not as blank-or-newline.
    for (char c : {'\v', '\f', '\0', 'a'})
        EXPECT_FALSE(IsBlankOrNewline(c)) << int(c);
}

TEST(StringUtils, CaseMappingTouchesAsciiLettersOnly)
{
    const std::string mixed = Bytes("aZ09\xC4\xE4-\0q", 9);
    EXPECT_EQ(Bytes("AZ09\xC4\xE4-\0Q", 9), ToUpper(mixed));
    EXPECT_EQ(Bytes("az09\xC4\xE4-\0q", 9), ToLower(mixed));
    EXPECT_EQ("", ToUpper(""));
    // The bytes just outside each range of letters stay as they are.
    EXPECT_EQ("@az[`{", ToLower("@AZ[`{"));
    EXPECT_EQ("@AZ[`{", ToUpper("@az[`{"));
}

} // namespace
