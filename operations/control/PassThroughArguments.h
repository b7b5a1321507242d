#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/FilterReturn.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"

#include <string>

// The pass-through operations take the caller's command object or request record as a pointer
// held in an argument. A pointer is taken only when the held value is of exactly the expected
// pointer type (a derived command's pointer type is refused: the caller converts it first) and
// is not null; it is never owned.
namespace Operations {

template <typename T>
T* argumentPointer(const Core::DeviceOperation& operation, const std::string& name)
{
    const Core::AttributeValue value = operation.getArgument(name);
    T* const* held = value.GetAs<T*>();
    return held ? *held : nullptr;
}

// Runs the caller's command held in the argument on the transport, publishing a failure as
// execute-and-report does; anything else held makes the result ARGUMENT_INVALID.
template <typename Command, typename Transport>
void sendCommandArgument(const Core::DeviceOperation& operation, const char* name, Transport& transport,
                         Core::OperationReturn& result)
{
    Command* command = argumentPointer<Command>(operation, name);
    if (command == nullptr)
        setArgumentStatus(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, result);
    else
        executeAndReport(*command, transport, result);
}

// Available on a device that offers the transport; otherwise unavailable for the reason.
template <typename Transport>
class TransportFilter : public Core::Filter {
public:
    explicit TransportFilter(const char* reason) : m_reason(reason) {}

    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        if (!device || dynamic_cast<Transport*>(device.get()) == nullptr)
            answer.setUnavailable(m_reason);
        return answer;
    }

private:
    const char* m_reason;
};

} // namespace Operations
