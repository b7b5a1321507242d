#include "report/presenter/JoinedKeyIndex.h"

namespace YLMSDL_PRIVATE {

namespace {

const std::uint64_t kHashStart = 14695981039346656037ull;

std::uint64_t hashOn(std::uint64_t hash, const std::string& text)
{
    for (unsigned char byte : text)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

bool joinedEquals(const std::string& key, const std::string& first, const std::string& second)
{
    return key.size() == first.size() + second.size() && key.compare(0, first.size(), first) == 0 &&
           key.compare(first.size(), second.size(), second) == 0;
}

} // namespace

void JoinedKeyIndex::Build(Table& table)
{
    m_table = &table;
    m_size = table.size();
    // At most half full, so that a miss ends at an empty slot soon.
    std::vector<Slot>::size_type slots = 16;
    while (slots < 2 * static_cast<std::vector<Slot>::size_type>(m_size))
        slots *= 2;
    m_slots.assign(slots, Slot{0, nullptr, nullptr});
    for (Table::iterator entry = table.begin(); entry != table.end(); ++entry) {
        const std::uint64_t hash = hashOn(kHashStart, entry->first);
        std::vector<Slot>::size_type at = hash & (slots - 1);
        while (m_slots[at].key)
            at = (at + 1) & (slots - 1);
        m_slots[at] = Slot{hash, &entry->first, &entry->second};
    }
}

bool JoinedKeyIndex::Covers(const Table& table) const
{
    return m_table == &table && m_size == table.size();
}

const std::string* JoinedKeyIndex::Find(const std::string& first, const std::string& second) const
{
    if (m_slots.empty())
        return nullptr;
    const std::uint64_t hash = hashOn(hashOn(kHashStart, first), second);
    const std::vector<Slot>::size_type mask = m_slots.size() - 1;
    for (std::vector<Slot>::size_type at = hash & mask; m_slots[at].key; at = (at + 1) & mask) {
        if (m_slots[at].hash == hash && joinedEquals(*m_slots[at].key, first, second))
            return m_slots[at].text;
    }
    return nullptr;
}

} // namespace YLMSDL_PRIVATE
