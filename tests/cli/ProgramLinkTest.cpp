#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Every symbol of the program, demangled; empty when nm cannot read it.
std::string ProgramSymbols()
{
    const std::string command = std::string("nm -C --defined-only '") + QV_CLI_PROGRAM + "' 2>/dev/null";
    std::string symbols;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return symbols;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        symbols.append(buffer, read);
    pclose(pipe);
    return symbols;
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

} // namespace
