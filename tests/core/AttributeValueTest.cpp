/*
 * Tests of AttributeValue, the holder of a value of any type behind each attribute. Each test
 * builds values from texts, numbers, constants, containers or nothing. It then checks how GetText,
 * HasText, equality, copying, moving and the GetValue, GetAs and GetOwnedAs accessors behave.
 * Several tests compare GetValue pointers to tell whether a copy shares the held object or holds a
 * clone of it.
 */
#include "core/Attribute.h"
#include "core/AttributeValue.h"
#include "core/OperationReturn.h"

#include <gtest/gtest.h>

using Core::AttributeValue;

namespace {

// One text used both as a plain text and through FromConstant, so the two kinds of held value can
// be compared.
const char* const kConstant = "ATTR_VALUE_STATUS_SUCCESS";

} // namespace

TEST(AttributeValue, TextComesFromTheHeldValue)
{
    // A default value reads as the empty text.
    EXPECT_EQ("", AttributeValue().GetText());
    EXPECT_EQ("abc", AttributeValue("abc").GetText());
    EXPECT_EQ("abc", AttributeValue(std::string("abc")).GetText());
    EXPECT_EQ("5", AttributeValue(5u).GetText());
    EXPECT_EQ("-3", AttributeValue(-3).GetText());
    // An unsigned char reads as its number, "65", not as a character.
    EXPECT_EQ("65", AttributeValue(static_cast<unsigned char>(65)).GetText());
    // A double reads with six decimal places, so 1.5 gives "1.500000".
    EXPECT_EQ("1.500000", AttributeValue(1.5).GetText());
    EXPECT_EQ(kConstant, AttributeValue::FromConstant(kConstant).GetText());
    // A null constant and an adopted null both read as empty.
    EXPECT_EQ("", AttributeValue::FromConstant(nullptr).GetText());
    EXPECT_EQ("", AttributeValue::Adopt(nullptr).GetText());
    // The inherited text conversion stays the empty default.
    EXPECT_EQ("", AttributeValue("abc").toString());
}

// The text test answers as a comparison of GetText would, for every kind of held value.
TEST(AttributeValue, TextTestAnswersAsTheText)
{
    // Each row pairs a value with a text. The loop expects HasText to agree with comparing GetText
    // to that text, including prefixes and extensions of the held text.
    const struct {
        AttributeValue value;
        const char* text;
    } rows[] = {
        {AttributeValue(), ""},
        {AttributeValue(), "x"},
        {AttributeValue("abc"), "abc"},
        {AttributeValue("abc"), "ab"},
        {AttributeValue("abc"), "abcd"},
        {AttributeValue(std::string("a\0b", 3)), "a"},
        {AttributeValue::FromConstant(kConstant), kConstant},
        {AttributeValue::FromConstant(kConstant), "ATTR_VALUE_STATUS"},
        {AttributeValue::FromConstant(nullptr), ""},
        {AttributeValue::FromConstant(nullptr), "x"},
        {AttributeValue::Adopt(nullptr), ""},
        {AttributeValue(5u), "5"},
        {AttributeValue(5u), "05"},
        {AttributeValue(1.5), "1.500000"},
    };
    // For the row with three bytes "a\0b", GetText() == "a" is false because all three bytes take
    // part, so HasText("a") must be false as well and must not stop at the null byte.
    for (const auto& row : rows)
        EXPECT_EQ(row.value.GetText() == row.text, row.value.HasText(row.text))
            << row.value.GetText() << " / " << row.text;
    // With std::string arguments the embedded null is kept, so all three bytes must match: "a\0c"
    // differs only in its last byte.
    EXPECT_FALSE(AttributeValue(std::string("a\0b", 3)).HasText(std::string("a\0c", 3)));
    EXPECT_TRUE(AttributeValue(std::string("a\0b", 3)).HasText(std::string("a\0b", 3)));
}

TEST(AttributeValue, EqualOnlyForTheSameHeldTypeAndContent)
{
    // Rows expect equality only when the held type and content agree. 5u is unequal to the text
    // "5" and to an unsigned short 5. A plain text is unequal to a FromConstant of the same
    // characters. Two values holding nothing are unequal even to each other.
    struct Case {
        AttributeValue a;
        AttributeValue b;
        bool equal;
    } cases[] = {
        {AttributeValue("5"), AttributeValue("5"), true},
        {AttributeValue("5"), AttributeValue("5 "), false},
        {AttributeValue(5u), AttributeValue("5"), false},
        {AttributeValue(5u), AttributeValue(static_cast<unsigned short>(5)), false},
        {AttributeValue(5u), AttributeValue(5u), true},
        {AttributeValue(kConstant), AttributeValue::FromConstant(kConstant), false},
        {AttributeValue::FromConstant(kConstant), AttributeValue::FromConstant(kConstant), true},
        {AttributeValue::Adopt(nullptr), AttributeValue::Adopt(nullptr), false},
        {AttributeValue::Adopt(nullptr), AttributeValue(""), false},
    };
    // Each row is checked both ways round, so == must be symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.a == c.b) << c.a.GetText() << " vs " << c.b.GetText();
        EXPECT_EQ(c.equal, c.b == c.a);
    }
}

