#include "core/Module.h"

#include "core/EventSourceRegistry.h"
#include "core/TreeDeltaEventSource.h"
#include "core/vocabulary/Framework.h"

void initializeDeviceModule(const bool& enableDebugXMLFile, const bool& enableProfiling)
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;

    Interface::ZOLTMod::m_enableDebugXMLFile = enableDebugXMLFile;
    Interface::ZOLTMod::m_enableProfiling = enableProfiling;

    Common::shared_ptr<EventSourceCreatorBase> creator(
        new EventSourceCreator<EventSourceZOLTModTreeDelta>());
    EventSourceRegistry::RegisterCreator(
        Interface::ZOLTMod::EventSourceTreeDelta::EVENT_SOURCE_ZOLTMOD_TREE_DELTA, creator);
}
