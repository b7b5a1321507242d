#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decoders outside the project, fed with the emulator's bytes as hex: the sg3-utils tools that
// decode a page from a hex file (sg_inq, sg_vpd, sg_ses with --inhex; sg_decode_sense), sdparm
// (mode pages, --inhex) and hdparm (ATA IDENTIFY as words on its standard input, --Istdin).
namespace HexOracle {

// Whether the tool is installed (a test skips when it is not).
bool available(const std::string& tool);
// The tool's output for the bytes written to a hex file, given as "--inhex=FILE" (as
// "--file=FILE" to sg_decode_sense, on standard input to hdparm) followed by the other arguments.
std::string decode(const std::string& tool, const std::vector<uint8_t>& bytes, const std::string& arguments = "");

} // namespace HexOracle
