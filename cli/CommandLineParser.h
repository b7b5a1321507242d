#pragma once

#include <string>
#include <vector>

#include "cli/CommandLineTables.h"
#include "common/Set.h"

// Checks a command line against the mode and option tables. Nothing here prints: a refused
// command line is a false result, and the caller shows the usage text and the problem.
namespace QVORDIAGCLI_PRIVATE {

// The tokens are the arguments after the program name. True when the command line is
// acceptable; the option variables then hold what the options said, and getParseResults the
// modes selected. Options and modes may come in any order.
bool parseCommandLine(const std::vector<std::string>& tokens, const ModeEntry* modes, int modeCount,
                      const FlagOptionEntry* flags, int flagCount, const ValueOptionEntry* values,
                      int valueCount);

// The modes of the last parse in the order they were selected, and every option given.
void getParseResults(std::vector<std::string>& modes, Common::set<std::string>& options);

// What made the last parse refuse its command line, as one line for the user; empty after a
// parse that accepted it.
std::string getParseProblem();

// Row lookups by exact, case-sensitive name: true with the row's index, else false with 0.
bool FindStringIndex(const std::string& name, const ModeEntry* rows, int count, int& index);
bool FindFlagOptionIndex(const std::string& name, const FlagOptionEntry* rows, int count, int& index);
bool FindValueOptionIndex(const std::string& name, const ValueOptionEntry* rows, int count, int& index);

} // namespace QVORDIAGCLI_PRIVATE
