/*
 * Tests that the device module's one-time initialisation sets the debug-XML and profiling switches
 * and registers the tree-delta event source entry. It also checks that nested scoped registries
 * and modules start from nothing and put back the outer state when they end, and that the version
 * numbers and their dotted text agree.
 */
#include "core/Module.h"

#include "core/EventSourceRegistry.h"
#include "core/vocabulary/Framework.h"

#include <gtest/gtest.h>

namespace ZOLT = Interface::ZOLTMod;

TEST(ModuleTest, InitialisationSetsTheSwitchesOnce)
{
    ScopedEventSourceRegistry registry;
    ScopedDeviceModule module;
    EXPECT_FALSE(ZOLT::isDebugXMLFileEnabled());
    // Only the first call counts, so the switches keep debug XML on and profiling off even though
    // the second call asks for the opposite.
    initializeDeviceModule(true, false);
    initializeDeviceModule(false, true);
    EXPECT_TRUE(ZOLT::isDebugXMLFileEnabled());
    EXPECT_FALSE(ZOLT::isProfilingEnabled());
    // Initialisation is expected to add the tree-delta source to the registry as well as set the
    // switches.
    EXPECT_TRUE(EventSourceRegistry::FindEntry(ZOLT::EventSourceTreeDelta::EVENT_SOURCE_ZOLTMOD_TREE_DELTA)
                != nullptr);
}

TEST(ModuleTest, ScopesBringTheSwitchesAndEntriesOfBeforeBack)
{
    ScopedEventSourceRegistry outerRegistry;
    ScopedDeviceModule outerModule;
    // The outer state is debug XML off, profiling on and the event source entry present.
    initializeDeviceModule(false, true);
    {
        ScopedEventSourceRegistry registry;
        ScopedDeviceModule module;
        // The inner scopes start as if the module were never initialised, with profiling off and
        // no source entry.
        EXPECT_FALSE(ZOLT::isProfilingEnabled());
        EXPECT_TRUE(EventSourceRegistry::FindEntry(ZOLT::EventSourceTreeDelta::EVENT_SOURCE_ZOLTMOD_TREE_DELTA)
                    == nullptr);
        initializeDeviceModule(true, false);
        EXPECT_TRUE(ZOLT::isDebugXMLFileEnabled());
    }
    // Ending the inner scopes brings back the outer switches and entry, not the inner ones.
    EXPECT_FALSE(ZOLT::isDebugXMLFileEnabled());
    EXPECT_TRUE(ZOLT::isProfilingEnabled());
    EXPECT_TRUE(EventSourceRegistry::FindEntry(ZOLT::EventSourceTreeDelta::EVENT_SOURCE_ZOLTMOD_TREE_DELTA)
                != nullptr);
    initializeDeviceModule(true, false); // initialised before: changes nothing
    EXPECT_FALSE(ZOLT::isDebugXMLFileEnabled());
}

TEST(ModuleTest, VersionNumbersAndTheirText)
{
    EXPECT_EQ(8, getModuleVersionMajor());
    EXPECT_EQ(4, getModuleVersionMinor());
    EXPECT_EQ(13, getModuleVersionBuild());
    EXPECT_EQ(13, getApiVersionBuild());
    EXPECT_EQ(0, getModuleVersionRevision());
    EXPECT_EQ("0", formatUnsigned(static_cast<unsigned char>(0)));
    EXPECT_EQ("255", formatUnsigned(static_cast<unsigned char>(255)));
    EXPECT_EQ("0", formatUnsigned(0u));
    EXPECT_EQ("4294967295", formatUnsigned(4294967295u));
    EXPECT_EQ("8.4.13.0", moduleVersionText());
}
