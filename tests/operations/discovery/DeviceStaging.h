#pragma once

#include "DiscoveryServer.h"

#include "core/OperationRegistrations.h"

#include <string>

// Device and enclosure discovery as the full report runs it, on a machine whose controllers
// carry what the controller information read (not built yet) publishes.
namespace DiscoveryTest {

// The operations registered as at start-up, with the report's enabling of SEP and expander
// discovery on controllers and enclosures; the tables of before come back at the end.
class ScopedReportDiscovery {
public:
    ScopedReportDiscovery();

private:
    ScopedOperationRegistrations m_registrations;
};

// Gives each array controller the status OK, long connector names, multi-path support, support
// for drives over 2 TiB and for SSD caching, and its firmware family, then re-enumerates it. Returns the results that did not succeed.
std::string stageDeviceDiscovery(DiscoveryServer& server);

// Re-enumerates the root, then stages the controllers: the whole discovery of a machine.
std::string discoverDevices(DiscoveryServer& server);

} // namespace DiscoveryTest
