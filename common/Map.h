#pragma once

#include "common/Convertible.h"
#include "common/List.h"
#include "common/Pair.h"

#include <utility>

namespace Common {

// Key order of maps and sets: the key type's own less-than (for std::string a
// byte-wise unsigned comparison, shorter prefix first).
template <typename K>
struct less {
    bool operator()(const K& a, const K& b) const { return a < b; }
};

// A key-sorted list of pairs with a one-entry lookup cache. Unlike a standard
// associative container, insert replaces the value of an existing key.
template <typename K, typename V, typename Compare = less<K>>
class map : public Convertible {
public:
    typedef K key_type;
    typedef V mapped_type;
    typedef pair<K, V> value_type;
    typedef list<value_type> EntryList;
    typedef typename EntryList::Node Node;
    typedef typename EntryList::iterator iterator;
    typedef typename EntryList::const_iterator const_iterator;

    map() : m_entries(), m_cacheValid(false), m_cachedKey(), m_cachedNode(nullptr) {}
    map(const map& other)
        : Convertible(other), m_entries(other.m_entries), m_cacheValid(false), m_cachedKey(),
          m_cachedNode(nullptr)
    {
    }

    map& operator=(const map& other)
    {
        if (this != &other) {
            m_cacheValid = false;
            m_entries = other.m_entries;
        }
        return *this;
    }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    bool empty() const { return m_entries.empty(); }
    unsigned int size() const { return m_entries.size(); }

    // Remembers the answer, a miss included.
    iterator find(const K& key) { return iterator(search(key, true)); }
    const_iterator find(const K& key) const { return const_iterator(search(key, true)); }

    // Same answer as find, leaving the cache as it was.
    iterator lookup(const K& key) { return iterator(search(key, false)); }
    const_iterator lookup(const K& key) const { return const_iterator(search(key, false)); }

    pair<iterator, bool> insert(const value_type& entry)
    {
        Node* found = search(entry.first, false);
        if (found != sentinel()) {
            found->value.second = entry.second;
            return pair<iterator, bool>(iterator(found), false);
        }
        iterator added = m_entries.insert(position(entry.first), entry);
        remember(entry.first, added.node());
        return pair<iterator, bool>(added, true);
    }

    // The same, taking the entry over.
    pair<iterator, bool> insert(value_type&& entry)
    {
        Node* found = search(entry.first, false);
        if (found != sentinel()) {
            found->value.second = std::move(entry.second);
            return pair<iterator, bool>(iterator(found), false);
        }
        iterator added = m_entries.insert(position(entry.first), std::move(entry));
        remember(added->first, added.node());
        return pair<iterator, bool>(added, true);
    }

    V& operator[](const K& key)
    {
        Node* found = search(key, false);
        if (found == sentinel())
            found = insert(value_type(key, V())).first.node();
        return found->value.second;
    }

    void erase(const K& key)
    {
        Node* found = search(key, false);
        if (found == sentinel())
            return;
        remember(key, sentinel());
        m_entries.erase(iterator(found));
    }

    // The end position holds no entry: erasing it changes nothing.
    iterator erase(const_iterator position)
    {
        if (position.node() == nullptr || position.node() == sentinel())
            return end();
        if (m_cacheValid && m_cachedNode == position.node())
            m_cacheValid = false;
        return m_entries.erase(position);
    }

    void clear()
    {
        m_cacheValid = false;
        m_entries.clear();
    }

private:
    Node* sentinel() const { return m_entries.end().node(); }

    // Where a new key goes to keep the order.
    iterator position(const K& key)
    {
        iterator at = begin();
        while (at != end() && m_less(at->first, key))
            ++at;
        return at;
    }

    Node* search(const K& key, bool rememberAnswer) const
    {
        Node* end = sentinel();
        if (m_cacheValid && m_cachedKey == key)
            return m_cachedNode;
        Node* node = end->next;
        while (node != end && !(node->value.first == key))
            node = node->next;
        if (rememberAnswer)
            remember(key, node);
        return node;
    }

    void remember(const K& key, Node* node) const
    {
        m_cachedKey = key;
        m_cachedNode = node;
        m_cacheValid = true;
    }

    EntryList m_entries;
    // The cache may be refreshed by a search on a constant map.
    mutable bool m_cacheValid;
    mutable K m_cachedKey;
    mutable Node* m_cachedNode;
    Compare m_less;
};

} // namespace Common
