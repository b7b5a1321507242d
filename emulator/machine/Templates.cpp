/*
 * Expands repeat templates in a parsed JSON tree in place. expandTemplates walks objects and
 * arrays and hands each array element holding "repeat" to expandElement. expandElement makes the
 * copies and, for each key of "vary", finds the target slot with reach and builds its value with
 * varied. Patterns are filled by substitute, placeholder and evaluate, with i the copy index and j
 * the index inside a repeated list. Errors go to the JsonReader at the member's path, and every
 * function returns false so the callers stop.
 */
#include "emulator/machine/Templates.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace Emu {

namespace {

typedef nlohmann::json Json;

// One bound serves both the repeat count of an element or list and the length of any array after
// expansion.
const uint64_t MOST_COPIES = 65536;

// Works out EXPR for copy i; false on a malformed expression or a division by zero.
bool evaluate(const std::string& expression, uint64_t i, uint64_t j, long long& result)
{
    size_t at = 0;
    // Starting from zero with an implied '+' lets the first term be added like the rest. Operators
    // apply strictly left to right with no precedence, so "1+2*3" gives 9, and "i*20+j" with i 2
    // and j 3 gives 2, then 40, then 43.
    char op = '+';
    bool expectTerm = true;
    result = 0;
    while (at < expression.size()) {
        const char c = expression[at];
        if (c == ' ') {
            ++at;
            continue;
        }
        if (!expectTerm) {
            if (std::string("+-*/%").find(c) == std::string::npos)
                return false;
            op = c;
            expectTerm = true;
            ++at;
            continue;
        }
        long long term = 0;
        if (c == 'i' || c == 'n' || c == 'j') {
            term = c == 'j' ? static_cast<long long>(j) : static_cast<long long>(i) + (c == 'n' ? 1 : 0);
            ++at;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = at;
            // A digit run stops after 12 digits, and any further digit then sits where an operator
            // is due, so longer numbers fail.
            while (end < expression.size() && std::isdigit(static_cast<unsigned char>(expression[end])) &&
                   end - at < 12)
                ++end;
            term = std::stoll(expression.substr(at, end - at));
            at = end;
        } else {
            return false;
        }
        if ((op == '/' || op == '%') && term == 0)
            return false;
        switch (op) {
        case '+': result += term; break;
        case '-': result -= term; break;
        case '*': result *= term; break;
        case '/': result /= term; break;
        default: result %= term; break;
        }
        expectTerm = false;
    }
    // An empty expression, or one ending in an operator, still expects a term and so fails.
    return !expectTerm;
}

// One placeholder's text: the expression and its optional format.
bool placeholder(const std::string& inside, uint64_t i, uint64_t j, std::string& text, long long& value)
{
    const size_t colon = inside.find(':');
    if (!evaluate(inside.substr(0, colon), i, j, value))
        return false;
    std::string format = colon == std::string::npos ? "" : inside.substr(colon + 1);
    // A leading x selects upper-case hex, and the remaining digits are the zero-pad width:
    // "{i:x4}" with i 255 gives "00FF", and "{n:3}" with i 4 gives "005". Any other character in
    // the format fails.
    const bool hex = !format.empty() && format[0] == 'x';
    if (hex)
        format.erase(0, 1);
    int width = 0;
    for (char c : format) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || width > 32)
            return false;
        width = width * 10 + (c - '0');
    }
    char buffer[64];
    if (hex)
        std::snprintf(buffer, sizeof buffer, "%0*llX", width, static_cast<unsigned long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    text = buffer;
    return true;
}

// Text outside braces is kept, and each placeholder is replaced by its formatted text. A pattern
// becomes a number only when it is exactly one unformatted placeholder with a non-negative value.
// So "{i%25+1}" for copy 30 gives 5+1, the number 6, while "d{i}" gives the string "d30".
bool substitute(const std::string& pattern, uint64_t i, uint64_t j, Json& result)
{
    std::string text;
    size_t at = 0;
    unsigned placeholders = 0;
    long long lastValue = 0;
    bool bare = false;
    while (at < pattern.size()) {
        const size_t open = pattern.find('{', at);
        if (open == std::string::npos) {
            text += pattern.substr(at);
            break;
        }
        const size_t close = pattern.find('}', open);
        if (close == std::string::npos)
            return false;
        text += pattern.substr(at, open - at);
        std::string piece;
        const std::string inside = pattern.substr(open + 1, close - open - 1);
        if (!placeholder(inside, i, j, piece, lastValue))
            return false;
        bare = open == 0 && close + 1 == pattern.size() && inside.find(':') == std::string::npos;
        ++placeholders;
        text += piece;
        at = close + 1;
    }
    if (placeholders == 1 && bare && lastValue >= 0)
        result = static_cast<uint64_t>(lastValue);
    else
        result = text;
    return true;
}

