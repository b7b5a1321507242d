/*
 * Holds the module's two process-wide switches, which start false, along with its fixed version
 * numbers. It also formats the version as decimal text joined by dots.
 */
#include "core/Module.h"

#include <cstdio>

namespace Interface {
namespace ZOLTMod {

bool m_enableDebugXMLFile = false;
bool m_enableProfiling = false;

bool isDebugXMLFileEnabled()
{
    return m_enableDebugXMLFile;
}

bool isProfilingEnabled()
{
    return m_enableProfiling;
}

} // namespace ZOLTMod
} // namespace Interface

unsigned char getModuleVersionMajor()
{
    return 8;
}

unsigned char getModuleVersionMinor()
{
    return 4;
}

unsigned char getModuleVersionBuild()
{
    return 13;
}

unsigned char getApiVersionBuild()
{
    return 13;
}

unsigned char getModuleVersionRevision()
{
    return 0;
}

std::string moduleVersionText()
{
    return formatUnsigned(getModuleVersionMajor()) + "." + formatUnsigned(getModuleVersionMinor())
           + "." + formatUnsigned(getModuleVersionBuild()) + "."
           + formatUnsigned(getModuleVersionRevision());
}

std::string formatUnsigned(const unsigned char& value)
{
    // The value is widened first so it prints as a number rather than as a character.
    return formatUnsigned(static_cast<unsigned int>(value));
}

std::string formatUnsigned(const unsigned int& value)
{
    // Twenty-one bytes is enough for the longest unsigned int printed in decimal plus its
    // terminator.
    char text[21] = {0};
    std::snprintf(text, sizeof(text), "%u", value);
    return text;
}
