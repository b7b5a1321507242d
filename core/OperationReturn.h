#pragma once

#include "common/Convertible.h"
#include "common/List.h"
#include "core/AttributePublisher.h"
#include "core/AttributeSource.h"

#include <string>

namespace Core {

// An operation's result: an attribute set that always holds ATTR_NAME_STATUS, plus
// whatever the operation reports about its run.
class OperationReturn : public AttributePublisher, public AttributeSource, public Common::Convertible {
public:
    OperationReturn(); // a success
    explicit OperationReturn(const std::string& status);
    OperationReturn(const OperationReturn& other);
    ~OperationReturn() override;

    // Every attribute is replaced, the status included; nothing is merged.
    OperationReturn& operator=(const OperationReturn& other);
    OperationReturn& Assign(const OperationReturn& other);
    // Inserts or replaces every attribute of the other result, the status included.
    OperationReturn& Merge(const OperationReturn& other);

    // The status text is exactly ATTR_VALUE_STATUS_SUCCESS.
    bool IsSuccess() const;
};

// Results compare by success alone.
bool operator==(const OperationReturn& a, const OperationReturn& b);
bool operator!=(const OperationReturn& a, const OperationReturn& b);

// The results of a refresh or re-enumeration, in the order the operations ran.
typedef Common::list<OperationReturn> OperationReturnList;

} // namespace Core
