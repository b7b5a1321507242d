#pragma once

#include <string>

// Texts of codes from controller replies, as attribute values. A code outside a table gives
// that table's fallback text, never a failure.
namespace Schema {

// The drive's external-array support code (bNDXSupport of the identify-physical-drive reply).
std::string externalArraySupportValue(const unsigned char& code);
// bDevicePathSelectionMethod of the controller parameters.
std::string devicePathSelectionValue(const unsigned char& code);
// bForcedTransferWidth.
std::string forcedTransferWidthValue(const unsigned char& code);
// bForcedTransferMode.
std::string forcedTransferModeValue(const unsigned char& code);
// bRedundantFailureReason of the identify reply; 0 (no failure) is the empty text.
std::string redundancyStateValue(const unsigned char& code);
// wCacheDisableCode of the cache configuration status.
std::string cacheDisableCodeValue(const unsigned short& code);

// Priority bytes of the controller parameters, read against the number of configured logical
// drives: without any the controller's own default applies.
std::string expandPriorityValue(const unsigned short& configuredLogicalDrives,
                                const unsigned char& priority);
std::string rebuildPriorityValue(bool rapidRebuildSupported,
                                 const unsigned short& configuredLogicalDrives,
                                 const unsigned char& priority);

} // namespace Schema
