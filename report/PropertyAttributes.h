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
// order: key length (32 bits), key, text length (32 bits), text. Lengths are copied in and
// out byte by byte, so a record needs no alignment.
class PropertyAttributes {
public:
    struct Entry {
        std::string_view first;
        std::string_view second;
    };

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
            const std::uint32_t keyLength = Length(record);
            const char* key = record + sizeof(std::uint32_t);
            const std::uint32_t textLength = Length(key + keyLength);
            const char* text = key + keyLength + sizeof(std::uint32_t);
            entry.first = std::string_view(key, keyLength);
            entry.second = std::string_view(text, textLength);
            return text + textLength;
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

    // Whether the key is held, and its text in `text` when it is.
    bool Find(std::string_view key, std::string_view& text) const;
    // The key's text; "" when the key is not held. Valid until the attributes next change.
    std::string_view Text(std::string_view key) const;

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
