/*
 * Builds operation results as attribute sets carrying a status attribute. The constructors store
 * the status, Assign and Merge copy attributes from another result, and success is read back by
 * comparing the status text.
 */
#include "core/OperationReturn.h"

#include "core/vocabulary/ZOLTMod.h"

namespace Core {

namespace Names = Interface::ZOLTMod::OperationReturn;

OperationReturn::OperationReturn()
{
    SetAttribute(Attribute(Names::ATTR_NAME_STATUS, AttributeValue(Names::ATTR_VALUE_STATUS_SUCCESS)));
}

OperationReturn::OperationReturn(const std::string& status)
{
    SetAttribute(Attribute(Names::ATTR_NAME_STATUS, AttributeValue(status)));
}

// Only the bases are copied here; unlike the other constructors, this one sets no status of its
// own.
OperationReturn::OperationReturn(const OperationReturn& other)
    : AttributePublisher(other), AttributeSource(other), Common::Convertible(other)
{
}

OperationReturn::~OperationReturn() {}

OperationReturn& OperationReturn::operator=(const OperationReturn& other) { return Assign(other); }

OperationReturn& OperationReturn::Assign(const OperationReturn& other)
{
    AssignAttributes(other);
    return *this;
}

OperationReturn& OperationReturn::Merge(const OperationReturn& other)
{
    // Merging a result into itself would change nothing, so that case is skipped.
    if (this != &other)
        MergeAttributes(other);
    return *this;
}

bool OperationReturn::IsSuccess() const
{
    // Any other status counts as failure, an empty one included: a result built with status
    // "error" fails.
    return GetAttributeString(Names::ATTR_NAME_STATUS) == Names::ATTR_VALUE_STATUS_SUCCESS;
}

bool operator==(const OperationReturn& a, const OperationReturn& b) { return a.IsSuccess() == b.IsSuccess(); }

bool operator!=(const OperationReturn& a, const OperationReturn& b) { return !(a == b); }

} // namespace Core
