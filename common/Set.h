/*
 * A set of unique keys kept as a map from each key to a dummy char, whose nodes are list nodes
 * holding pair<T, char>. SetIterator walks those nodes through their next and prev links and
 * yields each pair's first member, so the set iterates in the map's order. insert, find, begin and
 * end turn map iterators into set iterators through their node pointers.
 */
#pragma once

#include <cstddef>
#include <iterator>

#include "common/Map.h"

namespace Common {

// Iterates a set's inner map and yields the keys.
template <typename T, typename Ref, typename Ptr>
class SetIterator {
public:
    typedef std::bidirectional_iterator_tag iterator_category;
    typedef T value_type;
    typedef std::ptrdiff_t difference_type;
    typedef Ptr pointer;
    typedef Ref reference;
    // Must be the node type of map<T, char>, since set builds these iterators from that map's
    // nodes.
    typedef ListNode<pair<T, char>> Node;

    SetIterator() : m_node(nullptr) {}
    explicit SetIterator(Node* node) : m_node(node) {}

    Ref operator*() const { return m_node->value.first; }
    Ptr operator->() const { return &m_node->value.first; }

    SetIterator& operator++()
    {
        // No bounds check: the node's next link is followed as it is.
        m_node = m_node->next;
        return *this;
    }
    SetIterator operator++(int)
    {
        SetIterator old(*this);
        m_node = m_node->next;
        return old;
    }
    SetIterator& operator--()
    {
        // Likewise follows prev with no check, so decrementing from end relies on the map's end
        // node having a prev link.
        m_node = m_node->prev;
        return *this;
    }
    SetIterator operator--(int)
    {
        SetIterator old(*this);
        m_node = m_node->prev;
        return old;
    }

    bool operator==(const SetIterator& other) const { return m_node == other.m_node; }
    bool operator!=(const SetIterator& other) const { return m_node != other.m_node; }

    Node* node() const { return m_node; }

private:
    Node* m_node;
};

template <typename T>
class set {
public:
    typedef T value_type;
    // Keys order the set, so they are never handed out for writing.
    typedef SetIterator<T, const T&, const T*> iterator;
    typedef iterator const_iterator;

    virtual ~set() {}

    pair<iterator, bool> insert(const T& key)
    {
        // The char is only a placeholder; the bool is passed on unchanged from the map's insert.
        pair<typename map<T, char>::iterator, bool> result = m_keys.insert(pair<T, char>(key, 0));
        return pair<iterator, bool>(iterator(result.first.node()), result.second);
    }

    // A missing key gives whatever node the map's lookup returns for it, converted as it is.
    iterator find(const T& key) const { return iterator(m_keys.lookup(key).node()); }

    iterator begin() const { return iterator(m_keys.begin().node()); }
    iterator end() const { return iterator(m_keys.end().node()); }

    bool empty() const { return m_keys.empty(); }
    unsigned int size() const { return m_keys.size(); }

private:
    map<T, char> m_keys;
};

} // namespace Common
