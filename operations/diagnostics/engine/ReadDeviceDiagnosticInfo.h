#pragma once

#include "core/OperationDeclarations.h"
#include "core/transports/Transports.h"
#include "common/CompoundValueList.h"
#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "schema/Visitors.h"

#include <cstdint>
#include <string>

namespace Core {
class AttributeSource;
class Device;
}

namespace Operations {

// The diagnostic-information operation: for one device it reads the controller's diagnostic
// structures and the device's standard SCSI pages and hands them back as one attribute tree
// under ATTR_NAME_DIAGNOSTIC_DATA (see docs/architecture.md, "Diagnostic dumps").
//
// The class is declared once, here, and defined in three libraries that depend on each other
// in this order: the engine (the tree's converter and child search), the dumpers (one static
// function per structure) and the visits (the operation object, its registration of the type
// formatters and one visit per device kind).
class ReadDeviceDiagnosticInfo : public Schema::VisitorArray,
                                 public Schema::VisitorArrayController,
                                 public Schema::VisitorExternalArrayController,
                                 public Schema::VisitorDriveCage,
                                 public Schema::VisitorExpander,
                                 public Schema::VisitorHostBusAdapter,
                                 public Schema::VisitorLogicalDrive,
                                 public Schema::VisitorPhysicalDrive,
                                 public Schema::VisitorNonVeltraPhysicalDrive,
                                 public Schema::VisitorSEP,
                                 public Schema::VisitorStorageEnclosure,
                                 public Schema::VisitorTapeDrive,
                                 public Core::DeviceOperation,
                                 public Core::AttributeCompositePublisher {
public:
    typedef Common::shared_ptr<Core::AttributeComposite> NodePtr;

    QV_OPERATION(ReadDeviceDiagnosticInfo, Schema::Array, Schema::ArrayController, Schema::ExternalArrayController,
                 Schema::DriveCage, Schema::Expander, Schema::HostBusAdapter, Schema::LogicalDrive,
                 Schema::PhysicalDrive, Schema::NonVeltraPhysicalDrive, Schema::SEP, Schema::StorageEnclosure,
                 Schema::TapeDrive);
    ~ReadDeviceDiagnosticInfo() override;

    // Engine. Converts `held` bytes of a reply, laid out as the registered structure, into
    // member, member-structure and instance nodes appended to the parent, and sets the parent's
    // ATTR_NAME_SIZE to the registered size. Members (or their bytes) beyond `held` are
    // converted as far as they are held; reserved members get no node.
    static void dumpStructure(const char* structureName, const void* data, std::uint32_t held, NodePtr parent);
    // The first direct child whose ATTR_NAME_NAME is the name; a new node attached to nothing
    // when none is.
    static NodePtr findChild(NodePtr parent, const char* name);

    // Dumpers of the controller's own structures. Each appends one structure node to the parent
    // (or, when its command fails, the command's status in its place) and never fails.
    static void dumpKeyRecords(BMICDevice& device, NodePtr& parent);
    static void dumpSenseExpansionAbility(BMICDevice& device, NodePtr& parent, const CompoundValueList& logicalDrives);
    static void dumpEraseState(BMICDevice& device, NodePtr& parent);
    static void dumpControllerParameters(Core::Device& controller, BMICDevice& device, NodePtr& parent);
    static void dumpCacheConfigStatus(BMICDevice& device, NodePtr& parent);
    static void dumpPowerMode(BMICDevice& device, NodePtr& parent);
    static void dumpSurfaceStatus(BMICDevice& device, NodePtr& parent);
    static void dumpSubsystemParameters(BMICDevice& device, NodePtr& parent);
    static void dumpMnpStatus(BMICDevice& device, NodePtr& parent);
    static void dumpMaintenanceOperation(BMICDevice& device, NodePtr& parent);
    // The controller's local NVRAM image, when its firmware family or its board (as the
    // identification reply reports it; 0 when unknown) says it keeps one.
    static void dumpLocalNvram(Core::Device& controller, BMICDevice& device, NodePtr& parent, std::uint32_t boardId);

    // Dumpers of boxes and devices behind a controller. A box is read at high * 256 + low.
    static void dumpSenseBusParameters(BMICDevice& device, NodePtr& parent, const unsigned char& high,
                                       const unsigned char& low);
    static void dumpPhysicalDriveStatus(BMICDevice& device, NodePtr& parent, const std::uint16_t* deviceNumber);

    // Dumpers of SCSI pages, sent to the device itself.
    static void dumpSubcomponentVersions(SCSIDevice& device, NodePtr& parent);
    static void dumpSubcomponentVersions2(SCSIDevice& device, NodePtr& parent);
    static void dumpVpdPage83(SCSIDevice& device, NodePtr& parent);
    static void dumpVpdPage80(SCSIDevice& device, NodePtr& parent);
    static void dumpModeSense10(SCSIDevice& device, NodePtr& parent);

    // Structures made of a device's attributes instead of a reply (pseudo-structures): a
    // structure node {ATTR_NAME_NAME} appended to the parent at once, then text members
    // ("char []", the text's length, the name, the text; no offset). An attribute member is
    // added only when the device has the attribute.
    static NodePtr addPseudoStructure(NodePtr& parent, const char* name);
    static void addTextMember(NodePtr& structure, const char* name, const std::string& text);
    static void addAttributeMember(NodePtr& structure, Core::AttributeSource& device, const char* attribute,
                                   const char* name);
    static void dumpWearGauge(Core::Device& drive, NodePtr parent);
    static void dumpTotalBoardPower(Core::Device& controller, NodePtr parent);
};

} // namespace Operations
