#pragma once

#include "common/List.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "core/AttributePublisher.h"
#include "core/AttributeValue.h"
#include "core/DevicePublisher.h"
#include "core/Filter.h"
#include "core/OperationContext.h"
#include "core/VisitorDevice.h"

#include <string>

namespace Core {

class Capability;

// The base of every operation. One object serves every device of its kind in every tree,
// so its arguments and context are per-run state: a caller adds arguments just before a
// run, the device model sets the context before a pass runs it, and the device clears the
// arguments after every run.
//
// Type codes: 0 read, 1 write, 2 discover, 3 association. Run mask bits: 1 or 2 top-down
// pass, 4 association pass, 8 bottom-up pass; a pass runs only the types it is for, so a
// read with the association bit still runs top-down only.
class DeviceOperation : public VisitorDevice, public AttributePublisher, public DevicePublisher {
public:
    enum { TYPE_READ = 0, TYPE_WRITE = 1, TYPE_DISCOVER = 2, TYPE_ASSOCIATION = 3 };
    enum {
        MASK_NO_PASS = 0, // runs only when a caller performs it
        MASK_TOP_DOWN = 1 | 2,
        MASK_ASSOCIATION = 4,
        MASK_BOTTOM_UP = 8,
        MASK_TOP_DOWN_AND_ASSOCIATION = MASK_TOP_DOWN | MASK_ASSOCIATION,
        MASK_EVERY_PASS = MASK_TOP_DOWN_AND_ASSOCIATION | MASK_BOTTOM_UP
    };

    // How an argument is meant. Callers apply values with ACTION_APPLY; the argument
    // completion of capability trees makes the relative ones.
    enum EnAction {
        ACTION_RELATIVE_DEFAULT = 1,
        ACTION_REMOVE = 2,
        ACTION_RELATIVE = 4,
        ACTION_APPLY = 8
    };

    // (action, (name, value)).
    typedef Common::pair<EnAction, Common::pair<std::string, AttributeValue> > Argument;
    typedef Common::list<Argument> ArgumentList;
    typedef ArgumentList::const_iterator ArgumentIterator;

    explicit DeviceOperation(int mask);
    virtual ~DeviceOperation() = 0;

    // The operation's argument tree on the device asked about; by default a new empty one.
    virtual Common::shared_ptr<Capability> pCapabilityImpl(Common::shared_ptr<Device> device);
    virtual std::string pNameImpl() const = 0;
    virtual int pTypeImpl() const = 0;
    // A new filter at every call; by default one that accepts every device.
    virtual Common::shared_ptr<Filter> pFilterImpl() const;

    std::string name() const;
    int type() const;
    int mask() const;
    Common::shared_ptr<Filter> filter() const;
    // Same name and same type code.
    bool isSameOperation(const DeviceOperation& other) const;

    Common::shared_ptr<OperationContext> context() const;
    void setContext(const Common::shared_ptr<OperationContext>& context);

    // Replaces an equal argument, which then moves to the end.
    void addArgument(const Argument& argument);
    void removeArgument(const Argument& argument);
    bool hasArgument(const std::string& name) const;
    // The first argument of the name; a text value "" when there is none.
    AttributeValue getArgument(const std::string& name) const;
    std::string getArgumentString(const std::string& name) const;
    bool argumentEquals(const std::string& name, const std::string& text) const;
    ArgumentIterator argumentsBegin() const;
    ArgumentIterator argumentsEnd() const;
    void clearArguments();

    // Checks the arguments against the capability tree for the device and adds the
    // defaults of those not given: 0 when all is well, 1 when a required argument is
    // missing without a default, 2 when a given value is not listed. Built with the
    // capability finder.
    int validateArguments(Common::shared_ptr<Device> device);

private:
    ArgumentIterator FindArgument(const std::string& name) const;

    int m_mask;
    ArgumentList m_arguments;
    Common::shared_ptr<OperationContext> m_context;
};

} // namespace Core
