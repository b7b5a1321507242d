#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decoders outside the project, fed with the emulator's bytes as hex: the sg3-utils tools that
// decode a page from a hex file (sg_inq, sg_vpd, sg_ses with --inhex; sg_decode_sense).
namespace HexOracle {

// Whether the tool is installed (a test skips when it is not).
bool available(const std::string& tool);
// The tool's output for the bytes written to a hex file, given as "--inhex=FILE" (or as
// "--file=FILE" to sg_decode_sense) followed by the other arguments.
std::string decode(const std::string& tool, const std::vector<uint8_t>& bytes, const std::string& arguments = "");
// What a shell command prints on standard output and standard error.
std::string run(const std::string& command);

} // namespace HexOracle
