#pragma once

#include "common/NonCopyable.h"

#include <string>

// The storage module's process-wide switches and version.
namespace Interface {
namespace ZOLTMod {

// Both stay false until initializeDeviceModule sets them.
extern bool m_enableDebugXMLFile; // dump the factory's tree after every re-enumeration
extern bool m_enableProfiling;    // publish the run time of operations and re-enumerations

bool isDebugXMLFileEnabled();
bool isProfilingEnabled();

} // namespace ZOLTMod
} // namespace Interface

// Sets the switches and registers the tree-delta event source, once per process;
// later calls change nothing.
void initializeDeviceModule(const bool& enableDebugXMLFile, const bool& enableProfiling);

// Puts the module back to before its initialisation for the lifetime of a scope (both
// switches off, initializeDeviceModule free to run again); the switches and the
// initialisation of before come back at its end. Event-source creators stay registered.
class ScopedDeviceModule : private Common::NonCopyable {
public:
    ScopedDeviceModule();
    ~ScopedDeviceModule() override;

private:
    bool m_wasInitialized;
    bool m_enableDebugXMLFile;
    bool m_enableProfiling;
};

unsigned char getModuleVersionMajor();
unsigned char getModuleVersionMinor();
unsigned char getModuleVersionBuild();
unsigned char getApiVersionBuild();
unsigned char getModuleVersionRevision();

// "major.minor.build.revision".
std::string moduleVersionText();

// The value in decimal.
std::string formatUnsigned(const unsigned char& value);
std::string formatUnsigned(const unsigned int& value);
