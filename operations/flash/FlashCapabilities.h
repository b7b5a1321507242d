#pragma once

#include "common/SharedPtr.h"
#include "core/AttributeValue.h"
#include "core/Capability.h"

#include <initializer_list>

// The nodes of the flash operations' capability trees: one single, absolute argument each, and
// its values.
namespace Operations {

// A class of instance type numeric, file or string, with an open or closed range.
Common::shared_ptr<Core::Capability> argumentClass(const char* argumentName, const char* instanceType,
                                                   const char* instanceRange);
// A numeric argument with an open range; a limit attribute (ATTR_NAME_MINIMUM_VALUE or
// ATTR_NAME_MAXIMUM_VALUE) when one is named.
Common::shared_ptr<Core::Capability> numericClass(const char* argumentName, const char* limitName = nullptr,
                                                  const std::string& limit = std::string());
// The one class of the image file's name, its empty default value.
Common::shared_ptr<Core::Capability> fileNameCapability(const char* argumentName);
// A root with numeric classes of the names, each holding one value, neither default nor current.
Common::shared_ptr<Core::Capability> numericArguments(std::initializer_list<const char*> argumentNames,
                                                      const Core::AttributeValue& value);
// The first classes of a drive's or a tape's download (the names are the same texts for both):
// the image's address and size (at least 1), the WRITE BUFFER mode (at most 255, 7 by default)
// and the bytes per piece (32,768 by default).
Common::shared_ptr<Core::Capability> downloadCapability();
void addInstance(const Common::shared_ptr<Core::Capability>& argument, const Core::AttributeValue& value,
                 bool isDefault, bool isCurrent);

} // namespace Operations
