#include "core/transports/Transports.h"

// Out of line so that each interface's type information lives in one place.
BMICDevice::~BMICDevice() = default;
SCSIDevice::~SCSIDevice() = default;
ATADevice::~ATADevice() = default;
CSMIDevice::~CSMIDevice() = default;
NVMEDevice::~NVMEDevice() = default;
LogicalIODevice::~LogicalIODevice() = default;
