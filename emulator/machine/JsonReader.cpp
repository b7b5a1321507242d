/*
 * Implements the reader. Every check funnels into fail(), which keeps only the first message, and
 * every read first counts its key so that an open Members can later reject keys nobody read.
 * Counting uses a stack of scopes (m_scopes up to m_open), each holding an object's address and
 * the key pointers read from it. countKey matches the object directly; countValue searches the
 * open objects for the member that holds a value. Members pushes and pops scopes in nested order,
 * and close() compares the object's keys against its scope.
 */
#include "emulator/machine/JsonReader.h"

#include "common/NumberParsing.h"

#include <cctype>
#include <cstdlib>

namespace Emu {

namespace {

// A decimal or "0x" hexadecimal text, whole; false on anything else or on overflow.
bool parseUnsigned(const std::string& text, uint64_t& value)
{
    // Hex needs at least one digit after the prefix, so "0x" alone is not taken as hex.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const unsigned base = hex ? 16 : 10;
    // Twenty digits is the length of the largest 64-bit value; longer decimals are rejected at
    // once, and the overflow test below catches the rest.
    if (text.empty() || (!hex && text.size() > 20))
        return false;
    value = 0;
    for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
        const int digit = Common::hexDigitValue(text[i]);
        // Rejects signs, blanks and digits beyond the base, such as "12a" read as decimal.
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            return false;
        // Tested before multiplying: value*base+digit fits only while value <=
        // (UINT64_MAX-digit)/base, so 18446744073709551615 passes and 18446744073709551616 fails
        // on its last digit.
        if (value > (UINT64_MAX - static_cast<unsigned>(digit)) / base)
            return false;
        value = value * base + static_cast<unsigned>(digit);
    }
    return true;
}

} // namespace

// Only the first error is kept, and that is what makes failed() stop later reads. Example: source
// a.json, path "x.y" and "unknown key" give "a.json: x.y: unknown key".
void JsonReader::fail(const std::string& path, const std::string& what)
{
    if (m_error.empty())
        m_error = m_source + ": " + (path.empty() ? std::string("(top)") : path) + ": " + what;
}

// With an empty path the key stands alone, so top-level keys get no leading dot.
std::string JsonReader::member(const std::string& path, const std::string& key)
{
    return path.empty() ? key : path + "." + key;
}

std::string JsonReader::element(const std::string& path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

// Searches from the innermost open scope outward for this exact object, by address, so a read on
// an object with no open Members counts nothing. Only the pointer is stored, so the key text must
// outlive the scope, as a string literal does.
void JsonReader::countKey(const Json& object, const char* key)
{
    for (size_t i = m_open; i > 0; --i) {
        if (m_scopes[i - 1].object == &object) {
            m_scopes[i - 1].keys.push_back(key);
            return;
        }
    }
}

// Finds the open object that holds this value by comparing the addresses of its members, then
// counts that member's key. The stored pointer is into the object's own key string, valid while
// that object is unchanged.
void JsonReader::countValue(const Json& value)
{
    for (size_t i = m_open; i > 0; --i) {
        const Json& object = *m_scopes[i - 1].object;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (&*it == &value) {
                m_scopes[i - 1].keys.push_back(it.key().c_str());
                return;
            }
        }
    }
}

// Checks the object first, which counts its key in the enclosing Members, and then pushes a scope
// for it.
JsonReader::Members::Members(JsonReader& reader, const Json& object, const std::string& path)
    : m_reader(reader), m_object(object), m_path(path), m_open(true)
{
    reader.isObject(object, path);
    // Slots past m_open are left over from closed Members and are reused, so their key vectors
    // keep their storage.
    if (reader.m_scopes.size() == reader.m_open)
        reader.m_scopes.emplace_back();
    Scope& scope = reader.m_scopes[reader.m_open++];
    scope.object = &object;
    scope.keys.clear();
}

JsonReader::Members::~Members()
{
    close();
}

bool JsonReader::Members::has(const char* key)
{
    if (!m_object.is_object() || !m_object.contains(key))
        return false;
    m_reader.countKey(m_object, key);
    return true;
}

bool JsonReader::Members::close()
{
    if (!m_open)
        return !m_reader.failed();
    m_open = false;
    // Pops the top scope, so Members must close in the reverse order of opening; destruction at
    // the end of each scope keeps that order.
    Scope& scope = m_reader.m_scopes[--m_reader.m_open];
    // A non-object already failed in the constructor.
    if (!m_object.is_object())
        return false;
    for (auto it = m_object.begin(); it != m_object.end(); ++it) {
        bool known = it.key() == "note"; // a remark anywhere in a file
        for (const char* key : scope.keys)
            known = known || it.key() == key;
        if (!known)
            m_reader.fail(member(m_path, it.key()), "unknown key");
    }
    return !m_reader.failed();
}

bool JsonReader::isObject(const Json& value, const std::string& path)
{
    countValue(value);
    if (!value.is_object())
        fail(path, std::string("expected an object, got ") + value.type_name());
    return !failed();
}

bool JsonReader::isArray(const Json& value, const std::string& path)
{
    countValue(value);
    if (!value.is_array())
        fail(path, std::string("expected an array, got ") + value.type_name());
    return !failed();
}

