/*
 * Records an argument failure on an operation result as two attributes, status then argument name.
 * Both are added with false as the second argument, the same flag publish() passes.
 */
#include "operations/ArgumentStatus.h"

#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

void setArgumentStatus(const char* status, const char* argumentName, Core::OperationReturn& result)
{
    namespace Return = Interface::ZOLTMod::OperationReturn;
    result.addAttribute(Core::Attribute(Return::ATTR_NAME_STATUS, Core::AttributeValue(status)), false);
    result.addAttribute(Core::Attribute(Return::ATTR_NAME_ARGUMENT_NAME, Core::AttributeValue(argumentName)), false);
}

} // namespace Operations
