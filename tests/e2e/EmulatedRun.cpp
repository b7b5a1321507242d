/*
 * Runs the program under test as a child process over an emulated machine and collects what it
 * did. start forks, redirects the child's standard streams to files in a private scratch folder,
 * moves into a separate working folder, and executes the program under a timeout watchdog with a
 * controlled environment. finish waits for the child and turns its wait status and captured output
 * into a RunResult. runInterrupted sits between the two, polling the command log named by
 * QVYLM_EMU_LOG until a text appears, then signalling the child. The remaining functions judge
 * results: crashes, hangs and sanitizer reports, command-log problems, and shell and Python
 * checks.
 */
#include "EmulatedRun.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

extern char** environ;

namespace EndToEnd {

namespace {

// Far beyond any run's length: only a hang reaches it.
const char* const WatchdogSeconds = "240";
// How often and how long an interrupted run's log is polled: a minute at most.
const int InterruptPolls = 6000;
// 6000 polls of 10 ms each make up the minute stated above.
const useconds_t PollMicroseconds = 10000;
// The sanitizers' exit code, apart from every code the program returns.
const char* const SanitizerExit = "86";

// Copies this process's environment, drops every variable whose name starts with QVYLM_EMU or is
// set in settings, then appends settings in order; for example, an inherited TZ=CET is dropped and
// TZ=UTC is appended.
std::vector<std::string> ChildEnvironment(const std::vector<std::pair<std::string, std::string>>& settings)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Compares the first 9 characters, the length of "QVYLM_EMU", so emulator settings from
        // the surrounding shell never reach the child.
        bool replaced = name.compare(0, 9, "QVYLM_EMU") == 0;
        for (const auto& setting : settings)
            replaced = replaced || setting.first == name;
        if (!replaced)
            environment.push_back(text);
    }
    for (const auto& setting : settings)
        environment.push_back(setting.first + "=" + setting.second);
    return environment;
}

// The pointers point into texts, so texts must stay alive and unchanged until execvpe; the
// trailing nullptr ends the list, as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ScratchFolder::ScratchFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qve2e.XXXXXX";
    // mkdtemp replaces the six X characters in place; on failure m_path stays empty.
    if (mkdtemp(&pattern[0]) != nullptr)
        m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // An empty path means no folder was made, so there is nothing to remove; removal errors are
    // ignored.
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::string MachineFile(const std::string& machine)
{
    const std::string path = std::string(QV_TEST_DATA_DIR) + "/machines/" + machine + ".json";
    return std::filesystem::exists(path) ? path : "";
}

EmulatedRun::EmulatedRun(const std::string& machine) : m_machine(machine)
{
}

std::string EmulatedRun::commandLog() const
{
    return readFile(m_private.file("commands.jsonl"));
}

RunResult EmulatedRun::run(const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& extraEnvironment) const
{
    // Nothing happens between the two calls: the run is waited for until it ends.
    return finish(start(arguments, extraEnvironment));
}

RunResult EmulatedRun::runInterrupted(const std::vector<std::string>& arguments,
                                      const std::vector<std::pair<std::string, std::string>>& extraEnvironment,
                                      const std::string& logText, int signal) const
{
    const pid_t child = start(arguments, extraEnvironment);
    // Polls the child's log: the test waits for the child's progress, never for a set time.
    for (int poll = 0; child > 0 && poll < InterruptPolls; ++poll) {
        if (commandLog().find(logText) != std::string::npos) {
            // The pid is the one returned by fork, so the signal goes to the timeout process that
            // runs the program.
            kill(child, signal);
            break;
        }
        siginfo_t ended;
        ended.si_pid = 0;
        // si_pid is zeroed first so a still-running child, which may leave the structure
        // untouched, is not taken for an exited one; WNOWAIT leaves an exited child waitable, so
        // finish can still collect its status.
        if (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == child)
            break;
        usleep(PollMicroseconds);
    }
    return finish(child);
}

