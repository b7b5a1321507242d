#pragma once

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
    void push_back(const T& element)
    {
        unsigned int index = 0;
        if (!m_items.empty())
            index = (--m_items.end())->first + 1;
        m_items.insert(pair<unsigned int, T>(index, element));
    }

    T& operator[](unsigned int index) { return m_items[index]; }

    void clear() { m_items.clear(); }

    bool empty() const { return m_items.empty(); }
    unsigned int size() const { return m_items.size(); }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    map<unsigned int, T> m_items;
};

} // namespace Common
