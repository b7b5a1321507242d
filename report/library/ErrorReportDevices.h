#pragma once

#include "common/SharedPtr.h"
#include "common/Vector.h"
#include "core/Device.h"
#include "report/library/ReportLibrary.h"

namespace YLMSDL_PRIVATE {

// Appends the status messages of the device and of every device below it, in depth-first
// pre-order, each with the device's unique id and its severity code.
void CollectErrorReportDevices(Common::shared_ptr<Core::Device> device, Common::vector<YLMSDL::ErrorReportDevice>& result);

} // namespace YLMSDL_PRIVATE
