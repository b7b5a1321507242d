/*
 * Keeps a linear-probing hash table of node pointers into one attribute map, keyed by name, so a
 * lookup probes a few slots instead of walking the map. Build fills the table from the whole map,
 * Add and Remove track single entries, Grow doubles it, and Drop frees it, which makes Built false
 * until the next Build. Each slot keeps the name's full hash, so probes compare hashes before
 * names and Grow re-places entries without hashing again.
 */
#include "core/AttributeNameIndex.h"

#include <functional>

namespace Core {

std::size_t AttributeNameIndex::HashOf(const std::string& name) { return std::hash<std::string>()(name); }

void AttributeNameIndex::Build(AttributeMap& attributes)
{
    std::size_t entries = 0;
    for (Position position = attributes.begin(); position != attributes.end(); ++position)
        ++entries;
    // Doubles from 16 until the table stays under three quarters full with a spare slot: 12
    // entries need 12 × 4 + 4 = 52 > 48, so 32 slots; 40 entries need 164, so 64.
    std::size_t length = 16;
    while (length * 3 < entries * 4 + 4)
        length *= 2;
    m_slots.assign(length, Slot{0, nullptr});
    m_count = 0;
    for (Position position = attributes.begin(); position != attributes.end(); ++position)
        Place(HashOf(position->first), position.node());
}

void AttributeNameIndex::Add(Position position)
{
    if (!Built())
        return;
    // Growing before placing keeps an empty slot for every probe to stop at: with 32 slots and 24
    // entries, 25 × 4 = 100 > 96, so the table becomes 64 slots first.
    if ((m_count + 1) * 4 > m_slots.size() * 3)
        Grow();
    Place(HashOf(position->first), position.node());
}

// Backward-shift deletion: each later entry of the run moves into the hole when the hole lies
// on its way from its own slot, so that no lookup stops short of it.
void AttributeNameIndex::Remove(const std::string& name)
{
    if (!Built())
        return;
    const std::size_t hash = HashOf(name);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = hash & mask;
    while (m_slots[hole].node && !(m_slots[hole].hash == hash && m_slots[hole].node->value.first == name))
        hole = (hole + 1) & mask;
    // A name the index does not hold leaves the table as it is.
    if (!m_slots[hole].node)
        return;
    for (std::size_t next = (hole + 1) & mask; m_slots[next].node; next = (next + 1) & mask) {
        const std::size_t home = m_slots[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot{0, nullptr};
    --m_count;
}

void AttributeNameIndex::Drop()
{
    // Swapping with an empty vector releases the storage, which clear would keep.
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
}

AttributeNameIndex::Position AttributeNameIndex::Find(const std::string& name, Position end) const
{
    const std::size_t hash = HashOf(name);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (!slot.node)
            return end;
        if (slot.hash == hash && slot.node->value.first == name)
            return Position(slot.node);
    }
}

void AttributeNameIndex::Place(std::size_t hash, AttributeMap::Node* node)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    while (m_slots[at].node)
        at = (at + 1) & mask;
    m_slots[at] = Slot{hash, node};
    ++m_count;
}

void AttributeNameIndex::Grow()
{
    std::vector<Slot> old(m_slots.size() * 2, Slot{0, nullptr});
    old.swap(m_slots);
    m_count = 0;
    for (const Slot& slot : old) {
        if (slot.node)
            Place(slot.hash, slot.node);
    }
}

} // namespace Core
