#pragma once

#include <iterator>

namespace Common {

// First position in [first, last) whose element equals value by the element
// type's own equality; last when none does.
template <typename Iterator, typename Value>
Iterator find(Iterator first, Iterator last, const Value& value)
{
    for (; first != last; ++first) {
        if (*first == value)
            return first;
    }
    return last;
}

// The predicate is handed a copy of each element, never the element itself.
template <typename Iterator, typename Predicate>
Iterator find_if(Iterator first, Iterator last, Predicate predicate)
{
    typedef typename std::iterator_traits<Iterator>::value_type Element;
    for (; first != last; ++first) {
        Element element(*first);
        if (predicate(element))
            return first;
    }
    return last;
}

// Neighbour-exchange sort over a list range: values move, nodes stay. Each
// pass exchanges a pair whenever predicate(copy of element, successor) is
// false, so equal neighbours are exchanged too (the sort is not stable).
template <typename Iterator, typename Predicate>
void sort(Iterator first, Iterator last, Predicate predicate)
{
    typedef typename std::iterator_traits<Iterator>::value_type Element;
    unsigned int count = 0;
    for (Iterator it = first; it != last; ++it)
        ++count;
    for (unsigned int pass = count; pass >= 2; --pass) {
        Iterator current = first;
        for (unsigned int i = 1; i < pass; ++i) {
            Iterator successor = current;
            ++successor;
            Element element(*current);
            if (!predicate(element, *successor)) {
                *current = *successor;
                *successor = element;
            }
            current = successor;
        }
    }
}

} // namespace Common
