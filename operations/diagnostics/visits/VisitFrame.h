#pragma once

#include "core/Device.h"
#include "core/OperationReturn.h"
#include "operations/diagnostics/engine/DiagnosticTree.h"

// What every visit of the diagnostic-information operation starts with: a successful result
// that already carries the device's diagnostic root under ATTR_NAME_DIAGNOSTIC_DATA. The root's
// map holds the device's kind and its unique-id association; whatever the visit appends to the
// root reaches the result through the shared node.
struct DiagnosticVisitFrame {
    DiagnosticVisitFrame(Core::Device& device, const char* kind);

    Core::OperationReturn result;
    DiagnosticTree::NodePtr root;
};
