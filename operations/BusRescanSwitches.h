#pragma once

// The two process-wide bus-rescan switches, both on at process start: whether a rescan may be
// asked for at all, and whether discovery asks for one. The bus-rescan-type write of the
// module root is their only writer.
bool isBusRescanEnabled();
bool isDiscoveryBusRescanEnabled();
void setBusRescanSwitches(bool busRescan, bool discoveryBusRescan);
