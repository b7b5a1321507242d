#include "core/VisitorDebugXML.h"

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
    writeDevice(device, device.GetSharedThis());
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

void VisitorDebugXML::writeDevice(Core::Device& device, const Common::shared_ptr<Core::Device>& self)
{
    const char* typeName = Interface::ZOLTMod::Device::ATTR_NAME_TYPE;
    write("<" + device.GetAttributeString(typeName) + ">");
    for (Core::AttributeMap::const_iterator it = device.AttributesBegin(); it != device.AttributesEnd(); ++it)
        write("<Attribute " + it->first + "=" + quoted(it->second.GetText()) + " />");
    writeOperations(device, self);
    writeUnavailableOperations(device);
    writeAssociations(device);
    for (Core::DeviceList::iterator it = device.ChildrenBegin(); it != device.ChildrenEnd(); ++it)
        writeDevice(**it, *it);
    write("</" + device.GetAttributeString(typeName) + ">");
}

void VisitorDebugXML::writeOperations(Core::Device& device, const Common::shared_ptr<Core::Device>& self)
{
    for (Core::OperationList::iterator it = device.OperationsBegin(); it != device.OperationsEnd(); ++it) {
        write("<Operation Name=" + quoted((*it)->pNameImpl()) + ">");
        Common::shared_ptr<Core::Capability> capability = (*it)->pCapabilityImpl(self);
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
    writeAttributes(capability);
    write(">");
    for (Core::Capability::iterator it = capability.ChildrenBegin(); it != capability.ChildrenEnd(); ++it)
        writeCapability(**it);
    write("</" + capability.GetName() + ">");
}

void VisitorDebugXML::writeAttributes(const Core::AttributeSource& source)
{
    for (Core::AttributeMap::const_iterator it = source.AttributesBegin(); it != source.AttributesEnd(); ++it)
        write(" " + it->first + "=" + quoted(it->second.GetText()));
}

void VisitorDebugXML::write(const std::string& text)
{
    m_output->write(text.data(), static_cast<unsigned>(text.size()));
}
