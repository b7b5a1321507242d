#pragma once

#include <string>

#include "report/library/ReportLibrary.h"

namespace YLMSDL_PRIVATE {

// Writes the bytes as the whole new content of the file at path; on any failure the file is
// left as it was and the message says why.
YLMSDL::WriteResult WriteWholeFile(const std::string& path, const std::string& bytes);

} // namespace YLMSDL_PRIVATE
