/*
 * Reads a controller's info object member by member, then checks its text values against fixed
 * lists of allowed words. Each failure names the path of the member concerned.
 */
#include "emulator/machine/MachineReader.h"

namespace Emu {
namespace MachineReader {

namespace {

typedef JsonReader R;

// Returns quietly on a match. Otherwise it fails listing every allowed word quoted: {"raid",
// "hba"} gives the message expected one of "raid", "hba".
void oneOf(JsonReader& r, const std::string& path, const std::string& value, std::initializer_list<const char*> allowed)
{
    for (const char* known : allowed)
        if (value == known)
            return;
    std::string list;
    for (const char* known : allowed)
        list += (list.empty() ? "\"" : ", \"") + std::string(known) + "\"";
    r.fail(path, "expected one of " + list);
}

} // namespace

void readControllerInfo(JsonReader& r, const Json& j, const std::string& path, Model::ControllerInfo& info)
{
    JsonReader::Members members(r, j, path);
    r.text(j, path, "generation", info.generation);
    r.text(j, path, "mode", info.mode);
    r.texts(j, path, "hbaModes", info.hbaModes);
    r.text(j, path, "pendingMode", info.pendingMode);
    r.text(j, path, "encryption", info.encryption);
    r.flag(j, path, "flivo", info.flivo);
    r.flag(j, path, "managedSanitize", info.managedSanitize);
    r.number(j, path, "configVersion", info.configVersion, 0xFF);
    r.optionalNumber(j, path, "board", info.board);
    // The allowed-word checks run only when close() reports success, so a malformed object yields
    // only its own errors.
    if (!members.close())
        return;
    oneOf(r, R::member(path, "generation"), info.generation, {"current", "legacy"});
    oneOf(r, R::member(path, "mode"), info.mode, {"raid", "hba", "unknown"});
    for (const std::string& mode : info.hbaModes)
        oneOf(r, R::member(path, "hbaModes"), mode, {"hba", "tulvo", "mixed"});
    // An empty pending mode is not checked. Every other text here, even an empty one, must match
    // its list.
    if (!info.pendingMode.empty())
        oneOf(r, R::member(path, "pendingMode"), info.pendingMode, {"raid", "hba"});
    oneOf(r, R::member(path, "encryption"), info.encryption, {"off", "disabled", "local", "remote"});
}

} // namespace MachineReader
} // namespace Emu
