#pragma once

// Surface analysis and MNP task state.

#include "structures/PayloadLayout.h"

// The surface-analysis state of the controller.
#define QV_LAYOUT_SURFACE_STATUS(F, A, S, SA) \
    F(WORD, wCurrentDrive) \
    A(BYTE, pbCurrentHead, 32) \
    A(WORD, pwCurrentCylinder, 32) \
    F(WORD, wTimerRemaining) \
    F(WORD, wSurfaceDelay) \
    A(DWORD, pdwCurrentBlock, 32) \
    A(BYTE, pbSurfaceAnalysisStatus, 8) \
    A(DWORD, pdwInconsistentBlock, 8) \
    A(DWORD, pdwSurfaceAnalysisPassTime, 32) \
    A(DWORD, pdwSurfaceAnalysisPassCount, 32) \
    A(WORD, pwControllerResets, 32) \
    A(DWORD, pdwBlocksReassigned, 32) \
    A(DWORD, pdwBigCurrentBlock, 128) \
    A(BYTE, pbBigSurfaceAnalysisStatus, 32) \
    A(DWORD, pdwBigInconsistentBlock, 32) \
    F(WORD, wCurrentVolume) \
    F(BYTE, bInitializationPercentageComplete) \
    F(RESERVED, reserved2) \
    F(DWORD, dwOffsetToExtendedSurfaceAnalysisStatus) \
    F(DWORD, dwOffsetToExtendedSurfaceAnalysisPassTime) \
    F(DWORD, dwOffsetToExtendedSurfaceAnalysisPassCount) \
    F(DWORD, dwOffsetToExtendedControllerResets) \
    F(DWORD, dwOffsetToExtendedBlocksReassigned) \
    F(DWORD, dwOffsetToExtendedInconsistentBlock) \
    F(DWORD, dwOffsetToExtendedCurrentBlock) \
    F(DWORD, dwTotalStructureLength) \
    F(WORD, wMaximumLogicalDevicesSupported) \
    F(WORD, wMaximumPhysicalDevicesSupported) \
    F(DWORD, dwFixedStructureLength) \
    F(DWORD, dwOffsetToVolumeParityInconsistenciesRepaired) \
    F(DWORD, dwOffsetToDriveParityInconsistenciesRepaired) \
    F(DWORD, dwOffsetToExtendedInitializationPercentComplete) \
    F(BYTE, bMaxParallelScanLimit) \
    F(BYTE, bCurrentParallelScanLimit) \
    A(RESERVED, reserved1, 6744)
QV_DEFINE_PAYLOAD(SURFACE_STATUS, 8192)

// The state of the MNP task: the drive it is on, the time until it next runs, and its delay.
#define QV_LAYOUT_MNP_STATUS(F, A, S, SA) \
    F(WORD, wCurrentDrive) \
    F(WORD, wTimerRemaining) \
    F(WORD, wMNPDelay) \
    A(RESERVED, reserved, 506)
QV_DEFINE_PAYLOAD(MNP_STATUS, 512)

// Sets the surface-analysis delay and the number of parallel scans.
#define QV_LAYOUT_SURFACE_DELAY(F, A, S, SA) \
    F(WORD, wDelay) \
    F(BYTE, bParallelScanCount) \
    A(RESERVED, reserved, 509)
QV_DEFINE_PAYLOAD(SURFACE_DELAY, 512)
