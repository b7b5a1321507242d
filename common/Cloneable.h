#pragma once

namespace Common {

// Implements Base's Clone once per Derived: a copy made by Derived's copy
// constructor, owned by a new Ptr.
template <typename Base, typename Ptr, typename Derived>
class CloneableInherit : public Base {
public:
    using Base::Base;

    Ptr Clone() const override { return Ptr(new Derived(static_cast<const Derived&>(*this))); }
};

} // namespace Common
