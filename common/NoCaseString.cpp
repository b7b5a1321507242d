/*
 * Holds a std::string and gives it case-blind comparison and search. Every compare, equals, find
 * and rfind lowers both bytes with LowerByte before matching them, while copying, appending,
 * replace and substr act on the raw bytes as std::string does. Each entry point that takes a C
 * string sends it through TextOrEmpty, so a null pointer reads as the empty text. The find and
 * rfind overloads all lead to the pointer-and-count forms, which test each candidate position with
 * matchesAt.
 */
#include "common/NoCaseString.h"

#include <cstring>

#include "common/StringUtils.h"

namespace {

// Maps a null pointer to a static empty text, so the result can go to std::string and strlen.
const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

NoCaseString::NoCaseString() {}

NoCaseString::NoCaseString(char c) : m_text(1, c) {}

NoCaseString::NoCaseString(const char* data, size_type length)
    : m_text(data != nullptr ? std::string(data, length) : std::string())
{
}

// std::string(text) stops at the first NUL before pos and count are applied; a pos past that
// length makes the substring constructor throw std::out_of_range.
NoCaseString::NoCaseString(const char* text, size_type pos, size_type count)
    : m_text(std::string(TextOrEmpty(text)), pos, count)
{
}

NoCaseString::NoCaseString(const std::string& text) : m_text(text.c_str()) {}

NoCaseString::NoCaseString(const NoCaseString& other) : m_text(other.m_text) {}

NoCaseString& NoCaseString::operator=(const NoCaseString& other)
{
    m_text = other.m_text;
    return *this;
}

NoCaseString& NoCaseString::operator=(const std::string& text)
{
    m_text = text.c_str();
    return *this;
}

NoCaseString& NoCaseString::operator=(const char* text)
{
    m_text = TextOrEmpty(text);
    return *this;
}

NoCaseString& NoCaseString::operator+=(const NoCaseString& other)
{
    m_text += other.m_text;
    return *this;
}

NoCaseString& NoCaseString::operator+=(const char* text)
{
    m_text += TextOrEmpty(text);
    return *this;
}

NoCaseString& NoCaseString::replace(size_type pos, size_type count, const std::string& text)
{
    m_text.replace(pos, count, text);
    return *this;
}

NoCaseString NoCaseString::substr(size_type pos, size_type count) const
{
    const std::string part = m_text.substr(pos, count);
    // Built from data and size so that a NUL inside the part is kept; building from the C string
    // would cut it there.
    return NoCaseString(part.data(), part.size());
}

int NoCaseString::compare(const char* text) const
{
    const char* other = TextOrEmpty(text);
    // Stops at the end of either text or at a NUL in either, comparing lowered bytes as unsigned:
    // "abc" against "ABD" gives -1 at the third byte.
    for (size_type i = 0; i < m_text.size() && m_text[i] != '\0' && other[i] != '\0'; ++i) {
        const unsigned char mine = static_cast<unsigned char>(LowerByte(m_text[i]));
        const unsigned char theirs = static_cast<unsigned char>(LowerByte(other[i]));
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }
    return 0;
}

bool NoCaseString::matchesAt(size_type pos, const char* data, size_type count) const
{
    // There is no bound check here: equals, find and rfind each make sure pos + count stays within
    // the held text before calling.
    for (size_type i = 0; i < count; ++i) {
        if (LowerByte(m_text[pos + i]) != LowerByte(data[i]))
            return false;
    }
    return true;
}

bool NoCaseString::equals(const char* data, size_type length) const
{
    // Two empty texts are equal whatever data points to.
    return m_text.size() == length && (length == 0 || matchesAt(0, data, length));
}

NoCaseString::size_type NoCaseString::find(const char* data, size_type pos, size_type count) const
{
    // A pattern longer than the text cannot match, and this check also keeps size - count in the
    // loop from wrapping. For example, "Hello" searched for "LL" tries positions 0 to 3 and
    // returns 2; an empty pattern returns pos when pos is at most the size.
    if (m_text.size() < count || (data == nullptr && count != 0))
        return npos;
    for (size_type at = pos; at <= m_text.size() - count; ++at) {
        if (matchesAt(at, data, count))
            return at;
    }
    return npos;
}

NoCaseString::size_type NoCaseString::find(char c, size_type pos) const
{
    return find(&c, pos, 1);
}

NoCaseString::size_type NoCaseString::find(const std::string& text, size_type pos) const
{
    return find(text.data(), pos, text.size());
}

NoCaseString::size_type NoCaseString::find(const NoCaseString& text, size_type pos) const
{
    return find(text.m_text, pos);
}

NoCaseString::size_type NoCaseString::rfind(const char* data, size_type pos, size_type count) const
{
    const size_type size = m_text.size();
    if (count > size || (data == nullptr && count != 0))
        return npos;
    // Clamps start so that the last candidate still fits: with "abcab", "ab" and pos npos, start
    // becomes 4, then 3, and the first try, at 3, returns 3.
    size_type start = pos;
    if (start == npos || start > size - 1)
        start = size == 0 ? 0 : size - 1;
    if (start + count > size)
        start = size - count;
    // Counts at one above the candidate so the unsigned loop can test position 0 and then stop
    // without wrapping.
    for (size_type at = start + 1; at > 0; --at) {
        if (matchesAt(at - 1, data, count))
            return at - 1;
    }
    return npos;
}

NoCaseString::size_type NoCaseString::rfind(const char* text, size_type pos) const
{
    const char* data = TextOrEmpty(text);
    // strlen is taken after TextOrEmpty, so a null text searches for the empty text.
    return rfind(data, pos, std::strlen(data));
}

NoCaseString::size_type NoCaseString::rfind(char c, size_type pos) const
{
    return rfind(&c, pos, 1);
}

NoCaseString::size_type NoCaseString::rfind(const std::string& text, size_type pos) const
{
    return rfind(text.data(), pos, text.size());
}

NoCaseString::size_type NoCaseString::rfind(const NoCaseString& text, size_type pos) const
{
    return rfind(text.m_text, pos);
}

bool operator<(const NoCaseString& left, const char* right)
{
    return left.compare(right) < 0;
}

bool operator<(const NoCaseString& left, const std::string& right)
{
    return left.compare(right.c_str()) < 0;
}

bool operator<(const NoCaseString& left, const NoCaseString& right)
{
    // compare reads right as a C string, so a NUL inside right ends the comparison there.
    return left.compare(right.c_str()) < 0;
}

bool operator==(const NoCaseString& left, const char* right)
{
    const char* text = TextOrEmpty(right);
    return left.equals(text, std::strlen(text));
}

bool operator==(const NoCaseString& left, const std::string& right)
{
    return left.equals(right.data(), right.size());
}

bool operator==(const NoCaseString& left, const NoCaseString& right)
{
    // Sizes are compared first, then every lowered byte, so embedded NULs count here, unlike in
    // operator<.
    return left.equals(right.c_str(), right.size());
}

bool operator!=(const NoCaseString& left, const char* right)
{
    return !(left == right);
}

bool operator!=(const NoCaseString& left, const std::string& right)
{
    return !(left == right);
}

bool operator!=(const NoCaseString& left, const NoCaseString& right)
{
    return !(left == right);
}

// Concatenation keeps every byte, as the standard string's does; only the
// conversions from other strings stop at a NUL.
NoCaseString operator+(const NoCaseString& left, const NoCaseString& right)
{
    NoCaseString result(left);
    return result += right;
}

NoCaseString operator+(const NoCaseString& left, const std::string& right)
{
    return left + NoCaseString(right.data(), right.size());
}

NoCaseString operator+(const std::string& left, const NoCaseString& right)
{
    return NoCaseString(left.data(), left.size()) + right;
}

NoCaseString operator+(const NoCaseString& left, const char* right)
{
    NoCaseString result(left);
    return result += right;
}

NoCaseString operator+(const char* left, const NoCaseString& right)
{
    NoCaseString result;
    // Assigning from const char* maps a null left to the empty text.
    result = left;
    return result += right;
}
