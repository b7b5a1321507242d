/*
 * Byte-level text helpers that test and convert only ASCII values, leaving bytes 128 and above as
 * they are, plus trimming and reading fixed-width fields.
 */
#include "common/StringUtils.h"

// Spelled out because the <cctype> tests are undefined for negative
// arguments other than EOF, and callers pass plain (signed) chars.
bool IsWhiteSpace(int c)
{
    // '\t' through '\r' covers tab, newline, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char LowerByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperByte(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsTrimmable(int c)
{
    // NUL counts as trimmable, so padding NULs at either end are removed just as whitespace is.
    return c == 0 || IsWhiteSpace(c);
}

bool IsBlankOrNewline(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string TrimLeft(const std::string& text)
{
    std::string::size_type start = 0;
    // The unsigned char cast keeps bytes above 127 positive, so they never match and are never
    // trimmed.
    while (start < text.size() && IsTrimmable(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

std::string TrimRight(const std::string& text)
{
    std::string::size_type end = text.size();
    while (end > 0 && IsTrimmable(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(0, end);
}

std::string Trim(const std::string& text)
{
    // Trims the right side first, e.g. "  ab \0" becomes "  ab", then "ab".
    return TrimLeft(TrimRight(text));
}

std::string FieldText(const void* field, std::size_t width)
{
    const char* text = static_cast<const char*>(field);
    std::size_t length = 0;
    // Reads at most width bytes, so a field filled to its width with no NUL gives all width bytes.
    while (length < width && text[length] != '\0')
        ++length;
    return std::string(text, length);
}

std::string ToLower(const std::string& text)
{
    // LowerByte spelled out in the loop: reports lower every hexadecimal dump they show.
    std::string result(text);
    for (char& c : result) {
        // The unsigned byte wraps anything outside 'A' to 'Z' to 26 or more; e.g. '@' gives 255
        // and 'a' gives 32.
        if (static_cast<unsigned char>(c - 'A') < 26)
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return result;
}

std::string ToUpper(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = UpperByte(c);
    return result;
}
