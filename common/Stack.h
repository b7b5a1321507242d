#pragma once

#include "common/Convertible.h"
#include "common/List.h"

namespace Common {

// Hands its elements out first in, first out: top is the earliest pushed.
template <typename T>
class stack : public Convertible {
public:
    void push(const T& element) { m_items.push_back(element); }

    // On an empty stack top reads the sentinel's default value and pop does nothing.
    T& top() { return *m_items.begin(); }
    void pop()
    {
        if (!m_items.empty())
            m_items.erase(m_items.begin());
    }

    bool empty() const { return m_items.empty(); }
    unsigned int size() const { return m_items.size(); }

private:
    list<T> m_items;
};

} // namespace Common
