/*
 * Lays out four 512-byte records of the logical-unit cache: the settings the controller reports
 * for one unit, the request that creates a cache pairing, the counters of one pairing, and the
 * controller-wide memory use with four caching-algorithm descriptors. Each is a list macro handed
 * with its size to QV_DEFINE_PAYLOAD, and each opens with the same wValidDataLength word and
 * bVersion byte. The create request repeats the first 13 bytes of the sense record and keeps
 * bWarmDepth at the same offset, 75. It does so because its reserved1 is 51 bytes, the sense
 * record's 49 plus the two bytes of bRequestedWritePolicy and bWritePolicyReason.
 */
#pragma once

// Logical-unit cache settings, statistics and memory use.

#include "structures/PayloadLayout.h"

// The cache settings of one logical unit as the controller reports them.
#define QV_LAYOUT_LU_CACHE_SENSE(F, A, S, SA) \
    F(WORD, wValidDataLength) \
    F(BYTE, bVersion) \
    F(BYTE, bCachingAlgorithm) \
    F(BYTE, bWritePolicy) \
    F(WORD, wPrimaryLUN) \
    F(DWORD, dwCacheLineSizeBlocks) \
    F(BYTE, bMaxWriteCommands) \
    F(BYTE, bMaxReadCommands) \
    F(BYTE, bRequestedWritePolicy) \
    F(BYTE, bWritePolicyReason) \
    A(RESERVED, reserved1, 49) \
    A(RESERVED, reserved2, 11) \
    F(BYTE, bWarmDepth) \
    A(BYTE, reserved3, 436)
// Counted end to end with RESERVED as one byte, the record has 15 bytes of settings, then 49 and
// 11 reserved, then bWarmDepth at offset 75, then 436 to reach 512. The other records fill out the
// same way. The counters take 112 bytes before 400 reserved. The memory record takes 11 bytes plus
// four 7-byte descriptors, 39 in all, before 473 reserved.
QV_DEFINE_PAYLOAD(LU_CACHE_SENSE, 512)

// The request layout for creating a cache pairing.
#define QV_LAYOUT_LU_CACHE_CREATE(F, A, S, SA) \
    F(WORD, wValidDataLength) \
    F(BYTE, bVersion) \
    F(BYTE, bCachingAlgorithm) \
    F(BYTE, bWritePolicy) \
    F(WORD, wPrimaryLUN) \
    F(DWORD, dwCacheLineSizeBlocks) \
    F(BYTE, bMaxWriteCommands) \
    F(BYTE, bMaxReadCommands) \
    A(RESERVED, reserved1, 51) \
    A(RESERVED, reserved2, 11) \
    F(BYTE, bWarmDepth) \
    A(BYTE, reserved3, 436)
QV_DEFINE_PAYLOAD(LU_CACHE_CREATE, 512)

// The state and counters of one logical unit's cache pairing.
#define QV_LAYOUT_LU_CACHE_STATS(F, A, S, SA) \
    F(WORD, wValidDataLength) \
    F(BYTE, bVersion) \
    F(BYTE, bCacheState) \
    F(DWORD, dwDirtyCacheLines) \
    F(QWORD, qwReadCacheHits) \
    F(QWORD, qwReadCacheMissDoLoad) \
    F(QWORD, qwReadCacheMissLoading) \
    F(QWORD, qwReadCacheMissSkip) \
    F(QWORD, qwWriteCacheHits) \
    F(QWORD, qwWriteCacheMissDoLoad) \
    F(QWORD, qwWriteCacheMissLoading) \
    F(QWORD, qwWriteCacheMissSkip) \
    F(DWORD, dwLoadFailures) \
    F(QWORD, qwReadCacheMissTotal) \
    F(QWORD, qwWriteCacheMissTotal) \
    F(QWORD, qwReadCacheMissLocked) \
    F(QWORD, qwWriteCacheMissLocked) \
    F(DWORD, dwStartingDirtyCacheLines) \
    A(BYTE, reserved1, 400)
QV_DEFINE_PAYLOAD(LU_CACHE_STATS, 512)

// The controller-wide memory use of the logical-unit cache and up to four caching-algorithm
// descriptors. Each descriptor is 7 bytes.
#define QV_LAYOUT_LU_CACHE_RAM_INFO(F, A, S, SA) \
    F(WORD, wValidDataLength) \
    F(BYTE, bVersion) \
    F(DWORD, dwMemoryUsedForLUCacheBytes) \
    F(DWORD, dwMemoryAvailableForLUCacheBytes) \
    F(BYTE, bAlgo0Type) \
    F(BYTE, bAlgo0BytesPerCacheLine) \
    F(WORD, wAlgo0FixedHeaderSizeBytes) \
    F(BYTE, bAlgo0DataVolumesPerCacheVolume) \
    F(BYTE, bAlgo0MaxCacheVolumeSizeBits) \
    F(BYTE, bAlgo0MaxDataVolumeSizeBits) \
    F(BYTE, bAlgo1Type) \
    F(BYTE, bAlgo1BytesPerCacheLine) \
    F(WORD, wAlgo1FixedHeaderSizeBytes) \
    F(BYTE, bAlgo1DataVolumesPerCacheVolume) \
    F(BYTE, bAlgo1MaxCacheVolumeSizeBits) \
    F(BYTE, bAlgo1MaxDataVolumeSizeBits) \
    F(BYTE, bAlgo2Type) \
    F(BYTE, bAlgo2BytesPerCacheLine) \
    F(WORD, wAlgo2FixedHeaderSizeBytes) \
    F(BYTE, bAlgo2DataVolumesPerCacheVolume) \
    F(BYTE, bAlgo2MaxCacheVolumeSizeBits) \
    F(BYTE, bAlgo2MaxDataVolumeSizeBits) \
    F(BYTE, bAlgo3Type) \
    F(BYTE, bAlgo3BytesPerCacheLine) \
    F(WORD, wAlgo3FixedHeaderSizeBytes) \
    F(BYTE, bAlgo3DataVolumesPerCacheVolume) \
    F(BYTE, bAlgo3MaxCacheVolumeSizeBits) \
    F(BYTE, bAlgo3MaxDataVolumeSizeBits) \
    A(BYTE, reserved1, 473)
QV_DEFINE_PAYLOAD(LU_CACHE_RAM_INFO, 512)
