#pragma once

namespace QVORDIAGCLI_PRIVATE {

// "QVX Orbisk Diagnostics " and the version, as one line on standard output.
void printBanner();
// The banner, then the usage text of the public modes.
void printUsage();

} // namespace QVORDIAGCLI_PRIVATE
