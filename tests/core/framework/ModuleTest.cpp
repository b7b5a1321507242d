#include "core/Module.h"

#include "core/EventSourceRegistry.h"
#include "core/vocabulary/Framework.h"

#include <gtest/gtest.h>

namespace ZOLT = Interface::ZOLTMod;

TEST(ModuleTest, InitialisationSetsTheSwitchesOnce)
{
    initializeDeviceModule(true, false);
    initializeDeviceModule(false, true);
    EXPECT_TRUE(ZOLT::isDebugXMLFileEnabled());
    EXPECT_FALSE(ZOLT::isProfilingEnabled());
    EXPECT_TRUE(EventSourceRegistry::FindEntry(ZOLT::EventSourceTreeDelta::EVENT_SOURCE_ZOLTMOD_TREE_DELTA)
                != nullptr);
    ZOLT::m_enableDebugXMLFile = false;
}

TEST(ModuleTest, VersionNumbersAndTheirText)
{
    EXPECT_EQ(8, getModuleVersionMajor());
    EXPECT_EQ(4, getModuleVersionMinor());
    EXPECT_EQ(13, getModuleVersionBuild());
    EXPECT_EQ(13, getApiVersionBuild());
    EXPECT_EQ(0, getModuleVersionRevision());
    EXPECT_EQ("0", formatUnsigned(0));
    EXPECT_EQ("255", formatUnsigned(255));
    EXPECT_EQ("8.4.13.0", moduleVersionText());
}
