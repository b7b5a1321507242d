#pragma once

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/Vocabulary.h"

// The attributes that identify a host-bus adapter, in the order its key prefers them.
namespace Interface {
namespace StorageMod {
namespace HostBusAdapter {

QV_VOCABULARY(ATTR_NAME_WWN_PORT);
QV_VOCABULARY(ATTR_NAME_SAS_ADDRESS);
QV_VOCABULARY(ATTR_NAME_PCI_DOMAIN);
QV_VOCABULARY(ATTR_NAME_PCI_BUS);
QV_VOCABULARY(ATTR_NAME_PCI_DEVICE);
QV_VOCABULARY(ATTR_NAME_PCI_FUNCTION);
QV_VOCABULARY(ATTR_NAME_DEVICE_ID);
QV_VOCABULARY(ATTR_NAME_SUBSYSTEM_ID);
QV_VOCABULARY(ATTR_NAME_MARKETING_NAME);

QV_VOCABULARY(ATTR_NAME_ADAPTER_TYPE);
QV_VOCABULARY(ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA);
QV_VOCABULARY(ATTR_VALUE_ADAPTER_TYPE_NVME);
QV_VOCABULARY(ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA);

} // namespace HostBusAdapter
} // namespace StorageMod
} // namespace Interface
