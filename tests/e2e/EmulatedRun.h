#pragma once

#include <string>
#include <utility>
#include <vector>

#include "report/library/ArchiveSupport.h"

// Runs the program over an emulated server as a separate process, the way a user would: in
// its own working folder, with TZ=UTC, LC_ALL=C, a lock folder of its own and the machine
// named in the environment.
namespace EndToEnd {

using LibraryTest::readFile;
using LibraryTest::writeFile;

struct RunResult {
    int exitCode = -1; // -1 when the process did not exit by itself
    int signal = 0;    // the signal that ended it, 0 when none
    bool hung = false; // stopped by the watchdog
    std::string out;
    std::string err;
};

// A folder removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The bundled machine's file, or "" when the machine is not bundled.
std::string MachineFile(const std::string& machine);

class EmulatedRun {
public:
    explicit EmulatedRun(const std::string& machine);

    // The working folder of the runs, where relative output files land.
    const ScratchFolder& folder() const { return m_work; }
    // The command log of the last run, one JSON object a line.
    std::string commandLog() const;

    RunResult run(const std::vector<std::string>& arguments,
                  const std::vector<std::pair<std::string, std::string>>& extraEnvironment = {}) const;

    // Runs the program until its command log holds the text, then sends it the signal, as a
    // user's Ctrl-C or a service manager's stop would; a run that ends first is not signalled.
    RunResult runInterrupted(const std::vector<std::string>& arguments,
                             const std::vector<std::pair<std::string, std::string>>& extraEnvironment,
                             const std::string& logText, int signal) const;

private:
    int start(const std::vector<std::string>& arguments,
              const std::vector<std::pair<std::string, std::string>>& extraEnvironment) const;
    RunResult finish(int child) const;

    std::string m_machine;
    ScratchFolder m_work;
    ScratchFolder m_private; // lock files, captured output, the command log
};

// A crash, a hang or a sanitizer report: what no run may show, on any machine.
std::string Misbehaviour(const RunResult& result);

// Problems of strict mode in a command log: requests no device answered, handles left open.
std::string StrictProblems(const std::string& commandLog);

// Runs a command through the shell and returns its exit status, with its output in output.
int Shell(const std::string& command, std::string& output);
bool HaveTool(const std::string& tool);
// The text with every occurrence of from replaced by to.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to);
// Runs a Python script, kept in the folder, on one file.
int Python(const ScratchFolder& folder, const std::string& script, const std::string& file, std::string& output);

} // namespace EndToEnd
