/*
 * Writes a device tree to an output stream as debug XML. visit starts at one device, and
 * writeDevice emits an element named by the device's type. Inside it come one Attribute element
 * per attribute, the operations with their capability trees, the unavailable operations, the
 * associations listed by their members' unique ids, and then each child recursively before the
 * closing tag. Every piece goes straight to the stream as it is built.
 */
#include "core/VisitorDebugXML.h"

#include "core/AttributeValue.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "core/vocabulary/ZOLTMod.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

VisitorDebugXML::VisitorDebugXML(Common::shared_ptr<Common::OutputStream> output) : m_output(output) {}

VisitorDebugXML::~VisitorDebugXML() {}

Core::OperationReturn VisitorDebugXML::visit(Core::Device& device)
{
    // The pointer the device's owners hold is passed along, because an operation's capability is
    // asked for with it.
    writeDevice(device, device.GetSharedThis());
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

void VisitorDebugXML::writeDevice(Core::Device& device, const Common::shared_ptr<Core::Device>& self)
{
    const Core::AttributeValue type = device.GetAttribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
    // m_element is one buffer, rebuilt for each element rather than made anew.
    m_element.assign("<");
    appendText(type);
    m_element.append(">");
    writeElement();
    for (Core::AttributeMap::const_iterator it = device.AttributesBegin(); it != device.AttributesEnd(); ++it) {
        m_element.assign("<Attribute ").append(it->first).append("=\"");
        appendText(it->second);
        m_element.append("\" />");
        writeElement();
    }
    writeOperations(device, self);
    writeUnavailableOperations(device);
    writeAssociations(device);
    // Each child is written with its own pointer, so its operations' capabilities are asked for
    // with that child.
    for (Core::DeviceList::iterator it = device.ChildrenBegin(); it != device.ChildrenEnd(); ++it)
        writeDevice(**it, *it);
    m_element.assign("</");
    appendText(type);
    m_element.append(">");
    writeElement();
}

void VisitorDebugXML::writeOperations(Core::Device& device, const Common::shared_ptr<Core::Device>& self)
{
    for (Core::OperationList::iterator it = device.OperationsBegin(); it != device.OperationsEnd(); ++it) {
        write("<Operation Name=" + quoted((*it)->pNameImpl()) + ">");
        Common::shared_ptr<Core::Capability> capability = (*it)->pCapabilityImpl(self);
        // An operation with no capability, or with one that has no children, gets an empty
        // Operation element.
        if (capability && capability->ChildrenBegin() != capability->ChildrenEnd())
            writeCapability(*capability);
        write("</Operation>");
    }
}

void VisitorDebugXML::writeUnavailableOperations(Core::Device& device)
{
    for (Core::UnavailableOperationList::iterator it = device.UnavailableOperationsBegin();
         it != device.UnavailableOperationsEnd(); ++it) {
        write("<UnavailableOperation ");
        // The attributes use the same form as a capability's, so each lands in the tag as a space,
        // a name, and a quoted value.
        writeAttributes(**it);
        write("/>");
    }
}

void VisitorDebugXML::writeAssociations(Core::Device& device)
{
    const char* uniqueId = Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID;
    for (Core::AssociationList::iterator it = device.AssociationsBegin(); it != device.AssociationsEnd(); ++it) {
        write("<Association name=" + quoted((*it)->GetName()) + ">");
        for (Core::DeviceList::iterator member = (*it)->DevicesBegin(); member != (*it)->DevicesEnd(); ++member)
            write(std::string("<device ") + uniqueId + "=" + quoted((*member)->GetAttributeString(uniqueId)) + " />");
        write("</Association>");
    }
}

void VisitorDebugXML::writeCapability(Core::Capability& capability)
{
    write("<" + capability.GetName());
    // For a capability "Size" with attribute min of 1, this writes "<Size", then " min=\"1\"",
    // then ">".
    writeAttributes(capability);
    write(">");
    for (Core::Capability::iterator it = capability.ChildrenBegin(); it != capability.ChildrenEnd(); ++it)
        writeCapability(**it);
    write("</" + capability.GetName() + ">");
}

void VisitorDebugXML::writeAttributes(const Core::AttributeSource& source)
{
    for (Core::AttributeMap::const_iterator it = source.AttributesBegin(); it != source.AttributesEnd(); ++it) {
        m_element.assign(" ").append(it->first).append("=\"");
        appendText(it->second);
        m_element.append("\"");
        writeElement();
    }
}

// A held text is appended as it stands, without a copy of it.
void VisitorDebugXML::appendText(const Core::AttributeValue& value)
{
    // GetAs yields the held string when the value is text; any other value is written through its
    // text form.
    if (const std::string* text = value.GetAs<std::string>())
        m_element.append(*text);
    else
        m_element.append(value.GetText());
}

void VisitorDebugXML::writeElement()
{
    write(m_element);
}

void VisitorDebugXML::write(const std::string& text)
{
    // Pieces are written with no separator or newline between them, so the output is one unbroken
    // run of tags.
    m_output->write(text.data(), static_cast<unsigned>(text.size()));
}
