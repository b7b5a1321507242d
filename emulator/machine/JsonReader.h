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

    // The same check with the keys listed once, by the reads themselves: open a Members on an
    // object, read its members through the reader (each read, and each Members opened on one of
    // its values, counts its key as known; so does has()), and close it after the last read,
    // before any check of what was read, or let it close at the end of its scope. Closing fails
    // on the first key of the object (in the object's order) that nothing counted.
    class Members {
    public:
        // Fails unless the value is an object.
        Members(JsonReader& reader, const Json& object, const std::string& path);
        ~Members();
        Members(const Members&) = delete;
        Members& operator=(const Members&) = delete;

        // Whether the object holds the key; counts it as known.
        bool has(const char* key);
        // False once the reader has failed, here or before.
        bool close();

        const Json& object() const { return m_object; }
        const std::string& path() const { return m_path; }

    private:
        JsonReader& m_reader;
        const Json& m_object;
        std::string m_path;
        bool m_open;
    };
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
        countKey(object, key);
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
    // The keys counted for an open Members; kept for reuse once it closes.
    struct Scope {
        const Json* object = nullptr;
        std::vector<const char*> keys;
    };

    // Counts the key in the innermost open Members of the object, if any.
    void countKey(const Json& object, const char* key);
    // Counts the key under which an open Members' object holds the value, if any.
    void countValue(const Json& value);

    std::string m_source;
    std::string m_error;
    std::vector<Scope> m_scopes;
    size_t m_open = 0;
};

} // namespace Emu
