#pragma once

#include <string>

// The modes and options the command line understands, and the variables the options fill.
namespace QVORDIAGCLI_PRIVATE {

// Written only by the parser; false or empty until an option says otherwise.
extern bool bVerbose;
extern bool bDumpTextReport;
extern std::string reportFileName;
extern std::string slotNumber;

// Option names within a field are joined by "|".
struct ModeEntry {
    std::string name;            // the token's text after its "-"; empty for the unnamed mode
    std::string requiredOptions; // options that must be given with the mode
    std::string allowedOptions;  // further options the mode accepts
    std::string combinableModes; // where a further mode's name must occur to follow this one
};

struct FlagOptionEntry {
    std::string name;
    bool* target;
};

struct ValueOptionEntry {
    std::string name;
    std::string* target;
};

const int ModeTableSize = 7;
const int FlagOptionTableSize = 2;
const int ValueOptionTableSize = 2;

// Searched in row order.
extern const ModeEntry ModeTable[ModeTableSize];
extern const FlagOptionEntry FlagOptionTable[FlagOptionTableSize];
extern const ValueOptionEntry ValueOptionTable[ValueOptionTableSize];

// Printed in the usage text whatever name the program was started under.
extern const char* const ProgramName;

// 2.40.13.0: the banner's version and the one the report records.
std::string versionText();

} // namespace QVORDIAGCLI_PRIVATE
