#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "report/PropertyAttributes.h"

namespace YLMSDL_PRIVATE {

// A node's attributes as they are worked out, set on the node at once: one block per node.
// One draft serves node after node, so that its texts keep their room.
class AttributeDraft {
public:
    // Forgets what a node left unapplied.
    void Reset()
    {
        m_count = 0;
        m_flushed.clear();
    }
    // The text under the key, added empty when the draft does not hold it yet. The key's
    // characters must last until the node's texts are applied: literals and the walk's
    // display names do.
    std::string& Text(std::string_view key)
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_keys[i] == key)
                return m_texts[i];
        }
        if (m_count == kMost)
            Flush();
        m_keys[m_count] = key;
        m_texts[m_count].clear();
        return m_texts[m_count++];
    }
    // The text under the key; "" when the draft does not hold it.
    std::string_view Peek(std::string_view key) const
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_keys[i] == key)
                return m_texts[i];
        }
        return m_flushed.Text(key);
    }
    // Sets the texts on the node in one block and empties the draft for the next node.
    void ApplyTo(PropertyAttributes& attributes)
    {
        Flush();
        attributes = std::move(m_flushed);
        Reset();
    }

private:
    // A node with more attributes than the draft holds keeps the first ones in a block of
    // its own until the rest are done; none of the dumped kinds has that many.
    void Flush()
    {
        PropertyAttributes::Entry entries[kMost];
        for (std::size_t i = 0; i < m_count; ++i)
            entries[i] = PropertyAttributes::Entry{m_keys[i], m_texts[i]};
        m_flushed.Assign(entries, m_count);
        m_count = 0;
    }

    static const std::size_t kMost = 12;
    std::string_view m_keys[kMost];
    std::string m_texts[kMost];
    std::size_t m_count = 0;
    PropertyAttributes m_flushed;
};

} // namespace YLMSDL_PRIVATE
