#pragma once

#include "core/Attribute.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Core {

// A hashed index of the names of one attribute set, beside the set's sorted list: a lookup in
// a device's attributes then reads a few slots instead of walking dozens of list nodes spread
// over the heap, each a likely cache miss once the tree outgrows the caches. It holds positions
// in the set: its owner tells it of every entry that comes or goes, and drops it when the
// whole set is replaced.
class AttributeNameIndex {
public:
    typedef AttributeMap::iterator Position;

    // A set whose lookup walked this many entries is worth an index.
    static const unsigned WORTH_INDEXING = 12;

    bool Built() const { return !m_slots.empty(); }
    // Indexes every entry of the set as it stands.
    void Build(AttributeMap& attributes);
    // After a new entry went into an indexed set.
    void Add(Position position);
    // Before the named entry leaves an indexed set.
    void Remove(const std::string& name);
    void Drop();
    // The entry of that name; end when the set holds none.
    Position Find(const std::string& name, Position end) const;

private:
    struct Slot {
        std::size_t hash;
        AttributeMap::Node* node;
    };

    static std::size_t HashOf(const std::string& name);
    void Place(std::size_t hash, AttributeMap::Node* node);
    void Grow();

    // Open addressing with linear probing; a power of two long, at most three quarters full.
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace Core
