#pragma once

#include <string>

#include "report/Property.h"

// Pieces of markup that the HTML summary table and the device sections share.
// Device texts are escaped here for the context they land in.
namespace YLMSDL_PRIVATE {

// A link that scrolls the viewer page to the device with this id; innerHtml is
// written as given (the caller escapes device text in it).
std::string DeviceScrollLink(const std::string& id, const std::string& innerHtml, bool withTitle);

// The image file of a message's severity.
const char* SeverityIconFile(const std::string& severity);

// One message row: prefix, a link to the device the message concerns, its
// severity icon and its sentence.
std::string MessageRow(const PropertyPtr& message, const std::string& prefix);

}  // namespace YLMSDL_PRIVATE
