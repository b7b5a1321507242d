#pragma once

// The visitor interface of each device kind. An operation derives from the interfaces
// of the kinds it serves; a device accepts an operation by casting it to its own kind's
// interface, so an operation without that interface never reaches the kind.

#include "core/VisitorModRoot.h"

namespace Core {
class OperationReturn;
}

namespace Schema {

class ArrayController;
class FailedArrayController;
class HostBusAdapter;
class Port;
class Phy;
class PhysicalDrive;
class NonVeltraPhysicalDrive;
class LogicalDrive;
class Array;
class ParityGroup;
class MirrorGroup;
class DiskExtent;
class StorageVolume;
class RemoteVolume;
class DriveCage;
class StorageEnclosure;
class SEP;
class Expander;
class TapeDrive;
class LicenseKey;
class LicensedFeature;
class ExternalArrayController;

#define SCHEMA_KIND_VISITOR(Kind)                                   \
    class Visitor##Kind {                                           \
    public:                                                         \
        virtual ~Visitor##Kind() = default;                         \
        virtual Core::OperationReturn visit(Kind& device) = 0;      \
    };

SCHEMA_KIND_VISITOR(ArrayController)
SCHEMA_KIND_VISITOR(FailedArrayController)
SCHEMA_KIND_VISITOR(HostBusAdapter)
SCHEMA_KIND_VISITOR(Port)
SCHEMA_KIND_VISITOR(Phy)
SCHEMA_KIND_VISITOR(PhysicalDrive)
SCHEMA_KIND_VISITOR(NonVeltraPhysicalDrive)
SCHEMA_KIND_VISITOR(LogicalDrive)
SCHEMA_KIND_VISITOR(Array)
SCHEMA_KIND_VISITOR(ParityGroup)
SCHEMA_KIND_VISITOR(MirrorGroup)
SCHEMA_KIND_VISITOR(DiskExtent)
SCHEMA_KIND_VISITOR(StorageVolume)
SCHEMA_KIND_VISITOR(RemoteVolume)
SCHEMA_KIND_VISITOR(DriveCage)
SCHEMA_KIND_VISITOR(StorageEnclosure)
SCHEMA_KIND_VISITOR(SEP)
SCHEMA_KIND_VISITOR(Expander)
SCHEMA_KIND_VISITOR(TapeDrive)
SCHEMA_KIND_VISITOR(LicenseKey)
SCHEMA_KIND_VISITOR(LicensedFeature)
SCHEMA_KIND_VISITOR(ExternalArrayController)

#undef SCHEMA_KIND_VISITOR

} // namespace Schema