// The same key check as Members::close, with the list given up front; isObject counts the object's
// own key, but the listed keys are counted in no scope.
bool JsonReader::only(const Json& object, const std::string& path, std::initializer_list<const char*> keys)
{
    if (!isObject(object, path))
        return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = it.key() == "note"; // a remark anywhere in a file
        for (const char* key : keys)
            known = known || it.key() == key;
        if (!known)
            fail(member(path, it.key()), "unknown key");
    }
    return !failed();
}

// Counts before the failure check, so the key is known even after an error. The hex form {"hex":
// "41 42"} yields bytes 0x41 and 0x42 as a string; any other object, or extra members beside hex,
// fail.
bool JsonReader::textValue(const Json& value, const std::string& path, std::string& out)
{
    countValue(value);
    if (failed())
        return false;
    if (value.is_string()) {
        out = value.get<std::string>();
        return true;
    }
    if (value.is_object() && value.size() == 1 && value.contains("hex") && value["hex"].is_string()) {
        std::vector<uint8_t> bytes;
        if (!parseHex(value["hex"].get<std::string>(), bytes)) {
            fail(member(path, "hex"), "expected pairs of hexadecimal digits");
            return false;
        }
        out.assign(bytes.begin(), bytes.end());
        return true;
    }
    fail(path, std::string("expected a text (a string or {\"hex\": ...}), got ") + value.type_name());
    return false;
}

bool JsonReader::numberValue(const Json& value, const std::string& path, uint64_t& out, uint64_t max)
{
    countValue(value);
    if (failed())
        return false;
    uint64_t parsed = 0;
    // Negative JSON integers fail here, and numbers with a fraction fall to the last branch.
    if (value.is_number_unsigned()) {
        parsed = value.get<uint64_t>();
    } else if (value.is_number_integer()) {
        fail(path, "expected a number of 0 or more, got " + value.dump());
        return false;
    } else if (value.is_string()) {
        if (!parseUnsigned(value.get<std::string>(), parsed)) {
            fail(path, "expected a decimal or 0x number, got " + value.dump());
            return false;
        }
    } else {
        fail(path, std::string("expected a number, got ") + value.type_name());
        return false;
    }
    // out is written only on success, so a failed read leaves the caller's default in place.
    if (parsed > max) {
        fail(path, "number " + std::to_string(parsed) + " is above the largest allowed, " + std::to_string(max));
        return false;
    }
    out = parsed;
    return true;
}

void JsonReader::text(const Json& object, const std::string& path, const char* key, std::string& out)
{
    countKey(object, key);
    if (object.contains(key))
        textValue(object[key], member(path, key), out);
}

void JsonReader::flag(const Json& object, const std::string& path, const char* key, bool& out)
{
    countKey(object, key);
    if (failed() || !object.contains(key))
        return;
    if (!object[key].is_boolean())
        fail(member(path, key), std::string("expected true or false, got ") + object[key].type_name());
    else
        out = object[key].get<bool>();
}

void JsonReader::number(const Json& object, const std::string& path, const char* key, uint64_t& out, uint64_t max)
{
    countKey(object, key);
    if (object.contains(key))
        numberValue(object[key], member(path, key), out, max);
}

// Takes only whole JSON numbers within plus or minus 100000; unlike number(), it does not parse
// strings.
void JsonReader::signedNumber(const Json& object, const std::string& path, const char* key, int& out)
{
    countKey(object, key);
    if (failed() || !object.contains(key))
        return;
    const Json& value = object[key];
    if (!value.is_number_integer() || value.get<long long>() < -100000 || value.get<long long>() > 100000)
        fail(member(path, key), "expected a whole number between -100000 and 100000, got " + value.dump());
    else
        out = static_cast<int>(value.get<long long>());
}

// out is cleared only once the value is known to be an array, and elements that fail are left out.
void JsonReader::texts(const Json& object, const std::string& path, const char* key, std::vector<std::string>& out)
{
    countKey(object, key);
    if (failed() || !object.contains(key))
        return;
    const std::string at = member(path, key);
    if (!isArray(object[key], at))
        return;
    out.clear();
    for (size_t i = 0; i < object[key].size(); ++i) {
        std::string value;
        if (textValue(object[key][i], element(at, i), value))
            out.push_back(value);
    }
}

void JsonReader::hexBytes(const Json& object, const std::string& path, const char* key, std::vector<uint8_t>& out)
{
    countKey(object, key);
    std::string text;
    if (failed() || !object.contains(key))
        return;
    if (!object[key].is_string())
        fail(member(path, key), std::string("expected hexadecimal digits in a string, got ") + object[key].type_name());
    else if (!parseHex(object[key].get<std::string>(), out))
        fail(member(path, key), "expected pairs of hexadecimal digits");
}

// Blanks may sit between bytes but not inside one: "0a 1B" gives 0x0a 0x1b, while "0 a" or an odd
// count of digits fails. bytes is cleared first, so a failed parse leaves it partly filled.
bool JsonReader::parseHex(const std::string& text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    int high = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (high >= 0)
                return false;
            continue;
        }
        const int digit = Common::hexDigitValue(c);
        if (digit < 0)
            return false;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return high < 0;
}

} // namespace Emu
