#pragma once

#include <string>

#include "common/OutputStream.h"

namespace YLMSDL_PRIVATE {

enum RISDumpFormat {
    RISDumpText,  // the controller-information listing
    RISDumpJSON,  // the event-log document
};

enum RISDumpResult {
    RISDumpWritten = 0,
    RISDumpNoReport = 1,    // the rendered report was empty: nothing was written
    RISDumpLoadFailed = 2,  // the report could not be read back: the reason went to the error stream
};

// Reads the reserved-information areas back from the text rendering of a report and
// writes them to out in the given format. A report that cannot be read writes
// nothing to out and one line with the reason to errors.
RISDumpResult WriteRISDump(const std::string& reportText, RISDumpFormat format, Common::OutputStream& out,
                           Common::OutputStream& errors);

// The same, with the reason of a failure on the standard error.
RISDumpResult WriteRISDump(const std::string& reportText, RISDumpFormat format, Common::OutputStream& out);

}  // namespace YLMSDL_PRIVATE
