/*
 * Builds the nodes of the flash operations' capability trees, which tell callers each argument and
 * its allowed values. A root is a bare Core::Capability. Under it, each argument is a class made
 * by argumentClass, with single cardinality and absolute action. Under each class, its values are
 * instances added by addInstance, each with default and current flags. numericClass adds an open
 * numeric range and an optional limit to argumentClass, and the tree builders combine these
 * pieces.
 */
#include "operations/flash/FlashCapabilities.h"

#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "operations/flash/FlashRules.h"

#include <cstdint>

namespace Operations {

namespace Cap = Interface::ZOLTMod::Capability;

Common::shared_ptr<Core::Capability> argumentClass(const char* argumentName, const char* instanceType,
                                                   const char* instanceRange)
{
    // Every argument class gets the same cardinality and action; callers vary only the name, the
    // instance type and the range.
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(argumentName, instanceType,
                                                                    Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                    Cap::ATTR_VALUE_ACTION_ABSOLUTE, instanceRange));
}

Common::shared_ptr<Core::Capability> numericClass(const char* argumentName, const char* limitName,
                                                  const std::string& limit)
{
    Common::shared_ptr<Core::Capability> argument =
        argumentClass(argumentName, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    // With no limit name the limit text is ignored, so a class made with the defaults has no
    // minimum or maximum attribute.
    if (limitName != nullptr)
        argument->SetAttribute(Core::Attribute(limitName, Core::AttributeValue(limit)));
    return argument;
}

Common::shared_ptr<Core::Capability> fileNameCapability(const char* argumentName)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> file =
        argumentClass(argumentName, Cap::ATTR_VALUE_INSTANCE_TYPE_FILE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    // The one file instance holds an empty value and is marked default but not current.
    addInstance(file, std::string(), true, false);
    root->AddCapability(file);
    return root;
}

Common::shared_ptr<Core::Capability> numericArguments(std::initializer_list<const char*> argumentNames,
                                                      const Core::AttributeValue& value)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    for (const char* name : argumentNames) {
        // Each name gets its own class and its own instance, and all of them hold the same value.
        Common::shared_ptr<Core::Capability> argument = numericClass(name);
        addInstance(argument, value, false, false);
        root->AddCapability(argument);
    }
    return root;
}

Common::shared_ptr<Core::Capability> downloadCapability()
{
    namespace Drive = Interface::FlashMod::PhysicalDrive;
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> address = numericClass(Drive::ATTR_NAME_BUFFER_ADDRESS);
    addInstance(address, std::string(), false, false);
    Common::shared_ptr<Core::Capability> size = numericClass(Drive::ATTR_NAME_BUFFER_SIZE, Cap::ATTR_NAME_MINIMUM_VALUE, "1");
    addInstance(size, std::string(), false, false);
    Common::shared_ptr<Core::Capability> mode = numericClass(Drive::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Cap::ATTR_NAME_MAXIMUM_VALUE, "255");
    addInstance(mode, DEFAULT_DOWNLOAD_MODE, true, true);
    Common::shared_ptr<Core::Capability> transfer =
        numericClass(Drive::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, Cap::ATTR_NAME_MAXIMUM_VALUE, "4294967295");
    addInstance(transfer, DEFAULT_DOWNLOAD_PIECE, true, true);
    // The classes are added in this order: address, size, mode, then transfer size.
    for (const auto& argument : {address, size, mode, transfer})
        root->AddCapability(argument);
    return root;
}

void addInstance(const Common::shared_ptr<Core::Capability>& argument, const Core::AttributeValue& value,
                 bool isDefault, bool isCurrent)
{
    // Each call hangs one instance node under the class and passes isDefault and isCurrent through
    // as given.
    argument->AddCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent)));
}

} // namespace Operations
