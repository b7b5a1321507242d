#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/DeviceOperation.h"

namespace Core {

// A device kind's enabled operations, reached from any device of the kind by a cross
// cast from Core::Device. Every device of a kind, in every tree, shares one list.
class OperationRegistry {
public:
    typedef Common::list<Common::shared_ptr<Core::DeviceOperation> > OperationList;
    typedef OperationList::iterator iterator;

    virtual iterator begin() = 0;
    virtual iterator end() = 0;
    virtual void add(const Common::shared_ptr<Core::DeviceOperation>& operation) = 0;
    virtual ~OperationRegistry() = default;
};

} // namespace Core

// The operation list of one device kind; the object itself holds nothing, so any
// instance, or none, reaches the same static list.
template <class Kind>
class DeviceOperationRegistry : public Core::OperationRegistry {
public:
    static OperationList sm_operations;

    iterator begin() override { return sm_operations.begin(); }
    iterator end() override { return sm_operations.end(); }
    void add(const Common::shared_ptr<Core::DeviceOperation>& operation) override
    {
        sm_operations.push_back(operation);
    }
};

// Defined once here for every kind, so that the registrations can fill a kind's list
// before the kind's own source exists.
template <class Kind>
Core::OperationRegistry::OperationList DeviceOperationRegistry<Kind>::sm_operations;
