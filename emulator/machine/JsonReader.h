#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace Emu {

// Reads typed values out of a parsed machine or faults file and keeps the first thing that is
// wrong as "<file>: <key path>: <what>". Once a reader has failed every later read does
// nothing, so callers read on and check failed() at the end.
class JsonReader {
public:
    typedef nlohmann::json Json;

    explicit JsonReader(const std::string& source) : m_source(source) {}

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& source() const { return m_source; }
    void fail(const std::string& path, const std::string& what);

    // The key path of a member or an element, as errors name it ("controllers[0].drives[2].bay").
    static std::string member(const std::string& path, const std::string& key);
    static std::string element(const std::string& path, size_t index);

    // Fails on a key outside the list (and "note", a remark allowed anywhere), which catches
    // misspelt keys.
    bool only(const Json& object, const std::string& path, std::initializer_list<const char*> keys);
    bool isObject(const Json& value, const std::string& path);
    bool isArray(const Json& value, const std::string& path);

    // Each reads object[key] into out when the key is there and leaves out alone otherwise.
    // Texts: a string, or {"hex": "..."} for bytes a string cannot hold.
    void text(const Json& object, const std::string& path, const char* key, std::string& out);
    void flag(const Json& object, const std::string& path, const char* key, bool& out);
    // Numbers: a JSON number, or a string "0x..." or decimal; within [0, max].
    void number(const Json& object, const std::string& path, const char* key, uint64_t& out,
                uint64_t max = UINT64_MAX);
    template <typename T>
    void number(const Json& object, const std::string& path, const char* key, T& out,
                uint64_t max = static_cast<uint64_t>(static_cast<T>(~T(0))))
    {
        uint64_t value = out;
        number(object, path, key, value, max);
        out = static_cast<T>(value);
    }
    template <typename T>
    void optionalNumber(const Json& object, const std::string& path, const char* key, std::optional<T>& out,
                        uint64_t max = static_cast<uint64_t>(static_cast<T>(~T(0))))
    {
        if (!object.contains(key))
            return;
        uint64_t value = 0;
        number(object, path, key, value, max);
        out = static_cast<T>(value);
    }
    void signedNumber(const Json& object, const std::string& path, const char* key, int& out);
    void texts(const Json& object, const std::string& path, const char* key, std::vector<std::string>& out);
    // Bytes written as hex digits, blanks allowed between them.
    void hexBytes(const Json& object, const std::string& path, const char* key, std::vector<uint8_t>& out);

    // The same on a value already in hand.
    bool textValue(const Json& value, const std::string& path, std::string& out);
    bool numberValue(const Json& value, const std::string& path, uint64_t& out, uint64_t max = UINT64_MAX);

    static bool parseHex(const std::string& text, std::vector<uint8_t>& bytes);

private:
    std::string m_source;
    std::string m_error;
};

} // namespace Emu
