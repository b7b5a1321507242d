/*
 * Lays out a performance sample: a header record whose trailing space carries records for logical
 * and physical drives, plus the two record layouts that go in that space. Each is a list macro
 * passed with its size to QV_DEFINE_PAYLOAD. Alongside its counters and averages, the header
 * carries fields named as offsets to the volume and physical data, as the size of each record
 * kind, and as counts of supported logical and physical drives.
 */
#pragma once

// Performance-monitoring sample header and records.

#include "structures/PayloadLayout.h"

// The fixed part of a sample (104 bytes of fields) and the space behind it, which in a reply holds
// the per-volume and per-drive records.
#define QV_LAYOUT_PMS_RECORD(F, A, S, SA) \
    F(DWORD, dwSampleInterval) \
    F(DWORD, dwStructureVersion) \
    F(DWORD, dwVolumeMask) \
    F(DWORD, dwPercentBusy) \
    F(DWORD, dwCommandListCount) \
    F(DWORD, dwAvgCommandListLatency) \
    F(DWORD, dwPercentActive) \
    F(DWORD, dwLogicalRequestCount) \
    F(DWORD, dwMaxOutstandingCmdLists) \
    F(DWORD, dwAvgFreePhysicalRequests) \
    F(DWORD, dwAvgFreeLogicalRequests) \
    F(DWORD, dwAvgFreeTotalXbufSectors) \
    F(DWORD, dwAvgFreeLargestXbufSectors) \
    F(DWORD, dwAvgFreeProcessorRAM) \
    F(DWORD, dwAvgLockedStripes) \
    F(DWORD, dwAvgLockedStripesWaiting) \
    F(DWORD, dwMaxDMAXferQueueDepth) \
    F(DWORD, dwPercentTimeWaitingForDMA) \
    F(DWORD, dwTotalStructureLength) \
    F(WORD, wMaxLogicalDrivesSupported) \
    F(WORD, wMaxPhysicalDrivesSupported) \
    F(DWORD, dwOffsetToVolumeData) \
    F(DWORD, dwOffsetToPhysicalData) \
    F(DWORD, dwFixedFieldsLength) \
    F(DWORD, dwAvgWriteCacheSectorsAvailable) \
    F(DWORD, dwAvgDirtyCacheLines) \
    F(WORD, wSizeOfStructureVolumeData) \
    F(WORD, wSizeOfStructurePhysicalData) \
    A(RESERVED, reserved1, 5360)
// Counted end to end, 19 DWORDs reach offset 76. Then two WORDs, five DWORDs and two WORDs bring
// the fields to 104, and 5360 reserved make 5464. A volume record is 88 bytes of DWORD counters, 8
// reserved and 56 DWORDs in four arrays (12, 12, 16 and 16), 320 bytes in all. A physical-drive
// record is seven DWORDs and 24 reserved, 52 bytes.
QV_DEFINE_PAYLOAD(PMS_RECORD, 5464)

// The counters of one logical drive during the sample.
#define QV_LAYOUT_PMS_VOLUME_DATA(F, A, S, SA) \
    F(DWORD, dwLogicalWrites) \
    F(DWORD, dwLogicalReads) \
    F(DWORD, dwAvgQueueDepth) \
    F(DWORD, dwCacheHits) \
    F(DWORD, dwCacheMisses) \
    F(DWORD, dwReadAheadSectorCount) \
    F(DWORD, dwSectorsRead) \
    F(DWORD, dwSectorsWritten) \
    F(DWORD, dwUnalignedReads) \
    F(DWORD, dwUnalignedWrites) \
    F(DWORD, dwNonSeqReads) \
    F(DWORD, dwNonSeqWrites) \
    F(DWORD, dwAvgReadLatency) \
    F(DWORD, dwAvgWriteLatency) \
    F(DWORD, dwMaxReadRequestLatency) \
    F(DWORD, dwMaxWriteRequestLatency) \
    F(DWORD, dwPostedWrites) \
    F(DWORD, dwFlushWriteRequests) \
    F(DWORD, dwSectorsFlushed) \
    F(DWORD, dwVolumeFlags) \
    F(DWORD, dwFlushReadRequests) \
    F(DWORD, dwCoalescedRequests) \
    A(RESERVED, reserved1, 8) \
    A(DWORD, dwReadRequestCountsBySize, 12) \
    A(DWORD, dwWriteRequestCountsBySize, 12) \
    A(DWORD, dwReadRequestCountsByLBAZone, 16) \
    A(DWORD, dwWriteRequestCountsByLBAZone, 16)
QV_DEFINE_PAYLOAD(PMS_VOLUME_DATA, 320)

// The counters of one physical drive during the sample.
#define QV_LAYOUT_PMS_PHYSICAL_DATA(F, A, S, SA) \
    F(DWORD, dwReadRequests) \
    F(DWORD, dwWriteRequests) \
    F(DWORD, dwMaxQueueDepth) \
    F(DWORD, dwAvgRequestLatency) \
    F(DWORD, dwMaxRequestLatency) \
    F(DWORD, dwMaxWaitTimeBetweenCompletions) \
    F(DWORD, dwPhysicalFlags) \
    A(RESERVED, reserved1, 24)
QV_DEFINE_PAYLOAD(PMS_PHYSICAL_DATA, 52)
