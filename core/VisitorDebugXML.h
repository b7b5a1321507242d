#pragma once

#include "common/OutputStream.h"
#include "common/SharedPtr.h"
#include "core/VisitorDevice.h"

#include <string>

namespace Core {
class AttributeSource;
class AttributeValue;
class Capability;
} // namespace Core

// Writes a device and everything below it as XML-like text: attributes, available
// operations with their capability trees, refused operations, associations and, nested,
// the children. Nothing is escaped and no line breaks are written.
class VisitorDebugXML : public Core::VisitorDevice {
public:
    explicit VisitorDebugXML(Common::shared_ptr<Common::OutputStream> output);
    ~VisitorDebugXML() override;

    Core::OperationReturn visit(Core::Device& device) override;
    void writeCapability(Core::Capability& capability);

private:
    // The device's pointer comes down from its parent's child list: looking it up with
    // GetSharedThis would walk the siblings of every device.
    void writeDevice(Core::Device& device, const Common::shared_ptr<Core::Device>& self);
    void write(const std::string& text);
    // ' name="text"' for each attribute.
    void writeAttributes(const Core::AttributeSource& source);
    void writeOperations(Core::Device& device, const Common::shared_ptr<Core::Device>& self);
    void writeUnavailableOperations(Core::Device& device);
    void writeAssociations(Core::Device& device);
    void appendText(const Core::AttributeValue& value);
    // Writes m_element, the element or attribute text being put together.
    void writeElement();

    Common::shared_ptr<Common::OutputStream> m_output;
    // Reused for every element, so that a large tree's dump makes no text per attribute.
    std::string m_element;
};
