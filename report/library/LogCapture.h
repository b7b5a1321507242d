#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "report/library/ReportLibrary.h"

namespace YLMSDL_PRIVATE {

// The controller's base-code log as an archive member; an empty name when it was not read.
YLMSDL::LogFile CaptureBasecodeLog(Common::shared_ptr<Core::Device> controller);

} // namespace YLMSDL_PRIVATE