// A varied value: a pattern, or {"repeat": n, "pattern": p} for a list of n values of p, its
// own index being j.
bool varied(const Json& variation, uint64_t i, Json& value)
{
    if (variation.is_string())
        return substitute(variation.get<std::string>(), i, 0, value);
    // The object form needs exactly "repeat" (unsigned, at most MOST_COPIES) and a string
    // "pattern". For example, {"repeat": 3, "pattern": "d{i*20+j}"} for copy 2 gives "d40", "d41"
    // and "d42".
    if (!variation.is_object() || variation.size() != 2 || !variation.contains("repeat") || !variation.contains("pattern") ||
        !variation["repeat"].is_number_unsigned() || !variation["pattern"].is_string() || variation["repeat"].get<uint64_t>() > MOST_COPIES)
        return false;
    value = Json::array();
    for (uint64_t j = 0; j < variation["repeat"].get<uint64_t>(); ++j) {
        Json item;
        if (!substitute(variation["pattern"].get<std::string>(), i, j, item))
            return false;
        value.push_back(item);
    }
    return true;
}

// The value at a dotted path inside an object (a number picks an element of a list), made
// when missing.
Json* reach(Json& object, const std::string& dotted)
{
    // A key of up to five digits indexes an array, but only within its current size, since lists
    // are never grown. Any other key indexes an object, adding a null member when missing. An
    // empty key or a key on a scalar gives nullptr.
    Json* at = &object;
    size_t start = 0;
    while (true) {
        const size_t dot = dotted.find('.', start);
        const std::string key = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (at->is_array() && !key.empty() && key.find_first_not_of("0123456789") == std::string::npos &&
            key.size() < 6 && std::stoul(key) < at->size())
            at = &(*at)[std::stoul(key)];
        else if (!key.empty() && at->is_object())
            at = &(*at)[key];
        else
            return nullptr;
        if (dot == std::string::npos)
            return at;
        // A new or null intermediate member becomes an object for the next key, so "os.block" on a
        // copy without "os" creates {"os": {"block": null}}.
        if (at->is_null())
            *at = Json::object();
        start = dot + 1;
    }
}

bool expandElement(const Json& element, const std::string& path, JsonReader& reader, Json& copies)
{
    uint64_t count = 0;
    // A count of 0 makes no copies, so the element drops out of the array.
    if (!reader.numberValue(element["repeat"], JsonReader::member(path, "repeat"), count, MOST_COPIES))
        return false;
    Json body = element;
    body.erase("repeat");
    Json vary = Json::object();
    if (body.contains("vary")) {
        vary = body["vary"];
        body.erase("vary");
        if (!reader.isObject(vary, JsonReader::member(path, "vary")))
            return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        Json copy = body;
        // Keys are applied in the vary object's key order, which nlohmann::json keeps sorted.
        for (auto it = vary.begin(); it != vary.end(); ++it) {
            const std::string at = JsonReader::member(JsonReader::member(path, "vary"), it.key());
            Json* target = reach(copy, it.key());
            Json value;
            if (target == nullptr || !varied(*it, i, value)) {
                reader.fail(at, "expected a pattern such as \"d{i}\" or \"{i%25+1}\", or {\"repeat\": n, "
                                "\"pattern\": ...}, for a key of the element");
                return false;
            }
            *target = std::move(value);
        }
        copies.push_back(std::move(copy));
    }
    return true;
}

} // namespace

bool expandTemplates(Json& value, const std::string& path, JsonReader& reader)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!expandTemplates(*it, JsonReader::member(path, it.key()), reader))
                return false;
        return true;
    }
    if (!value.is_array())
        return true;
    Json expanded = Json::array();
    for (size_t index = 0; index < value.size(); ++index) {
        const std::string at = JsonReader::element(path, index);
        if (value[index].is_object() && value[index].contains("repeat")) {
            if (!expandElement(value[index], at, reader, expanded))
                return false;
        } else {
            // The array is replaced by its expansion below, or the load fails.
            expanded.push_back(std::move(value[index]));
        }
    }
    // The second pass reaches arrays inside the copies, so nested templates expand too. Error
    // paths use indexes in the expanded array.
    for (size_t index = 0; index < expanded.size(); ++index)
        if (!expandTemplates(expanded[index], JsonReader::element(path, index), reader))
            return false;
    // The limit is checked on the finished array, so two elements of 40000 copies each pass their
    // own bound but fail here.
    if (expanded.size() > MOST_COPIES) {
        reader.fail(path, "more than " + std::to_string(MOST_COPIES) + " elements");
        return false;
    }
    value = std::move(expanded);
    return true;
}

} // namespace Emu
