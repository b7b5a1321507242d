#pragma once

#include "core/transports/TransportRoute.h"

// The command layer's route for the transports of the device kinds: every send goes through
// the command reply cache to the operating-system layer and is judged by its family's rule.
// Controller, SCSI and logical-drive I/O sends succeed only when delivered with a zero SCSI
// status (or, for logical-drive I/O, a zero low-level status); the others when delivered.
// With command profiling on each send logs the processor time it took. The storage adapters
// come from the cache's lists.
class CommandTransportRoute : public TransportRoute {
public:
    bool listStorageAdapters(StorageAdapterIterator& adapters) override;
    bool sendBMIC(const std::string& address, BmicCommand& command) override;
    bool sendSCSI(const std::string& address, ScsiCommand& command) override;
    bool sendSMP(const std::string& address, SMPCommand& command) override;
    bool rescan(const std::string& address) override;
    bool sendATA(const std::string& address, ATACommand& command) override;
    bool sendCSMI(const std::string& address, const unsigned char& action) override;
    bool sendNVMe(const std::string& address, NVMECommand& command) override;
    bool sendLogicalIO(const std::string& address, LogicalIOCommand& command) override;
};
