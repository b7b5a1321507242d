#pragma once

#include <cstddef>
#include <cstdint>

// The CSMI blocks on the host-bus adapters' control node: a 20-byte header, then the request's
// own fields, laid out as C lays out the CSMI standard's structures (byte fields packed,
// 16-bit fields on even and 32-bit fields on four-byte offsets, each block padded to four).
namespace CsmiLayout {

// Header: controller number, length of the whole block, return code (0 good), timeout,
// direction (1 when an SSP pass-through writes data).
const size_t CONTROLLER_NUMBER = 0;
const size_t LENGTH = 4;
const size_t RETURN_CODE = 8;
const size_t TIMEOUT = 12;
const size_t DIRECTION = 16;
const size_t HEADER_SIZE = 20;

const uint32_t GET_DRIVER_INFO = 0xCC770001;
const uint32_t GET_CONTROLLER_CONFIG = 0xCC770002;
const uint32_t GET_CONTROLLER_STATUS = 0xCC770003;
const uint32_t GET_PHY_INFO = 0xCC770014;
const uint32_t SMP_PASSTHRU = 0xCC770017;
const uint32_t SSP_PASSTHRU = 0xCC770018;
const uint32_t PAUSE_ACTIVITY = 0xCC770031;
const uint32_t RESUME_ACTIVITY = 0xCC770032;

// Driver information (196 bytes): name (81), description (81), then revisions.
namespace DriverInfo {
const size_t SIZE = 196;
const size_t NAME = 20;
const size_t DESCRIPTION = 101;
const size_t TEXT_LENGTH = 81;
const size_t MAJOR_REVISION = 182;
const size_t MINOR_REVISION = 184;
const size_t BUILD_REVISION = 186;
const size_t RELEASE_REVISION = 188;
const size_t CSMI_MAJOR_REVISION = 190;
const size_t CSMI_MINOR_REVISION = 192;
} // namespace DriverInfo

// Controller configuration (200 bytes).
namespace ControllerConfig {
const size_t SIZE = 200;
const size_t BASE_IO_ADDRESS = 20;
const size_t BASE_MEMORY_ADDRESS = 24; // low and high 32 bits
const size_t BOARD_ID = 32;
const size_t SLOT_NUMBER = 36;         // 0xFFFF: not known
const size_t CONTROLLER_CLASS = 38;
const size_t IO_BUS_TYPE = 39;
const size_t PCI_BUS = 40;
const size_t PCI_DEVICE = 41;
const size_t PCI_FUNCTION = 42;
const size_t SERIAL_NUMBER = 72;
const size_t SERIAL_LENGTH = 81;
const size_t MAJOR_REVISION = 154;
const size_t MINOR_REVISION = 156;
const size_t BUILD_REVISION = 158;
const size_t RELEASE_REVISION = 160;
const size_t BIOS_MAJOR_REVISION = 162;
const size_t BIOS_MINOR_REVISION = 164;
const size_t BIOS_BUILD_REVISION = 166;
const size_t BIOS_RELEASE_REVISION = 168;
const size_t CONTROLLER_FLAGS = 172;
const size_t ROM_MAJOR_REVISION = 176;
const size_t ROM_MINOR_REVISION = 178;
const size_t ROM_BUILD_REVISION = 180;
const size_t ROM_RELEASE_REVISION = 182;
const size_t ROM_BIOS_MAJOR_REVISION = 184;
const size_t ROM_BIOS_MINOR_REVISION = 186;
const size_t ROM_BIOS_BUILD_REVISION = 188;
const size_t ROM_BIOS_RELEASE_REVISION = 190;
} // namespace ControllerConfig

// Controller status (56 bytes): 1 good, 2 failed, 3 offline, 4 powered off.
namespace ControllerStatus {
const size_t SIZE = 56;
const size_t STATUS = 20;
const size_t OFFLINE_REASON = 24;
} // namespace ControllerStatus

// Phy information (2072 bytes): the number of phys, then 32 entities of 64 bytes, each this
// phy's identify frame (28), its port and link rates (8) and the attached identify frame (28).
namespace PhyInfo {
const size_t SIZE = 2072;
const size_t NUMBER_OF_PHYS = 20;
const size_t FIRST_ENTITY = 24;
const size_t ENTITY_SIZE = 64;
const size_t MAX_PHYS = 32;
const size_t IDENTIFY_DEVICE_TYPE = 0;
const size_t IDENTIFY_INITIATOR_PROTOCOL = 2;
const size_t IDENTIFY_TARGET_PROTOCOL = 3;
const size_t IDENTIFY_SAS_ADDRESS = 12;
const size_t IDENTIFY_PHY_IDENTIFIER = 20;
const size_t PORT_IDENTIFIER = 28;
const size_t NEGOTIATED_LINK_RATE = 29;
const size_t ATTACHED = 36;            // the attached identify frame, same layout
} // namespace PhyInfo

// SMP pass-through on the control node (2084 bytes).
namespace SmpPassThrough {
const size_t SIZE = 2084;
const size_t PHY_IDENTIFIER = 20;
const size_t PORT_IDENTIFIER = 21;
const size_t CONNECTION_RATE = 22;
const size_t SAS_ADDRESS = 24;
const size_t REQUEST_LENGTH = 32;
const size_t REQUEST = 36;             // frame type, function, bytes 2-3, then the rest
const size_t CONNECTION_STATUS = 1056;
const size_t RESPONSE_BYTES = 1060;
const size_t RESPONSE = 1064;          // frame type, function, result, byte 3, then the rest
const size_t FRAME_BYTES = 1016;
} // namespace SmpPassThrough

// SSP pass-through: the data follow the block at 360.
namespace SspPassThrough {
const size_t PHY_IDENTIFIER = 20;
const size_t PORT_IDENTIFIER = 21;
const size_t CONNECTION_RATE = 22;
const size_t SAS_ADDRESS = 24;
const size_t LUN = 32;
const size_t CDB_LENGTH = 40;
const size_t CDB = 44;
const size_t FLAGS = 60;
const size_t DATA_LENGTH = 88;
const size_t CONNECTION_STATUS = 92;
const size_t SSP_STATUS = 93;
const size_t DATA_PRESENT = 96;
const size_t STATUS = 97;
const size_t RESPONSE_LENGTH = 98;     // most significant byte first
const size_t RESPONSE = 100;
const size_t RESPONSE_AREA = 256;
const size_t DATA_BYTES = 356;
const size_t DATA = 360;
const size_t ALLOCATION_SLACK = 20;    // allocated beyond the block, never sent
} // namespace SspPassThrough

// Pausing or resuming a device's background activity (92 bytes).
namespace Activity {
const size_t SIZE = 92;
const size_t SAS_ADDRESS = 20;
} // namespace Activity

// The SMP block carried to an aacraid controller behind a 28-byte header (2092 bytes).
namespace CarriedSmp {
const size_t SIZE = 2092;
const uint32_t CONTROL_CODE = 23;
const size_t PHY_IDENTIFIER = 28;
const size_t PORT_IDENTIFIER = 29;
const size_t CONNECTION_RATE = 30;
const size_t SAS_ADDRESS = 32;
const size_t REQUEST_LENGTH = 40;
const size_t FRAME_TYPE = 44;
const size_t FUNCTION = 45;
const size_t REQUEST_BYTE_2 = 46;
const size_t REQUEST_BYTE_3 = 47;
const size_t REQUEST = 48;
const size_t CONNECTION_STATUS = 1064;
const size_t RESPONSE_BYTES = 1068;
const size_t RESPONSE_FRAME_TYPE = 1072;
const size_t RESPONSE_FUNCTION = 1073;
const size_t FUNCTION_RESULT = 1074;
const size_t RESPONSE_BYTE_3 = 1075;
const size_t RESPONSE = 1076;
const size_t FRAME_BYTES = 1016;
} // namespace CarriedSmp

} // namespace CsmiLayout
