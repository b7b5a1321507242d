/*
 * Turns model names into reader-facing words. splitCamelCase inserts blanks into member names,
 * constantToWords rewrites underscore constants as capitalised words, and the two strip functions
 * cut the vocabulary prefixes first. The functions keep no state and can be called in any order.
 */
#include "report/presenter/NameWords.h"

#include "common/StringUtils.h"

#include <cctype>

namespace YLMSDL_PRIVATE {

namespace {

const std::string kNamePrefix("ATTR_NAME_");
const std::string kValuePrefix("ATTR_VALUE_");

bool isLower(char c)
{
    return std::islower(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string splitCamelCase(const std::string& text)
{
    // An empty or one-character text has no boundary between words and comes back unchanged.
    if (text.size() < 2)
        return text;
    std::string words;
    bool blankAfterPrevious = false;
    // Each pass appends the previous character and decides whether a blank follows it. The last
    // character is appended after the loop.
    for (std::string::size_type i = 1; i < text.size(); ++i) {
        const char previous = text[i - 1];
        const bool currentLower = isLower(text[i]);
        if (isLower(previous)) {
            words += previous;
            blankAfterPrevious = !currentLower;
        } else if (isDigit(previous)) {
            words += previous;
            blankAfterPrevious = currentLower;
        } else {
            // The last capital of a run begins the word that the lower-case letter continues.
            if (currentLower && i != 1 && !blankAfterPrevious)
                words += ' ';
            words += previous;
            blankAfterPrevious = false;
            continue;
        }
        if (blankAfterPrevious)
            words += ' ';
    }
    words += text.back();
    return words;
}

std::string stripAttrNamePrefix(const std::string& name)
{
    return startsWith(name, kNamePrefix) ? name.substr(kNamePrefix.size()) : name;
}

std::string constantToWords(const std::string& text, const std::string& separator)
{
    std::string words;
    bool wordStart = true;
    for (char c : text) {
        // Any run of underscores only marks a word start, so leading, doubled and trailing
        // underscores add no empty word.
        if (c == '_') {
            wordStart = true;
        } else if (wordStart) {
            // The separator goes only between words, never before the first word.
            if (!words.empty())
                words += separator;
            words += UpperByte(c);
            wordStart = false;
        } else {
            words += LowerByte(c);
        }
    }
    return words;
}

std::string stripAttrValuePrefix(const std::string& name, const std::string& value)
{
    // The value must be longer than the name plus one, so the cut never leaves an empty text.
    if (value.size() > name.size() + 1 && startsWith(name, kNamePrefix) && startsWith(value, kValuePrefix))
        return value.substr(name.size() + 1);
    return value;
}

} // namespace YLMSDL_PRIVATE