int EmulatedRun::start(const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& extraEnvironment) const
{
    // TZ and LC_ALL fix the time zone and locale, the lock folder and command log live in the
    // private folder, and both sanitizers exit with SanitizerExit so a report shows in the exit
    // code.
    std::vector<std::pair<std::string, std::string>> settings = {
        {"TZ", "UTC"},
        {"LC_ALL", "C"},
        {"KVLXE_LOCK_FILES_DIR", m_private.path() + "/"},
        {"QVYLM_EMU_MACHINE", m_machine},
        {"QVYLM_EMU_LOG", m_private.file("commands.jsonl")},
        {"ASAN_OPTIONS", std::string("detect_leaks=1:exitcode=") + SanitizerExit},
        {"UBSAN_OPTIONS", std::string("halt_on_error=1:print_stacktrace=1:exitcode=") + SanitizerExit},
    };
    // Extra settings come after the defaults; ChildEnvironment drops inherited copies of either,
    // but a key repeated from the defaults appears twice.
    settings.insert(settings.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> environment = ChildEnvironment(settings);
    // timeout stops the program after WatchdogSeconds and, with -k 10, kills it 10 seconds later
    // if it is still running; finish reads timeout's exit 124 or a SIGKILL ending as a hang.
    std::vector<std::string> command = {"timeout", "-k", "10", WatchdogSeconds, QV_EMU_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Both arrays are built before fork, so the child only opens files, duplicates descriptors,
    // changes folder and executes.
    std::vector<char*> argv = Pointers(command);
    std::vector<char*> envp = Pointers(environment);
    const std::string outPath = m_private.file("stdout");
    const std::string errPath = m_private.file("stderr");
    // Removes the previous run's log so commandLog and runInterrupted see only this run's lines.
    std::remove(m_private.file("commands.jsonl").c_str());

    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        // Exit 127 marks a start that failed, here or after execvpe below, and Misbehaviour
        // reports it as the program not starting.
        if (out < 0 || err < 0 || in < 0 || chdir(m_work.path().c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

RunResult EmulatedRun::finish(int child) const
{
    RunResult result;
    int status = 0;
    // A failed fork or wait leaves the default result: exitCode -1, no signal, not hung, and no
    // output.
    if (child <= 0 || waitpid(child, &status, 0) != child)
        return result;
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
        // 124 is timeout's own exit status when the time limit ended the program.
        result.hung = result.exitCode == 124;
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        result.hung = result.signal == SIGKILL;
    }
    result.out = readFile(m_private.file("stdout"));
    result.err = readFile(m_private.file("stderr"));
    return result;
}

std::string Misbehaviour(const RunResult& result)
{
    if (result.hung)
        return "the run hung and was stopped";
    if (result.signal != 0)
        return std::string("the run ended by signal ") + strsignal(result.signal);
    // Any one sign counts: the agreed exit code, or sanitizer wording in standard error, which is
    // caught even when the report did not set the exit code.
    if (result.exitCode == std::atoi(SanitizerExit) || result.err.find("Sanitizer") != std::string::npos ||
        result.err.find("runtime error") != std::string::npos)
        return "a sanitizer report:\n" + result.err;
    if (result.exitCode == 127)
        return "the program could not be started";
    return "";
}

// Each successful open adds one and each successful close subtracts one; for example, three opens
// and two closes report "1 handles left open". A line without a result counts as -1, a failure.
std::string StrictProblems(const std::string& commandLog)
{
    std::istringstream lines(commandLog);
    std::string line;
    std::string problems;
    long opened = 0;
    while (std::getline(lines, line)) {
        // With exceptions off, bad input gives a discarded value instead of throwing, so one
        // broken line is reported and reading continues.
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded() || !entry.is_object()) {
            problems += "unreadable log line: " + line + "\n";
            continue;
        }
        // Lines of fired fault rules tell of the rule, not of a request.
        if (entry.contains("fault"))
            continue;
        if (entry.value("unhandled", false))
            problems += "unhandled: " + line + "\n";
        const std::string op = entry.value("op", "");
        const bool succeeded = entry.value("result", -1) >= 0;
        if (op == "open" && succeeded)
            ++opened;
        else if (op == "close" && succeeded)
            --opened;
    }
    if (opened != 0)
        problems += std::to_string(opened) + " handles left open\n";
    return problems;
}

int Shell(const std::string& command, std::string& output)
{
    output.clear();
    // 2>&1 merges standard error into the captured output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    const int status = pclose(pipe);
    // A command ended by a signal, or a failing pclose, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveTool(const std::string& tool)
{
    std::string ignored;
    // command -v exits with 0 only when the shell finds the tool.
    return Shell("command -v " + tool, ignored) == 0;
}

std::string Replaced(const std::string& text, const std::string& from, const std::string& to)
{
    // Built forward in one pass: replacing in place moves the whole tail at every hit, which
    // takes minutes on the large machines' reports under the sanitizers.
    if (from.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    std::string::size_type start = 0;
    // For example, "a-b-c" with from "-" and to "+": hits at 1 and 3 append "a+" then "b+", and
    // the tail "c" is added after the loop; an empty from returned the text earlier, since it
    // would match at every position.
    for (std::string::size_type at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    return result.append(text, start, std::string::npos);
}

int Python(const ScratchFolder& folder, const std::string& script, const std::string& file, std::string& output)
{
    // Every call writes the same check.py, so each script replaces the one before it in that
    // folder; both paths are wrapped in single quotes for the shell.
    const std::string path = folder.file("check.py");
    writeFile(path, script);
    return Shell("python3 '" + path + "' '" + file + "'", output);
}

} // namespace EndToEnd
