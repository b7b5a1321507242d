#pragma once

#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/diagnostics/engine/ReplyBytes.h"

#include <cstdint>

// The meanings of the controller identification reply's flag, code and drive-map members, added
// to its dumped structure node in one fixed order. Controllers that support more than 128
// physical devices also get their extended drive maps, as members of their own, and the meanings
// of their encryption status.
namespace ControllerAnnotations {

void annotateIdentification(const DiagnosticTree::NodePtr& structure, const ReplyBytes& reply,
                            std::uint16_t maxPhysicalDevices);

} // namespace ControllerAnnotations
