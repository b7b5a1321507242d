#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// What the command printed on its standard output, and its exit status.
std::string Output(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    const int ended = pclose(pipe);
    status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    return output;
}

// Every symbol of the program, demangled; empty when nm cannot read it.
std::string ProgramSymbols()
{
    int status = 0;
    return Output(std::string("nm -C --defined-only '") + QV_CLI_PROGRAM + "' 2>/dev/null", status);
}

// The program on the real machine carries nothing of the emulated server: no code of its
// namespace and none of its libraries' sources.
TEST(ProgramLinkTest, TheProgramHoldsNoSymbolOfTheEmulator)
{
    const std::string symbols = ProgramSymbols();
    ASSERT_NE(std::string::npos, symbols.find("QVORDIAGCLI_PRIVATE::runMain")) << "nm gave no symbols";
    ASSERT_NE(std::string::npos, symbols.find("Platform::LinuxPlatform"));
    for (const char* emulated : {"Emu::", "EmulatedServer", "VirtualClock", "FaultEngine", "qvemu"})
        EXPECT_EQ(std::string::npos, symbols.find(emulated)) << emulated;
}

// The program itself starts, parses and exits as its emulated twin does. Only runs that
// touch no device: validation needs no device tree.
TEST(ProgramTest, ValidationAndRefusalNeedNoDevice)
{
    const std::string program = std::string("'") + QV_CLI_PROGRAM + "'";
    int status = -1;
    const std::string validation = Output(program + " -val -f /nonexistent/r.zip -v", status);
    EXPECT_EQ(2, status);
    EXPECT_EQ("QVX Orbisk Diagnostics 2.40.13.0\n"
              "Report File cannot be validated: The report file is not a ZIP archive.\n",
              validation);
    const std::string refused = Output(program + " -kru -ssd", status);
    EXPECT_EQ(1, status);
    EXPECT_EQ(0u, refused.find("QVX Orbisk Diagnostics 2.40.13.0\nUsage: qvylmducli "));
}

} // namespace
