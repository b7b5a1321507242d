/*
 * Runs the module's one-time setup behind a process-wide flag: it sets the two switches and
 * registers the tree-delta event source. ScopedDeviceModule saves the flag and switches, clears
 * them for its scope, and puts them back at its end.
 */
#include "core/Module.h"

#include "core/EventSourceRegistry.h"
#include "core/TreeDeltaEventSource.h"
#include "core/vocabulary/Framework.h"

namespace {

bool initialized = false;

} // namespace

void initializeDeviceModule(const bool& enableDebugXMLFile, const bool& enableProfiling)
{
    if (initialized)
        return;
    // The flag is set before the work, so any later call returns at once and the switches it
    // passes are ignored.
    initialized = true;

    Interface::ZOLTMod::m_enableDebugXMLFile = enableDebugXMLFile;
    Interface::ZOLTMod::m_enableProfiling = enableProfiling;

    Common::shared_ptr<EventSourceCreatorBase> creator(
        new EventSourceCreator<EventSourceZOLTModTreeDelta>());
    // If this runs again inside a ScopedDeviceModule, nothing new is added unless an empty event
    // registry is also installed, because RegisterCreator keeps the first creator for a name.
    EventSourceRegistry::RegisterCreator(
        Interface::ZOLTMod::EventSourceTreeDelta::EVENT_SOURCE_ZOLTMOD_TREE_DELTA, creator);
}

ScopedDeviceModule::ScopedDeviceModule()
    : m_wasInitialized(initialized), m_enableDebugXMLFile(Interface::ZOLTMod::m_enableDebugXMLFile),
      m_enableProfiling(Interface::ZOLTMod::m_enableProfiling)
{
    // Clearing the flag lets initializeDeviceModule run again inside the scope.
    initialized = false;
    Interface::ZOLTMod::m_enableDebugXMLFile = false;
    Interface::ZOLTMod::m_enableProfiling = false;
}

ScopedDeviceModule::~ScopedDeviceModule()
{
    initialized = m_wasInitialized;
    Interface::ZOLTMod::m_enableDebugXMLFile = m_enableDebugXMLFile;
    Interface::ZOLTMod::m_enableProfiling = m_enableProfiling;
}
