#pragma once

#include <limits>

#include "common/Map.h"

namespace Common {

// An index-to-element map: indexing an absent position creates a default
// element there, and push_back appends after the largest index in use.
template <typename T>
class vector {
public:
    typedef T value_type;
    typedef typename map<unsigned int, T>::iterator iterator;
    typedef typename map<unsigned int, T>::const_iterator const_iterator;

    virtual ~vector() {}

    // Appending after the largest index (not at size()) keeps an element that
    // operator[] created beyond the end from being overwritten.
    void push_back(const T& element) { m_items.insert(pair<unsigned int, T>(nextIndex(), element)); }

    T& operator[](unsigned int index) { return m_items[index]; }

    void clear() { m_items.clear(); }

    bool empty() const { return m_items.empty(); }
    unsigned int size() const { return m_items.size(); }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    // After the largest index in use; when that is the last index there is,
    // the first free one, since wrapping to 0 would overwrite element 0.
    unsigned int nextIndex() const
    {
        if (m_items.empty())
            return 0;
        const unsigned int largest = (--m_items.end())->first;
        if (largest != std::numeric_limits<unsigned int>::max())
            return largest + 1;
        unsigned int index = 0;
        for (const_iterator it = m_items.begin(); it != m_items.end() && it->first == index; ++it)
            ++index;
        return index;
    }

    map<unsigned int, T> m_items;
};

} // namespace Common
