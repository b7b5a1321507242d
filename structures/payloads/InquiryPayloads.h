#pragma once

// SCSI inquiry data and the special inquiry pass-through.

#include "structures/PayloadLayout.h"

// The 8 header bytes of an inquiry response. The registry has no layout of this name, so dumps show
// these bytes as plain hexadecimal.
struct __attribute__((packed)) _SCSI_DEVICE_INFO {
    std::uint8_t bytes[8];
};

// The standard INQUIRY data of the SCSI Primary Commands standard in its first 56 bytes.
#define QV_LAYOUT_SCSI_STANDARD_INQUIRY_DATA(F, A, S, SA) \
    S(SCSI_DEVICE_INFO, deviceInfo) \
    A(CHAR, sVendorID, 8) \
    A(CHAR, sProductID, 16) \
    A(CHAR, sProductRevisionLevel, 4) \
    A(BYTE, bVendorSpecific1, 8) \
    A(BYTE, bVendorSpecific2, 12) \
    A(RESERVED, reserved, 200)
QV_DEFINE_PAYLOAD(SCSI_STANDARD_INQUIRY_DATA, 256)

// A device information page laid out as the SCSI unit serial number page.
#define QV_LAYOUT_SCSI_DEVICE_INFORMATION(F, A, S, SA) \
    F(BYTE, bDeviceType) \
    F(BYTE, bPageCode) \
    F(RESERVED, reserved2) \
    F(BYTE, bPageLength) \
    A(CHAR, sSerialNumber, 64) \
    A(RESERVED, reserved1, 188)
QV_DEFINE_PAYLOAD(SCSI_DEVICE_INFORMATION, 256)

// The maker's vendor-specific inquiry page, which repeats the identification fields of the standard
// data at the same offsets.
#define QV_LAYOUT_SCSI_TORVEX_INQUIRY_DATA(F, A, S, SA) \
    S(SCSI_DEVICE_INFO, deviceInfo) \
    A(CHAR, sVendorID, 8) \
    A(CHAR, sProductID, 16) \
    A(CHAR, sProductRevisionLevel, 4) \
    A(RESERVED, reserved, 220)
QV_DEFINE_PAYLOAD(SCSI_TORVEX_INQUIRY_DATA, 256)

// A count of inquiry commands, then three blocks in the order standard inquiry, device information
// page, vendor page.
#define QV_LAYOUT_PASS_THROUGH_SPECIAL_INQUIRY(F, A, S, SA) \
    F(DWORD, dwNumberInquiryCommands) \
    F(BYTE, bInquiryCAMStatus) \
    F(BYTE, bInquirySCSIStatus) \
    F(BYTE, bInquirySenseErrorCode) \
    F(BYTE, bInquirySenseKey) \
    F(DWORD, dwInquirySenseInfo) \
    F(BYTE, bInquiryAdditionalSenseCode) \
    F(BYTE, bInquiryAdditionalSenseCodeQualifier) \
    S(SCSI_STANDARD_INQUIRY_DATA, standardInquiryResponse) \
    F(BYTE, bDeviceInformationPageCAMStatus) \
    F(BYTE, bDeviceInformationPageSCSIStatus) \
    F(BYTE, bDeviceInformationPageSenseErrorCode) \
    F(BYTE, bDeviceInformationPageSenseKey) \
    F(DWORD, dwDeviceInformationPageSenseInfo) \
    F(BYTE, bDeviceInformationPageAdditionalSenseCode) \
    F(BYTE, bDeviceInformationPageAdditionalSenseCodeQualifier) \
    S(SCSI_DEVICE_INFORMATION, deviceInformationResponse) \
    F(BYTE, bTorvexInquiryPageCAMStatus) \
    F(BYTE, bTorvexInquiryPageSCSIStatus) \
    F(BYTE, bTorvexInquiryPageSenseErrorCode) \
    F(BYTE, bTorvexInquiryPageSenseKey) \
    F(DWORD, dwTorvexInquiryPageSenseInfo) \
    F(BYTE, bTorvexInquiryPageAdditionalSenseCode) \
    F(BYTE, bTorvexInquiryPageAdditionalSenseCodeQualifier) \
    S(SCSI_TORVEX_INQUIRY_DATA, torvexInquiryResponse)
QV_DEFINE_PAYLOAD(PASS_THROUGH_SPECIAL_INQUIRY, 802)
