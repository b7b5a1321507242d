#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace Common {

template <typename T>
struct ListNode {
    // The sentinel: linked to itself, its value default (value-initialised)
    // because dereferencing the end position reads it.
    ListNode() : next(this), prev(this), value() {}
    explicit ListNode(const T& v) : next(nullptr), prev(nullptr), value(v) {}
    explicit ListNode(T&& v) : next(nullptr), prev(nullptr), value(std::move(v)) {}

    ListNode* next;
    ListNode* prev;
    T value;
};

template <typename T, typename Ref, typename Ptr>
class ListIterator {
public:
    typedef std::bidirectional_iterator_tag iterator_category;
    typedef T value_type;
    typedef std::ptrdiff_t difference_type;
    typedef Ptr pointer;
    typedef Ref reference;
    typedef ListNode<T> Node;

    ListIterator() : m_node(nullptr) {}
    explicit ListIterator(Node* node) : m_node(node) {}

    // A mutable iterator converts to a constant one, not the other way round.
    template <typename R2, typename P2, typename R = Ref,
              typename = std::enable_if_t<std::is_const<std::remove_reference_t<R>>::value>>
    ListIterator(const ListIterator<T, R2, P2>& other) : m_node(other.node())
    {
    }

    Ref operator*() const { return m_node->value; }
    Ptr operator->() const { return &m_node->value; }

    ListIterator& operator++()
    {
        m_node = m_node->next;
        return *this;
    }
    ListIterator operator++(int)
    {
        ListIterator old(*this);
        m_node = m_node->next;
        return old;
    }
    ListIterator& operator--()
    {
        m_node = m_node->prev;
        return *this;
    }
    ListIterator operator--(int)
    {
        ListIterator old(*this);
        m_node = m_node->prev;
        return old;
    }

    template <typename R2, typename P2>
    bool operator==(const ListIterator<T, R2, P2>& other) const
    {
        return m_node == other.node();
    }
    template <typename R2, typename P2>
    bool operator!=(const ListIterator<T, R2, P2>& other) const
    {
        return m_node != other.node();
    }

    Node* node() const { return m_node; }

private:
    Node* m_node;
};

// Circular doubly linked list through a sentinel node that is allocated when
// the first element goes in; a list that never held one owns no memory, and
// walking it allocates nothing.
template <typename T>
class list {
public:
    typedef T value_type;
    typedef ListNode<T> Node;
    typedef ListIterator<T, T&, T*> iterator;
    typedef ListIterator<T, const T&, const T*> const_iterator;

    list() : m_head(nullptr), m_created(false) {}
    list(const list& other) : m_head(nullptr), m_created(false) { append(other); }
    ~list()
    {
        if (m_created) {
            clear();
            delete m_head;
        }
    }

    list& operator=(const list& other)
    {
        if (this != &other) {
            clear();
            append(other);
        }
        return *this;
    }

    iterator begin() { return iterator(walked()->next); }
    iterator end() { return iterator(walked()); }
    const_iterator begin() const { return const_iterator(walked()->next); }
    const_iterator end() const { return const_iterator(walked()); }

    bool empty() const { return !m_created || m_head->next == m_head; }

    unsigned int size() const
    {
        unsigned int n = 0;
        if (m_created) {
            for (const Node* node = m_head->next; node != m_head; node = node->next)
                ++n;
        }
        return n;
    }

    void push_back(const T& value) { insert(end(), value); }
    void push_back(T&& value) { insert(end(), std::move(value)); }

    iterator insert(const_iterator position, const T& value) { return link(position, new Node(value)); }
    // Takes the value over instead of copying it.
    iterator insert(const_iterator position, T&& value) { return link(position, new Node(std::move(value))); }

    // The end position holds no element: erasing it changes nothing.
    iterator erase(const_iterator position)
    {
        Node* node = position.node();
        if (node == nullptr || node == unused() || node == m_head)
            return end();
        Node* following = node->next;
        node->prev->next = following;
        following->prev = node->prev;
        delete node;
        return iterator(following);
    }

    void clear()
    {
        if (!m_created)
            return;
        Node* node = m_head->next;
        while (node != m_head) {
            Node* following = node->next;
            delete node;
            node = following;
        }
        m_head->next = m_head;
        m_head->prev = m_head;
    }

private:
    // Puts a new node before the position.
    iterator link(const_iterator position, Node* node)
    {
        Node* at = position.node() == unused() ? head() : position.node();
        node->next = at;
        node->prev = at->prev;
        at->prev->next = node;
        at->prev = node;
        return iterator(node);
    }

    // The end position of every list that has no sentinel of its own yet: nothing is
    // ever linked to it (insert and erase put it aside), so threads may read it at once,
    // and its value is the default that an absent entry reads as. Never freed, so that
    // lists walked while the program ends still find it.
    static Node* unused()
    {
        static Node* const sentinel = new Node();
        return sentinel;
    }

    Node* walked() const { return m_created ? m_head : unused(); }

    Node* head()
    {
        if (!m_created) {
            m_head = new Node();
            m_created = true;
        }
        return m_head;
    }

    void append(const list& other)
    {
        if (!other.m_created)
            return;
        for (const Node* node = other.m_head->next; node != other.m_head; node = node->next)
            push_back(node->value);
    }

    Node* m_head;
    bool m_created;
};

} // namespace Common

#include "common/Algorithm.h"
