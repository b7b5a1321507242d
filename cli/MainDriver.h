#pragma once

// The program's entry, shared by the program on the real machine and the one over an
// emulated server: parses the command line, runs its one mode and returns the exit code.
namespace QVORDIAGCLI_PRIVATE {

int runMain(int argc, char** argv);

} // namespace QVORDIAGCLI_PRIVATE
