#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Every file, device, loader, semaphore, sleep and clock call of the program goes through the seam
// (sysmod/platform/) or the foundation's clock (common/Clock*): this scan of the program's
// sources fails on any direct call elsewhere. Test-only code (tests/, emulator/) may call
// the system as it likes.
namespace {

const char* const CALLS =
    "open|openat|stat|fopen|ioctl|opendir|readlink|realpath|dlopen|mknod|mmap|sem_open|sleep|usleep|nanosleep|time";

// Calls that are not platform calls, or that the seam cannot carry.
const struct {
    const char* file;
    const char* call;
} ALLOWED[] = {
    // Checksums of archives the user names on the command line, on the real file system;
    // the foundation sits below the seam.
    {"common/Checksum.cpp", "open"},
    // The archives, reports and logs the user names, written and read on the real file system.
    {"common/InputStreamFromFile.cpp", "fopen"},
    {"common/OutputStreamToFile.cpp", "fopen"},
    {"common/OutputStreamToReplacedFile.cpp", "stat"},
    {"common/ZipDirectory.cpp", "fopen"},
    {"common/ZipDiskFile.cpp", "fopen"},
    // The calendar-time value class is named time.
    {"common/Time.h", "time"},
    {"common/Time.cpp", "time"},
};

// Comments, string and character literals blanked out, line breaks kept.
std::string codeOnly(const std::string& text)
{
    std::string code = text;
    enum { Code, Line, Block, String, Character } state = Code;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/')
                state = Line;
            else if (c == '/' && next == '*')
                state = Block;
            else if (c == '"')
                state = String;
            else if (c == '\'')
                state = Character;
            else
                continue;
            code[i] = ' ';
            continue;
        case Line:
            if (c == '\n')
                state = Code;
            break;
        case Block:
            if (c == '*' && next == '/') {
                code[i + 1] = ' ';
                state = Code;
            }
            break;
        case String:
        case Character:
            if (c == '\\' && next != '\n') {
                code[i + 1] = ' ';
            } else if (c == (state == String ? '"' : '\'')) {
                state = Code;
            }
            break;
        }
        if (code[i] != '\n')
            code[i] = ' ';
    }
    return code;
}

// The names called: a call is the bare name or "::name", not a member ("x.open(") nor a
// qualified name of some scope ("Common::time(").
std::vector<std::string> callsIn(const std::string& source)
{
    static const std::regex call(std::string("(^|[^A-Za-z0-9_.>:])(::|std::)?(") + CALLS + ")\\s*\\(");
    std::vector<std::string> found;
    const std::string code = codeOnly(source);
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it)
        found.push_back((*it)[3]);
    return found;
}

bool allowed(const std::string& file, const std::string& name)
{
    if (file.compare(0, 16, "sysmod/platform/") == 0)
        return true;
    if (file.compare(0, 12, "common/Clock") == 0)
        return true;
    for (const auto& entry : ALLOWED)
        if (file == entry.file && name == entry.call)
            return true;
    return false;
}

bool programFolder(const std::string& top)
{
    return !(top == "tests" || top == "emulator" || top == "build" || top == "bench" || top[0] == '.');
}

bool programSource(const std::filesystem::path& relative)
{
    const std::string extension = relative.extension().string();
    return extension == ".cpp" || extension == ".h" || extension == ".c";
}

TEST(PlatformCallScanTest, TheScannerFindsCallsAndIgnoresLookAlikes)
{
    const struct {
        const char* source;
        std::vector<std::string> calls;
    } rows[] = {
        {"int f = open(path, O_RDWR);", {"open"}},
        {"x = ::ioctl(fd, 1, 0);", {"ioctl"}},
        {"t = std::time(nullptr); usleep (10);", {"time", "usleep"}},
        {"if (!dlopen(name, RTLD_NOW)) mmap(0, 1, 0, 0, 0, 0);", {"dlopen", "mmap"}},
        {"h = sem_open(n, 0); f = std::fopen(p, m); stat(p, &s);", {"sem_open", "fopen", "stat"}},
        {"fs.open(path); dev->ioctl(h, 1, p); Common::time(); sems.sem_open(n); x->fopen(p); ::fstat(f, &s);", {}},
        {"// open(path)\n/* ioctl(fd) */ puts(\"sleep(1)\"); c = '(';", {}},
        {"int reopen(int); bool is_time(int); realpath_of(x);", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.calls, callsIn(row.source)) << row.source;
}

TEST(PlatformCallScanTest, OnlyTheSeamAndTheClockCallTheSystemDirectly)
{
    const std::filesystem::path project = std::filesystem::path(QV_TEST_DATA_DIR).parent_path();
    unsigned scanned = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(project);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::filesystem::path relative = it->path().lexically_relative(project);
        if (it.depth() == 0 && it->is_directory() && !programFolder(relative.string())) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !programSource(relative))
            continue;
        const std::filesystem::directory_entry& entry = *it;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        ++scanned;
        for (const std::string& name : callsIn(text.str()))
            EXPECT_TRUE(allowed(relative.string(), name)) << relative.string() << " calls " << name;
    }
    EXPECT_GT(scanned, 0u);
}

} // namespace
