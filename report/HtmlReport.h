#pragma once

#include "report/Property.h"

namespace YLMSDL_PRIVATE {

// The HTML fragment of a diagnostic report that the viewer page wraps: a summary
// table of the header entries, the top-level controllers and their consolidated
// errors, followed by one section per top-level device.
void WriteHTMLReport(Common::OutputStream& out, Property& root);

}  // namespace YLMSDL_PRIVATE
