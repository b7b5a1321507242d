/*
 * Checks the type proxies that turn raw member bytes into text and back, the factory that hands
 * them out by type name, and the hex helpers they build on. Numbers are read and written
 * little-endian and shown with a width set by their type, and arrays are shown as space-separated
 * elements.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandardTypeProxies.h"
#include "structures/HexFormat.h"

namespace {

// The "stale" start value shows whether toString clears its output when it has nothing to write.
std::string render(const std::string& typeName, const std::vector<unsigned char>& bytes)
{
    registerStandardTypeProxies();
    const Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().getTypeProxy(typeName);
    EXPECT_TRUE(proxy) << typeName;
    const unsigned size = static_cast<unsigned>(bytes.size());
    std::string text = "stale";
    if (proxy)
        proxy->toString(bytes.data(), &size, text);
    return text;
}

TEST(TypeProxy, RendersRegisteredTypes)
{
    struct Row {
        const char* type;
        std::vector<unsigned char> bytes;
        std::string text;
    };
    // Values read little-endian, so 78 56 34 12 gives 0x12345678. A WORD array drops a trailing
    // odd byte: 5 bytes give two words and 1 byte gives none. char [] keeps embedded NULs, and
    // RESERVED types always render empty.
    const Row rows[] = {
        {"BYTE []", {0x12, 0xAB}, "0x12 0xAB"},
        {"DWORD", {0x78, 0x56, 0x34, 0x12}, "0x12345678"},
        {"QWORD", {1, 2, 3, 4, 5, 6, 7, 8}, "0x0807060504030201"},
        {"WORD []", {1, 0, 0xFF, 0xFF, 9}, "0x0001 0xFFFF"},
        {"WORD []", {1}, ""},
        {"DWORD []", {}, ""},
        {"char []", {0x41, 0x00, 0x42}, std::string("A\0B", 3)},
        {"RESERVED []", {1, 2, 3}, ""},
        {"RESERVED", {7}, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(render(row.type, row.bytes), row.text) << row.type;
}

TEST(TypeProxy, FactoryKeepsTheFirstProxyOfAName)
{
    registerStandardTypeProxies();
    TypeProxyFactory factory;
    const Common::shared_ptr<TypeProxy> first = factory.getTypeProxy("BYTE");
    // A second proxy under an existing name is ignored. Lookups are case-sensitive, and structure
    // names have no type proxy.
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new StringTypeProxy("BYTE")));
    EXPECT_EQ(factory.getTypeProxy("BYTE"), first);
    EXPECT_FALSE(factory.getTypeProxy("byte"));
    EXPECT_FALSE(factory.getTypeProxy("KEY_RECORD"));
}

TEST(TypeProxy, NumberTextParsesBack)
{
    const NumberArrayTypeProxy<unsigned short, true> words("WORD []");
    unsigned char bytes[6] = {};
    const unsigned size = sizeof bytes;
    // Text with fewer values than the buffer holds leaves the rest zero, as the third word shows.
    words.fromString(bytes, &size, "0x1234 0xFFFF");
    const unsigned char expected[6] = {0x34, 0x12, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 6),
              std::vector<unsigned char>(expected, expected + 6));

    std::string text;
    words.toString(bytes, &size, text);
    EXPECT_EQ(text, "0x1234 0xFFFF 0x0000");
    // Unparsable text writes 0 and decimal 7 is accepted. 0x12345 keeps only its low 16 bits,
    // 0x2345, which are stored as 45 23.
    words.fromString(bytes, &size, "0xZZ 7 0x12345");
    EXPECT_EQ(formatHexArray(bytes, &size), "0x00 0x00 0x07 0x00 0x45 0x23");
}

TEST(TypeProxy, TextAndReservedWriting)
{
    char field[4] = {'x', 'x', 'x', 'x'};
    const unsigned size = sizeof field;
    // Short text is padded with zeros to the field, and long text is cut at the field with no
    // terminator. A reserved proxy zeroes the field whatever the text.
    StringTypeProxy("char []").fromString(field, &size, "AB");
    EXPECT_EQ(std::string(field, 4), std::string("AB\0\0", 4));
    StringTypeProxy("char []").fromString(field, &size, "ABCDEF");
    EXPECT_EQ(std::string(field, 4), "ABCD");
    NullTypeProxy("RESERVED []").fromString(field, &size, "ignored");
    EXPECT_EQ(std::string(field, 4), std::string(4, '\0'));
}

TEST(HexFormat, SingleValuesAndArrays)
{
    EXPECT_EQ(formatHex(static_cast<unsigned short>(0x00A5)), "0x00A5");
    // The digit count follows the argument type, so -2 as an int shows all 8 hex digits of its
    // two's complement.
    EXPECT_EQ(formatHex(-2), "0xFFFFFFFE");
    EXPECT_EQ(formatHex(static_cast<unsigned char>(0x0F)), "0x0F");
    // Keeps only the low byte: 0x1234 gives 0x34.
    EXPECT_EQ(toUnsignedByte(0x1234), 0x34);

    const unsigned char bytes[] = {0x00, 0x41, 0xFF};
    unsigned size = 3;
    // size counts bytes, not elements. 4 bytes make two words, 3 bytes make one word with the odd
    // byte dropped, and 0 bytes give empty text.
    EXPECT_EQ(formatHexArray(bytes, &size), "0x00 0x41 0xFF");
    const unsigned short words[] = {0x0001, 0xFFFF};
    size = 4;
    EXPECT_EQ(formatHexArray(words, &size), "0x0001 0xFFFF");
    size = 3;
    EXPECT_EQ(formatHexArray(words, &size), "0x0001");
    size = 0;
    EXPECT_EQ(formatHexArray(words, &size), "");
    EXPECT_EQ(formatHexArray(bytes, &size), "");
    const int minusOne = -1;
    size = 4;
    EXPECT_EQ(formatHexArray(&minusOne, &size), "0xFFFFFFFF");
}

} // namespace
