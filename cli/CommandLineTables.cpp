/*
 * Holds the option variables, the three tables the parser searches and the version text. Every
 * mode row has empty combinable text, so no mode can follow another, and each parse selects at
 * most one mode, the unnamed one included.
 */
#include "cli/CommandLineTables.h"

#include <cstdio>

namespace QVORDIAGCLI_PRIVATE {

// Only the parser writes these, through the tables' target pointers.
bool bVerbose = false;
bool bDumpTextReport = false;
std::string reportFileName;
std::string slotNumber;

const FlagOptionEntry FlagOptionTable[FlagOptionTableSize] = {
    {"v", &bVerbose},
    {"txt", &bDumpTextReport},
};

const ValueOptionEntry ValueOptionTable[ValueOptionTableSize] = {
    {"f", &reportFileName},
    {"slot", &slotNumber},
};

// "eventlog" and "ctrlinfo" are left out of the usage text on purpose.
const ModeEntry ModeTable[ModeTableSize] = {
    {"kru", "", "v|f|txt|slot", ""},
    {"ssd", "", "v|f|txt|slot", ""},
    {"val", "f", "v", ""},
    {"eventlog", "", "v|slot", ""},
    {"ctrlinfo", "", "v|slot", ""},
    {"logs", "f", "v|slot", ""},
    {"", "f", "v", ""},
};

const char* const ProgramName = "qvylmducli";

namespace {

const int VersionMajor = 2;
const int VersionMinor = 40;
const int VersionRevision = 13;
const int VersionBuild = 0;

} // namespace

std::string versionText()
{
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", VersionMajor, VersionMinor, VersionRevision, VersionBuild);
    return text;
}

} // namespace QVORDIAGCLI_PRIVATE
