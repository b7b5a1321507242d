#pragma once

#include "common/Convertible.h"

namespace Common {

template <typename A, typename B>
class pair : public Convertible {
public:
    // Both members are value-initialised: numbers 0, strings empty. The end
    // position of a map dereferences to such a pair.
    pair() : first(), second() {}
    pair(const A& a, const B& b) : first(a), second(b) {}

    A first;
    B second;
};

template <typename A, typename B>
bool operator==(const pair<A, B>& a, const pair<A, B>& b)
{
    return a.first == b.first && a.second == b.second;
}

template <typename A, typename B>
bool operator!=(const pair<A, B>& a, const pair<A, B>& b)
{
    return !(a == b);
}

} // namespace Common