TEST(AttributeValue, CopiesAreIndependentClones)
{
    AttributeValue original(std::string("first"));
    AttributeValue copy(original);
    // Assigning a new value to the original must not reach the copy taken before.
    original = AttributeValue(7u);
    EXPECT_EQ("first", copy.GetText());
    EXPECT_EQ("7", original.GetText());

    // A value holding nothing copies as one holding nothing, both by construction and by
    // assignment.
    AttributeValue none = AttributeValue::Adopt(nullptr);
    AttributeValue copyOfNone(none);
    EXPECT_FALSE(copyOfNone.HoldsValue());
    copy = none;
    EXPECT_FALSE(copy.HoldsValue());
    // Self-assignment must keep the value as it was.
    copy = copy;
    EXPECT_FALSE(copy.HoldsValue());
}

TEST(AttributeValue, HoldsContainersOfValuesAndResults)
{
    Common::list<AttributeValue> three;
    three.push_back(AttributeValue("a"));
    three.push_back(AttributeValue(1u));
    three.push_back(AttributeValue("a"));
    AttributeValue list(three);
    // A list reads as its elements' texts joined by single spaces.
    EXPECT_EQ("a 1 a", list.GetText());
    ASSERT_NE(nullptr, list.GetAs<Common::list<AttributeValue> >());
    EXPECT_EQ(3u, list.GetAs<Common::list<AttributeValue> >()->size());
    // GetAs gives null when the held type is not the one asked for.
    EXPECT_EQ(nullptr, list.GetAs<std::string>());

    Common::list<Core::OperationReturn> failures;
    failures.push_back(Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE"));
    Common::list<Core::OperationReturn> otherFailures;
    otherFailures.push_back(Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_MISSING"));
    // The test expects lists of one failure each to compare equal even though their status texts
    // differ, while a failure list and a success list compare unequal.
    EXPECT_TRUE(AttributeValue(failures) == AttributeValue(otherFailures));
    Common::list<Core::OperationReturn> successes;
    successes.push_back(Core::OperationReturn());
    EXPECT_FALSE(AttributeValue(failures) == AttributeValue(successes));

    Core::AttributeMap nested;
    nested.insert(Core::Attribute("X", AttributeValue("1")));
    AttributeValue map(nested);
    // A map has no text of its own.
    EXPECT_EQ("", map.GetText());
    EXPECT_TRUE(map == AttributeValue(nested));
    // After a second insert under "X", with the number 1 instead of the text "1", the map no
    // longer equals the value made before. The earlier value therefore kept its own copy of the
    // map.
    nested.insert(Core::Attribute("X", AttributeValue(1u)));
    EXPECT_FALSE(map == AttributeValue(nested));
}

namespace {

// Copies each element into a Common::list and wraps the list in one value.
Core::AttributeValue listOf(std::initializer_list<Core::AttributeValue> elements)
{
    Common::list<Core::AttributeValue> list;
    for (const Core::AttributeValue& element : elements)
        list.push_back(element);
    return Core::AttributeValue(list);
}

} // namespace

// A copy of a tree holds the very texts and numbers of the tree it was copied from (a large
// tree's copy would otherwise copy every one); a container is still cloned.
TEST(AttributeValue, CopiesShareTextsAndNumbersAndCloneOtherValues)
{
    // Long texts, numbers, doubles, constants and the default are expected to be shared by copies:
    // the same held pointer, and equal.
    const AttributeValue shared[] = {AttributeValue("a text longer than a short string"), AttributeValue(7u),
                                     AttributeValue(2.5), AttributeValue::FromConstant("ATTR_VALUE_X"),
                                     AttributeValue()};
    for (const AttributeValue& value : shared) {
        const AttributeValue copy(value);
        EXPECT_EQ(value.GetValue(), copy.GetValue()) << value.GetText();
        EXPECT_TRUE(copy == value) << value.GetText();
    }
    // Two separately built defaults share one held object.
    EXPECT_EQ(AttributeValue().GetValue(), AttributeValue().GetValue());
    // The default holds a std::string, not a const char*.
    EXPECT_EQ(nullptr, AttributeValue().GetAs<const char*>());
    ASSERT_NE(nullptr, AttributeValue().GetAs<std::string>());

    const AttributeValue list = listOf({"a", "b"});
    const AttributeValue copiedList(list);
    // A list copy holds a different object yet compares equal.
    EXPECT_NE(list.GetValue(), copiedList.GetValue());
    EXPECT_TRUE(copiedList == list);

    // The last holder frees the text, whichever it is.
    AttributeValue survivor;
    {
        // first and second share one text, and survivor takes it by assignment. first is then
        // given a number, and both first and second go out of scope, leaving survivor as the only
        // holder.
        AttributeValue first("a text that outlives the value it was made in");
        AttributeValue second(first);
        survivor = second;
        first = AttributeValue(1u);
    }
    EXPECT_EQ("a text that outlives the value it was made in", survivor.GetText());
    survivor = survivor;
    EXPECT_EQ("a text that outlives the value it was made in", survivor.GetText());
}

// A list of attribute values reads as its elements' own texts, and compares element by element
// without regard to order, every element of the first needing a match in the second.
TEST(AttributeValue, ListOfValuesReadsAndComparesByItsElements)
{
    EXPECT_EQ("AB CD", listOf({"AB", "CD"}).GetText());
    EXPECT_EQ("", listOf({}).GetText());
    // An element holding nothing contributes an empty text, so the joined list reads " x".
    EXPECT_EQ(" x", listOf({Core::AttributeValue::Adopt(nullptr), "x"}).GetText());
    EXPECT_EQ("7 y", listOf({AttributeValue(7u), "y"}).GetText());

    struct Case {
        Core::AttributeValue a, b;
        bool equal;
    };
    // Each element of a must equal some element of b. So {A,A} against {A,B} holds, while the
    // reverse fails because B finds no match. Elements holding nothing never match, 1u does not
    // match the text "1", and a list is never equal to a plain text.
    const Case cases[] = {
        {listOf({"A", "B"}), listOf({"B", "A"}), true},
        {listOf({"A"}), listOf({"A", "B"}), false},
        {listOf({"A", "A"}), listOf({"A", "B"}), true},
        {listOf({"A", "B"}), listOf({"A", "A"}), false},
        {listOf({Core::AttributeValue::Adopt(nullptr)}), listOf({Core::AttributeValue::Adopt(nullptr)}), false},
        {listOf({AttributeValue(1u)}), listOf({"1"}), false},
        {listOf({"A"}), AttributeValue("A"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, c.a == c.b) << c.a.GetText() << " / " << c.b.GetText();
}

// A value made shared on purpose is held once by all its copies, and none of them may change it
// in place.
TEST(AttributeValue, ASharedObjectIsHeldOnceAndChangedByNoHolder)
{
    Core::AttributeMap keys;
    keys["KEY"] = AttributeValue("value");
    // Shared wraps the map so that every copy holds the same object, with the same GetValue
    // pointer.
    const AttributeValue shared = AttributeValue::Shared(keys);
    AttributeValue copy(shared);
    EXPECT_EQ(shared.GetValue(), copy.GetValue());
    // For a shared value GetOwnedAs gives null, so no holder can change the map in place, while
    // GetAs still reads it.
    EXPECT_EQ(nullptr, copy.GetOwnedAs<Core::AttributeMap>());
    ASSERT_NE(nullptr, copy.GetAs<Core::AttributeMap>());
    EXPECT_EQ("value", copy.GetAs<Core::AttributeMap>()->lookup("KEY")->second.GetText());
    // A shared map still compares equal to an ordinary value made from the same map.
    EXPECT_TRUE(copy == AttributeValue(keys));
}

// A moved value hands its held value over as it is (a shared text stays shared, a map is not
// cloned) and the value moved from holds nothing; only a value held alone can be changed in place.
TEST(AttributeValue, MovesHandTheHeldValueOverAndOnlyOwnedValuesChangeInPlace)
{
    const AttributeValue text("a text longer than a short string");
    AttributeValue holder(text);
    // Moving passes on the same held text, and holder is left holding nothing, reading as empty.
    const AttributeValue taken(std::move(holder));
    EXPECT_EQ(text.GetValue(), taken.GetValue());
    EXPECT_FALSE(holder.HoldsValue());
    EXPECT_EQ("", holder.GetText());

    AttributeValue map = AttributeValue(Core::AttributeMap());
    // held is recorded before the move to show that move-assignment passes on the very map object
    // without cloning it.
    const Common::Any::ValueInterface* held = map.GetValue();
    AttributeValue target(1u);
    target = std::move(map);
    EXPECT_EQ(held, target.GetValue());
    EXPECT_FALSE(map.HoldsValue());

    // The moved map is held alone, so GetOwnedAs gives a writable pointer, and the change is seen
    // through GetAs.
    Core::AttributeMap* owned = target.GetOwnedAs<Core::AttributeMap>();
    ASSERT_NE(nullptr, owned);
    (*owned)["KEY"] = AttributeValue("value");
    EXPECT_TRUE(target.GetAs<Core::AttributeMap>()->find("KEY") != target.GetAs<Core::AttributeMap>()->end());
    const AttributeValue copy(target);
    EXPECT_TRUE(copy == target); // the change went with the value into its copies
    // A text and a number give null here, as does asking for a type other than the one held.
    EXPECT_EQ(nullptr, AttributeValue("shared").GetOwnedAs<std::string>());
    EXPECT_EQ(nullptr, AttributeValue(3u).GetOwnedAs<unsigned int>());
    EXPECT_EQ(nullptr, target.GetOwnedAs<std::string>());
}
