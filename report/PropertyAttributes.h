#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace YLMSDL_PRIVATE {

// A report node's attributes, key to text, at most one text per key, visited in ascending
// byte order of the keys. A report holds some hundred thousand nodes of four or five short
// attributes each, built once and read by every rendering: all of a node's keys and texts
// live in one block, so that a node costs one allocation for them and not one per entry.
//
// The block: the byte count of the records (32 bits), then one record per attribute in key
// order: the key, then the text's length and the text. A key that nearly every node holds is
// one byte, its place in kKnownKeys; any other is a 0 byte, its length and its bytes. Lengths
// are written in 7-bit groups, the lowest first, each but the last with its top bit set: the
// length of a short text is one byte. Records need no alignment.
class PropertyAttributes {
public:
    struct Entry {
        std::string_view first;
        std::string_view second;
    };

    // The keys written as one byte; the byte is the place here, from 1.
    static constexpr std::string_view kKnownKeys[] = {"",         "deviceType", "id",          "marketingName",
                                                      "message",  "metaValue",  "severity",    "size",
                                                      "statusLevel", "type",    "value",       "variation"};
    static constexpr std::size_t kKnownKeyCount = sizeof kKnownKeys / sizeof kKnownKeys[0];

    class const_iterator {
    public:
        const_iterator() : m_record(nullptr) {}
        explicit const_iterator(const char* record) : m_record(record) {}
        Entry operator*() const
        {
            Entry entry;
            Read(m_record, entry);
            return entry;
        }
        // The entry lives in the arrow's result, for it->first and it->second.
        struct Arrow {
            Entry entry;
            const Entry* operator->() const { return &entry; }
        };
        Arrow operator->() const { return Arrow{**this}; }
        const_iterator& operator++()
        {
            Entry entry;
            m_record = Read(m_record, entry);
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_record == other.m_record; }
        bool operator!=(const const_iterator& other) const { return m_record != other.m_record; }

    private:
        friend class PropertyAttributes;
        // The record at `record`: its entry, and where the next one starts.
        static const char* Read(const char* record, Entry& entry)
        {
            const unsigned char known = static_cast<unsigned char>(*record++);
            std::size_t length;
            if (known != 0) {
                entry.first = kKnownKeys[known];
            } else {
                record = ReadLength(record, length);
                entry.first = std::string_view(record, length);
                record += length;
            }
            record = ReadLength(record, length);
            entry.second = std::string_view(record, length);
            return record + length;
        }
        static const char* ReadLength(const char* at, std::size_t& length)
        {
            unsigned char group = static_cast<unsigned char>(*at++);
            length = group & 0x7F;
            for (unsigned shift = 7; group & 0x80; shift += 7) {
                group = static_cast<unsigned char>(*at++);
                length |= static_cast<std::size_t>(group & 0x7F) << shift;
            }
            return at;
        }
        static std::uint32_t Length(const char* at)
        {
            std::uint32_t length;
            std::memcpy(&length, at, sizeof length);
            return length;
        }

        const char* m_record;
    };
    typedef const_iterator iterator;

    // What the subscript gives: assigning a text sets the key's text, reading it copies it.
    class Slot {
    public:
        Slot(PropertyAttributes& attributes, std::string_view key) : m_attributes(attributes), m_key(key) {}
        Slot& operator=(std::string_view text)
        {
            m_attributes.Set(m_key, text);
            return *this;
        }
        Slot& operator=(const Slot& other) { return *this = std::string_view(std::string(other)); }
        operator std::string() const { return std::string(m_attributes.Text(m_key)); }

    private:
        PropertyAttributes& m_attributes;
        std::string_view m_key;
    };

    PropertyAttributes() = default;
    PropertyAttributes(const PropertyAttributes& other);
    PropertyAttributes& operator=(const PropertyAttributes& other);
    PropertyAttributes(PropertyAttributes&&) noexcept = default;
    PropertyAttributes& operator=(PropertyAttributes&&) noexcept = default;

    // The key's slot; the key text must outlive the slot (it is used within one expression).
    Slot operator[](std::string_view key) { return Slot(*this, key); }
    // Sets the key's text, replacing the one it had. The text may be one of this node's own.
    void Set(std::string_view key, std::string_view text);
    // Sets several keys in one block; a key given twice keeps its last text.
    void Assign(const Entry* entries, std::size_t count);

    // Whether the key is held, and its text in `text` when it is. Renderings look up a node's
    // keys by literals time and again: inline, a known key's byte is worked out when compiling.
    bool Find(std::string_view key, std::string_view& text) const
    {
        if (!m_block)
            return false;
        // A known key is found by its byte; only the other keys are compared as texts.
        const unsigned char wanted = KnownKey(key);
        const char* record = m_block.get() + sizeof(std::uint32_t);
        const char* const last = record + RecordBytes();
        while (record < last) {
            const unsigned char held = static_cast<unsigned char>(*record++);
            bool found = held == wanted && held != 0;
            std::size_t length;
            if (held == 0) {
                record = const_iterator::ReadLength(record, length);
                found = wanted == 0 && std::string_view(record, length) == key;
                record += length;
            }
            record = const_iterator::ReadLength(record, length);
            if (found) {
                text = std::string_view(record, length);
                return true;
            }
            record += length;
        }
        return false;
    }
    // The key's text; "" when the key is not held. Valid until the attributes next change.
    std::string_view Text(std::string_view key) const
    {
        std::string_view text;
        return Find(key, text) ? text : std::string_view();
    }
    // The key's byte when it is one of kKnownKeys, else 0. By length first, which leaves at
    // most two candidates.
    static constexpr unsigned char KnownKey(std::string_view key)
    {
        std::size_t known = 0;
        switch (key.size()) {
        case 2: known = 2; break;
        case 4: known = key == kKnownKeys[7] ? 7 : 9; break;
        case 5: known = 10; break;
        case 7: known = 4; break;
        case 8: known = 6; break;
        case 9: known = key == kKnownKeys[5] ? 5 : 11; break;
        case 10: known = 1; break;
        case 11: known = 8; break;
        case 13: known = 3; break;
        default: return 0;
        }
        return key == kKnownKeys[known] ? static_cast<unsigned char>(known) : 0;
    }

    // Every rendering walks these for each node: they stay inline.
    const_iterator begin() const { return const_iterator(m_block ? m_block.get() + sizeof(std::uint32_t) : nullptr); }
    const_iterator end() const
    {
        return const_iterator(m_block ? m_block.get() + sizeof(std::uint32_t) + RecordBytes() : nullptr);
    }
    bool empty() const { return !m_block; }
    unsigned size() const;
    void clear() { m_block.reset(); }

private:
    std::size_t RecordBytes() const { return m_block ? const_iterator::Length(m_block.get()) : 0; }
    // Writes the block for the sorted, duplicate-free entries.
    void Build(const Entry* sorted, std::size_t count);

    std::unique_ptr<char[]> m_block;
};

} // namespace YLMSDL_PRIVATE
