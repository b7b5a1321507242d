/*
 * Indexes a text map by the hash of each key, so that a lookup of two texts joined end to end
 * finds its entry without building a heap string or walking the map. Build records the map's
 * address and its first and last entries, and fills a table of slots that point into the map's
 * entries. Covers compares those three addresses with the map as it now stands, which tells a
 * caller whether to rebuild. Find first checks a length table, then joins and hashes the texts and
 * probes the slots.
 */
#include "report/presenter/JoinedKeyIndex.h"

#include <functional>
#include <string_view>

namespace YLMSDL_PRIVATE {

namespace {

std::uint64_t hashOf(std::string_view text)
{
    // Build and Find both hash through this function, so equal texts give equal stored and probed
    // hashes.
    return std::hash<std::string_view>()(text);
}

// The first and last entries' places; null for an empty table.
std::pair<const void*, const void*> endsOf(const JoinedKeyIndex::Table& table)
{
    if (table.empty())
        return std::make_pair(nullptr, nullptr);
    // Map iterators only step one place at a time, so the last entry is reached by stepping back
    // from end.
    JoinedKeyIndex::Table::const_iterator last = table.end();
    --last;
    return std::make_pair(&*table.begin(), &*last);
}

} // namespace

void JoinedKeyIndex::Build(Table& table)
{
    m_table = &table;
    const std::pair<const void*, const void*> ends = endsOf(table);
    m_firstEntry = ends.first;
    m_lastEntry = ends.second;
    std::vector<Slot>::size_type entries = 0;
    for (Table::iterator entry = table.begin(); entry != table.end(); ++entry)
        ++entries;
    // At most half full, so that a miss ends at an empty slot soon.
    std::vector<Slot>::size_type slots = 16;
    // The slot count is a power of two so that masking with slots - 1 picks a slot. For example,
    // 20 entries give 16, then 32, then 64 slots.
    while (slots < 2 * entries)
        slots *= 2;
    // A slot with a null key is empty, and an empty slot ends every probe.
    m_slots.assign(slots, Slot{0, nullptr, nullptr});
    m_keyLengths.clear();
    for (Table::iterator entry = table.begin(); entry != table.end(); ++entry) {
        if (m_keyLengths.size() <= entry->first.size())
            m_keyLengths.resize(entry->first.size() + 1);
        m_keyLengths[entry->first.size()] = true;
        const std::uint64_t hash = hashOf(entry->first);
        std::vector<Slot>::size_type at = hash & (slots - 1);
        // Linear probing: on a taken slot, step to the next one and wrap around at the end.
        while (m_slots[at].key)
            at = (at + 1) & (slots - 1);
        m_slots[at] = Slot{hash, &entry->first, &entry->second};
    }
}

bool JoinedKeyIndex::Covers(const Table& table) const
{
    const std::pair<const void*, const void*> ends = endsOf(table);
    return m_table == &table && m_firstEntry == ends.first && m_lastEntry == ends.second;
}

const std::string* JoinedKeyIndex::Find(std::string_view first, std::string_view second) const
{
    const std::string::size_type length = first.size() + second.size();
    // If Build never ran, the length table is empty, so this returns before the empty slot vector
    // is masked.
    if (length >= m_keyLengths.size() || !m_keyLengths[length])
        return nullptr;
    // Joined on the stack when it fits, as the keys of the display tables do.
    char buffer[256];
    std::string longer;
    const char* joined = buffer;
    // A joined key of up to 256 characters is built on the stack. A longer one goes into a heap
    // string.
    if (length <= sizeof buffer) {
        first.copy(buffer, first.size());
        second.copy(buffer + first.size(), second.size());
    } else {
        longer.assign(first).append(second);
        joined = longer.data();
    }
    const std::string_view key(joined, length);
    const std::uint64_t hash = hashOf(key);
    const std::vector<Slot>::size_type mask = m_slots.size() - 1;
    for (std::vector<Slot>::size_type at = hash & mask; m_slots[at].key; at = (at + 1) & mask) {
        // The stored hash is compared first, so only keys with an equal hash pay for a character
        // comparison.
        if (m_slots[at].hash == hash && *m_slots[at].key == key)
            return m_slots[at].text;
    }
    return nullptr;
}

} // namespace YLMSDL_PRIVATE
