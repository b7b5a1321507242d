/*
 * Holds a filter's answer: a flag plus the attributes inherited from its two bases. Copying
 * carries over both, and setUnavailable clears the flag and stores the reason.
 */
#include "core/FilterReturn.h"

#include "core/vocabulary/ZOLTMod.h"

namespace Core {

FilterReturn::FilterReturn() : available(true) {}

FilterReturn::FilterReturn(const FilterReturn& other)
    : AttributePublisher(other), AttributeSource(other), available(other.available)
{
}

FilterReturn::~FilterReturn() {}

FilterReturn& FilterReturn::operator=(const FilterReturn& other)
{
    // Assignment copies the attributes and then the flag, taking the other answer over whole.
    AssignAttributes(other);
    available = other.available;
    return *this;
}

FilterReturn& FilterReturn::setUnavailable(const char* reason)
{
    available = false;
    SetAttribute(Attribute(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                           AttributeValue(reason)));
    // Returns itself, so a refusal can be built and returned in one expression.
    return *this;
}

} // namespace Core
