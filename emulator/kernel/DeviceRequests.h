#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The normalised requests that the drivers hand to a target, whatever block carried them,
// and the replies a target gives back. The drivers copy replies into the caller's block only
// where the block's layout says, and never past the lengths the caller gave.
namespace Emu {

enum class Transfer { None, In, Out, Both };

const char* transferText(Transfer transfer);

// Addresses, as text so that scripts and tests can name them:
//   ""                          the node itself (sg, bsg, block volumes)
//   "lun:0011223344556677"      a CISS LUN behind a controller node
//   "aac:0:5:0"                 an aacraid bus, target and LUN
//   "sas:5000C50012345678"      a SAS address behind a CSMI adapter or carrier
struct ScsiRequest {
    std::string carrier;          // the block that brought it: "tciss", "sg", "bsg", "aac-srb", ...
    std::string address;
    std::string via;              // the controller an embedded request came through, if any
    std::vector<uint8_t> cdb;
    Transfer transfer = Transfer::None;
    std::vector<uint8_t> dataOut; // what the caller sent
    uint32_t dataInLength = 0;    // room the caller gave for data in
    uint32_t timeoutMs = 0;
    uint32_t senseRoom = 0;
    bool message = false;         // a controller message rather than a command

    // The BMIC fields of a controller command CDB (26/27 ...); false for any other CDB.
    struct Bmic {
        bool write;
        uint8_t opcode;
        uint32_t target;
        uint16_t index;
        uint16_t length;
    };
    bool bmic(Bmic& fields) const;
};

struct ScsiReply {
    int error = 0;                // the whole call fails with this errno
    uint8_t status = 0;           // SCSI status
    uint16_t commandStatus = 0;   // controller command status where the carrier has one; the
                                  // CSMI return code of an SSP pass-through; the firmware
                                  // status of an aacraid SRB
    uint16_t hostStatus = 0;      // SG_IO transport words
    uint16_t driverStatus = 0;
    std::vector<uint8_t> sense;
    std::vector<uint8_t> data;    // data in; cut to the caller's room
};

// Requests a driver answers for its node rather than for a device behind it: information
// ioctls, adapter FIBs, CSMI information and activity requests.
struct ControlRequest {
    std::string name;             // "GETDRIVVER", "FIB", "CSMI_CONFIG", ...
    uint32_t code = 0;            // the FIB command or the CSMI controller number
    std::vector<uint8_t> input;   // the caller's bytes after the block header
    size_t room = 0;              // bytes the reply may fill
};

struct ControlReply {
    int error = 0;
    uint32_t returnCode = 0;      // CSMI return code
    std::vector<uint8_t> output;  // written from the start of the reply area, cut to room
};

struct SmpRequest {
    std::string address;          // "sas:..." of the expander
    std::string via;
    std::vector<uint8_t> frame;   // the whole request frame, header included
    uint32_t responseRoom = 0;
};

struct SmpReply {
    int error = 0;
    uint8_t connectionStatus = 0;
    std::vector<uint8_t> frame;   // the whole response frame, header included
};

struct NvmeRequest {
    uint8_t opcode = 0;
    uint32_t nsid = 0;
    uint32_t cdw[6] = {};         // command dwords 10 to 15
    Transfer transfer = Transfer::None;
    std::vector<uint8_t> dataOut;
    uint32_t dataInLength = 0;
    uint32_t timeoutMs = 0;
};

struct NvmeReply {
    int error = 0;
    uint16_t status = 0;          // the completion status the ioctl returns
    uint32_t result = 0;
    std::vector<uint8_t> data;
};

} // namespace Emu
