/*
 * Routes ATA, SMP, CSMI and rescan requests on a node by the fields of a device address. An ATA
 * command becomes an ATA pass-through CDB inside a SCSI request, sent either by a CISS or CSMI
 * address or through SgioPassThrough for a SCSI bus type. SMP goes to the aacraid carrier, and a
 * CSMI pause or resume goes by the parsed CSMI address. Each entry returns whether the request was
 * delivered, and the SMP path and the SCSI-bus or unrouted ATA paths copy a low-level status back
 * into the request.
 */
#include "sysmod/transport/ProtocolSteps.h"

#include "common/NumberParsing.h"
#include "sysmod/transport/AtaPassThrough.h"
#include "sysmod/transport/ControllerPassThrough.h"
#include "sysmod/transport/CsmiTransport.h"
#include "sysmod/transport/ScsiGenericPassThrough.h"
#include "sysmod/platform/Platform.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

// Sense space for the returned registers, and also the cap on what is copied into the caller's
// sense.
const uint32_t ATA_SENSE_SIZE = 64;
const char* const RESCAN_FILE = "/rescan";

uint16_t accessCodeOf(const DeviceAddressFields& fields)
{
    return ToNumber<unsigned short>(fields[DeviceAddress::FIELD_ACCESS_CODE]);
}

// An ATA command to a CISS or CSMI address, as a SCSI request routed by the address; the
// device answers with its registers in a CHECK CONDITION.
bool ataByAddress(const OsNode& node, const DeviceAddressFields& fields, ATARequest& request)
{
    uint8_t cdb[ATA_PASS_THROUGH_CDB_LENGTH];
    BuildAtaPassThroughCdb(request, cdb, sizeof cdb);
    uint8_t sense[ATA_SENSE_SIZE] = {};
    SCSIRequest scsi = CarriedAsScsi(request, cdb, sizeof cdb);
    scsi.sense = sense;
    scsi.senseLength = sizeof sense;
    const bool sent = SendSCSIOnNode(node, fields, scsi);
    request.scsiStatus = scsi.scsiStatus;
    request.lowLevelStatus = scsi.lowLevelStatus;
    // Success needs a delivered request, a nonzero SCSI status (the registers arrive as CHECK
    // CONDITION sense) and a good ATA status in that sense; a zero SCSI status counts as failure.
    const bool done = sent && scsi.scsiStatus != 0 && AtaStatusOk(sense, sizeof sense);
    if (request.sense != nullptr)
        std::memcpy(request.sense, sense, std::min<uint32_t>(request.senseLength, sizeof sense));
    // Registers are decoded even on failure, so the caller sees whatever the device reported.
    DecodeAtaRegisters(sense, sizeof sense, request);
    return done;
}

} // namespace

bool SendATAOnNode(const OsNode& node, const DeviceAddressFields& fields, ATARequest& request)
{
    const std::string& address = fields[DeviceAddress::FIELD_ADDRESS];
    // Any address selects the address route. Only the CISS and CSMI forms are taken; others fail
    // without touching the request's status fields.
    if (!address.empty()) {
        const std::string form = address.substr(0, 4);
        return (form == "CISS" || form == "CSMI") && ataByAddress(node, fields, request);
    }
    const std::string& bus = fields[DeviceAddress::FIELD_BUS_TYPE];
    if (bus == "SCSI" || bus == "SCSIPT") {
        uint8_t cdb[ATA_PASS_THROUGH_CDB_LENGTH];
        BuildAtaPassThroughCdb(request, cdb, sizeof cdb);
        const PassThroughStatus status =
            SgioPassThrough(node, PassThroughTarget{DeviceAddress::ACCESS_SCSI_GENERIC, address,
                                                    fields[DeviceAddress::FIELD_PARENT_ADDRESS]},
                            CarriedAsScsi(request, cdb, sizeof cdb));
        // The request's SCSI status is overwritten only when the pass-through reported one.
        if (status.scsiStatus)
            request.scsiStatus = *status.scsiStatus;
        request.lowLevelStatus = status.lowLevel;
        return status.delivered;
    }
    request.scsiStatus = 0;
    // Other bus types fail; the low-level code is the node's error, or 0 when the node is open.
    request.lowLevelStatus = node.IsOpen() ? 0 : static_cast<uint32_t>(node.error);
    return false;
}

bool SendSMPOnNode(const OsNode& node, const DeviceAddressFields& fields, SMPRequest& request)
{
    // The carrier goes to the controller's "SCSI:" address: its own, or its parent's for a
    // device behind it.
    const bool controller = fields[DeviceAddress::FIELD_KIND] == DeviceAddress::KIND_ARRAY_CONTROLLER;
    const std::string& address = fields[controller ? DeviceAddress::FIELD_ADDRESS : DeviceAddress::FIELD_PARENT_ADDRESS];
    const PassThroughStatus status = AacCsmiSmpPassThrough(node, PassThroughTarget{accessCodeOf(fields), address, address}, request);
    // A raw SRB that failed leaves its own error, so the failure cannot read as success.
    request.lowLevelStatus = status.lowLevel;
    return status.delivered;
}

bool SendCSMIOnNode(const OsNode& node, const DeviceAddressFields& fields, const unsigned char& action)
{
    CsmiDestination destination;
    std::string port;
    if (!ParseCsmiAddress(fields[DeviceAddress::FIELD_ADDRESS], destination, port))
        return false;
    // Any nonzero action pauses and 0 resumes; a malformed address fails before any ioctl.
    return CsmiPauseResume(node, destination, action != 0).delivered;
}

bool RescanOnNode(const OsNode& node, const DeviceAddressFields& fields)
{
    if (!node.IsOpen())
        return false;
    if (node.bsg) {
        // The adapter rescans through sysfs; nothing reports whether it did.
        if (!node.basePath.empty())
            Platform::current().fs.writeFile(node.basePath + RESCAN_FILE, "1", O_WRONLY | O_SYNC);
        // False here even after the write was issued.
        return false;
    }
    // Only controller pass-through addresses rescan by ioctl, which takes no argument block.
    if (accessCodeOf(fields) != DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH)
        return false;
    int32_t error = 0;
    return IoctlChecked(node.fd, TCISS_REGNEWD, nullptr, error);
}
