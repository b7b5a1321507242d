/*
 * Defines the diagnostic-information operation itself: it is built with MASK_NO_PASS, registers
 * the diagnostic type formatters, and reports its operation name and the read type.
 */
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "core/vocabulary/DiagnosticModOperations.h"
#include "operations/diagnostics/engine/TypeFormatters.h"

namespace Operations {

ReadDeviceDiagnosticInfo::ReadDeviceDiagnosticInfo() : Core::DeviceOperation(MASK_NO_PASS)
{
    // Registration happens at construction, before any visit dumps replies.
    registerDiagnosticTypeFormatters();
}

ReadDeviceDiagnosticInfo::~ReadDeviceDiagnosticInfo() = default;

std::string ReadDeviceDiagnosticInfo::pNameImpl() const
{
    return Interface::DiagnosticMod::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO;
}

int ReadDeviceDiagnosticInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
