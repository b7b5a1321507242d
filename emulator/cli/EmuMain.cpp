// qvylmducli over an emulated server. The machine comes from the environment:
// QVYLM_EMU_MACHINE (a bundled machine's name or a machine file's path, required),
// QVYLM_EMU_FAULTS (fault rules, JSON text or a file), QVYLM_EMU_LOG (the command log as JSON
// lines), QVYLM_EMU_TIME (the start time, UTC) and QVYLM_EMU_ROOT (where to build the machine's
// file tree, kept afterwards). A machine that does not load ends the run with 97, a code the
// program itself never returns.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/MainDriver.h"
#include "emulator/server/ScopedEmulatedServer.h"

namespace {

const int MachineNotLoaded = 97;

std::string TemporaryRoot()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qvylmducli-emu.XXXXXX";
    return mkdtemp(&pattern[0]) != nullptr ? pattern : "";
}

int Refuse(const std::string& error)
{
    std::fprintf(stderr, "qvylmducli-emu: %s\n", error.c_str());
    return MachineNotLoaded;
}

} // namespace

int main(int argc, char** argv)
{
    Emu::ServerOptions options;
    std::string error;
    if (!Emu::serverOptionsFromEnvironment(options, error))
        return Refuse(error);
    // The hostile machine is what the program must survive; its file says so itself.
    options.allowHostile = true;
    // The installed server lives to the end of the process, so a tree of our own is removed
    // here once the run is over; one named by QVYLM_EMU_ROOT is kept.
    std::string ownRoot;
    if (options.root.empty()) {
        ownRoot = options.root = TemporaryRoot();
        if (ownRoot.empty())
            return Refuse("cannot make a temporary folder for the machine's files");
    }
    int exitCode = MachineNotLoaded;
    if (Emu::EmulatedServer* server = Emu::installEmulatedServer(options, error)) {
        // A run sends tens of thousands of commands: the command log file, when asked for,
        // takes each one as it is done, and the kernel keeps only what no device answered.
        server->kernel().keepLog(false);
        exitCode = QVORDIAGCLI_PRIVATE::runMain(argc, argv);
    } else {
        Refuse(error);
    }
    if (!ownRoot.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(ownRoot, ignored);
    }
    return exitCode;
}
