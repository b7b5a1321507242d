/*
 * Holds the state every operation shares: its run mask, a per-run list of arguments and a context
 * pointer, along with default capability and filter objects. Names and type codes come from the
 * subclass through the virtual pNameImpl and pTypeImpl.
 */
#include "core/DeviceOperation.h"

#include "core/Capability.h"

namespace Core {

namespace {

// Both values held, of the same type and equal: a value that holds nothing equals nothing.
bool sameArgument(const DeviceOperation::Argument& a, const DeviceOperation::Argument& b)
{
    return a.first == b.first && a.second.first == b.second.first && a.second.second == b.second.second;
}

} // namespace

DeviceOperation::DeviceOperation(int mask) : m_mask(mask) {}

DeviceOperation::~DeviceOperation() {}

Common::shared_ptr<Capability> DeviceOperation::pCapabilityImpl(Common::shared_ptr<Device>)
{
    return Common::shared_ptr<Capability>(new Capability());
}

Common::shared_ptr<Filter> DeviceOperation::pFilterImpl() const { return Common::shared_ptr<Filter>(new NullFilter()); }

std::string DeviceOperation::name() const { return pNameImpl(); }

int DeviceOperation::type() const { return pTypeImpl(); }

int DeviceOperation::mask() const { return m_mask; }

Common::shared_ptr<Filter> DeviceOperation::filter() const { return pFilterImpl(); }

bool DeviceOperation::isSameOperation(const DeviceOperation& other) const
{
    // Compares through the virtual name and type, so objects of different classes with the same
    // name and type code count as the same.
    return name() == other.name() && type() == other.type();
}

Common::shared_ptr<OperationContext> DeviceOperation::context() const { return m_context; }

// Assigning a pointer that shares the held one's count changes nothing.
void DeviceOperation::setContext(const Common::shared_ptr<OperationContext>& context) { m_context = context; }

void DeviceOperation::addArgument(const Argument& argument)
{
    // Only an argument equal in action, name and value is replaced. One of the same name with
    // another value or action stays, so adding (APPLY, (x, 1)) then (APPLY, (x, 2)) keeps both,
    // and getArgument of x gives 1.
    removeArgument(argument);
    m_arguments.push_back(argument);
}

void DeviceOperation::removeArgument(const Argument& argument)
{
    for (ArgumentList::iterator it = m_arguments.begin(); it != m_arguments.end(); ++it) {
        // Removes the first equal entry only.
        if (sameArgument(*it, argument)) {
            m_arguments.erase(it);
            return;
        }
    }
}

DeviceOperation::ArgumentIterator DeviceOperation::FindArgument(const std::string& name) const
{
    ArgumentIterator it = m_arguments.begin();
    // Matches on name alone, whatever the action.
    while (it != m_arguments.end() && it->second.first != name)
        ++it;
    return it;
}

bool DeviceOperation::hasArgument(const std::string& name) const { return FindArgument(name) != m_arguments.end(); }

AttributeValue DeviceOperation::getArgument(const std::string& name) const
{
    ArgumentIterator found = FindArgument(name);
    return found != m_arguments.end() ? found->second.second : AttributeValue();
}

std::string DeviceOperation::getArgumentString(const std::string& name) const
{
    ArgumentIterator found = FindArgument(name);
    return found != m_arguments.end() ? found->second.second.GetText() : std::string();
}

bool DeviceOperation::argumentEquals(const std::string& name, const std::string& text) const
{
    // The name is checked first, so a missing argument does not equal the empty text its default
    // value would give.
    return hasArgument(name) && getArgumentString(name) == text;
}

DeviceOperation::ArgumentIterator DeviceOperation::argumentsBegin() const { return m_arguments.begin(); }

DeviceOperation::ArgumentIterator DeviceOperation::argumentsEnd() const { return m_arguments.end(); }

void DeviceOperation::clearArguments() { m_arguments.clear(); }

} // namespace Core
