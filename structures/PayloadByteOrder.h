#pragma once

// Conversion of controller payloads between controller byte order (little-endian) and host order,
// in place. Direction 0: a reply that has just arrived, to host order; any other direction: a
// request about to be sent, to controller order. Each converter touches exactly its payload's
// listed multi-byte fields, and only those lying wholly within the `length` bytes held.

#include <cstddef>
#include <cstdint>

#include "structures/PayloadCatalogue.h"

template <typename Payload>
struct PayloadByteOrder; // payloads without multi-byte fields to convert have none

#define QV_DECLARE_PAYLOAD_BYTE_ORDER(NAME)                                                                  \
    template <> struct PayloadByteOrder<_##NAME> {                                                           \
        static void convert(void* buffer, std::size_t length, int direction);                                \
    };

QV_DECLARE_PAYLOAD_BYTE_ORDER(SENSE_EXPANSION_ABILITY)
QV_DECLARE_PAYLOAD_BYTE_ORDER(PASS_THROUGH_SPECIAL_INQUIRY)
QV_DECLARE_PAYLOAD_BYTE_ORDER(MAINTENANCE_OPERATION)
QV_DECLARE_PAYLOAD_BYTE_ORDER(SURFACE_STATUS)
QV_DECLARE_PAYLOAD_BYTE_ORDER(MNP_STATUS)
QV_DECLARE_PAYLOAD_BYTE_ORDER(CONTROLLER_PARAMETERS)
QV_DECLARE_PAYLOAD_BYTE_ORDER(CACHE_CONFIG_STATUS)
QV_DECLARE_PAYLOAD_BYTE_ORDER(SENSE_BUS_PARAMETERS)
QV_DECLARE_PAYLOAD_BYTE_ORDER(IDENTIFY_CONTROLLER)
QV_DECLARE_PAYLOAD_BYTE_ORDER(FAIL_PHYSICAL_DRIVE_OPERATION)
QV_DECLARE_PAYLOAD_BYTE_ORDER(LOGICAL_DRIVE_STATUS)
QV_DECLARE_PAYLOAD_BYTE_ORDER(IDENTIFY_LOGICAL_DRIVE)
QV_DECLARE_PAYLOAD_BYTE_ORDER(LOGICAL_DRIVE_CONFIG)
QV_DECLARE_PAYLOAD_BYTE_ORDER(SENSE_MNP_STATISTICS)
QV_DECLARE_PAYLOAD_BYTE_ORDER(PHYSICAL_DRIVE_STATUS)
QV_DECLARE_PAYLOAD_BYTE_ORDER(SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG)

#undef QV_DECLARE_PAYLOAD_BYTE_ORDER

// Where the records of a performance-monitoring sample lie and how much of each is defined.
struct PMSSampleLayout {
    std::uint32_t volumeRecordSize;
    std::uint32_t physicalRecordSize;
    std::uint32_t volumeValidBytes;
    std::uint32_t physicalValidBytes;
    std::uint32_t volumeDataOffset;
    std::uint32_t physicalDataOffset;
};

// Converts a performance-monitoring sample (a PMS_RECORD header, then logicalCount volume records
// and physicalCount physical-drive records) to host order and returns where its records lie. The
// sample's structure version decides the record sizes and valid lengths; with useRecordOffsets the
// header gives the record positions. Records, or parts of them, beyond `length` are left alone.
PMSSampleLayout convertPMSSample(void* buffer, std::size_t length, bool useRecordOffsets,
                                 std::uint16_t logicalCount, std::uint16_t physicalCount);
