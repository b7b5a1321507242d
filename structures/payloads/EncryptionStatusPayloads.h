#pragma once

// Encryption status, key cache and role replies.

#include "structures/PayloadLayout.h"

// The boot-password state, all in one 16-bit status word.
#define QV_LAYOUT_ENCRYPTION_BOOT_PASSWORD_STATUS(F, A, S, SA) \
    F(WORD, wStatus) \
    A(BYTE, reserved1, 510)
QV_DEFINE_PAYLOAD(ENCRYPTION_BOOT_PASSWORD_STATUS, 512)

// A completion code and a set of reasons for disabled logical drives.
#define QV_LAYOUT_ENCRYPTION_BOOT_STATUS(F, A, S, SA) \
    F(DWORD, dwCompleteStatus) \
    F(DWORD, dwBootStatus) \
    A(BYTE, reserved1, 504)
QV_DEFINE_PAYLOAD(ENCRYPTION_BOOT_STATUS, 512)

// The number of roles and, for the crypto role and the user role, the password attempts left and
// the seconds left in a lockout.
#define QV_LAYOUT_ENCRYPTION_PASSWORD_STATUS(F, A, S, SA) \
    F(DWORD, dwNumberOfRoles) \
    F(DWORD, dwCryptoAttemptsRemaining) \
    F(DWORD, dwCryptoLockoutSecondsRemaining) \
    F(DWORD, dwUserAttemptsRemaining) \
    F(DWORD, dwUserLockoutSecondsRemaining) \
    A(BYTE, reserved1, 492)
QV_DEFINE_PAYLOAD(ENCRYPTION_PASSWORD_STATUS, 512)

// The state of key retrieval from the key manager and of the connection to it.
#define QV_LAYOUT_ENCRYPTION_KEY_MANAGER_STATUS(F, A, S, SA) \
    F(BYTE, bRetreivalStatus) \
    F(BYTE, bConnectionStatus) \
    A(BYTE, reserved1, 510)
QV_DEFINE_PAYLOAD(ENCRYPTION_KEY_MANAGER_STATUS, 512)

// Three key states, one byte each, for the IKEK, the IKEK reset and the controller key.
#define QV_LAYOUT_ENCRYPTION_IKEK_STATUS(F, A, S, SA) \
    F(BYTE, bIkek) \
    F(BYTE, bIkekReset) \
    F(BYTE, bControllerKey) \
    A(BYTE, reserved1, 509)
QV_DEFINE_PAYLOAD(ENCRYPTION_IKEK_STATUS, 512)

// What the local key-encryption-key cache supports, the limits and current values of its retry
// count and retry interval, and its flags.
#define QV_LAYOUT_ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES(F, A, S, SA) \
    F(DWORD, dwSupportedBits) \
    F(WORD, wMinRetryAttempts) \
    F(WORD, wMaxRetryAttempts) \
    F(WORD, wCurrentRetryAttempts) \
    F(WORD, wMinRetryInterval) \
    F(WORD, wMaxRetryInterval) \
    F(WORD, wCurrentRetryInterval) \
    F(DWORD, dwFlags) \
    A(BYTE, reserved1, 492)
QV_DEFINE_PAYLOAD(ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES, 512)

// Configures the local key-encryption-key cache.
#define QV_LAYOUT_ENCRYPTION_LOCAL_KEK_CACHE(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    F(DWORD, dwControl) \
    F(WORD, wRetryAttempts) \
    F(WORD, wRetryInterval) \
    A(BYTE, reserved1, 484)
QV_DEFINE_PAYLOAD(ENCRYPTION_LOCAL_KEK_CACHE, 512)

// Changes the services (capabilities) of a role.
#define QV_LAYOUT_ENCRYPTION_ROLE_SERVICES(F, A, S, SA) \
    F(DWORD, dwRole) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRoleToModify) \
    F(DWORD, dwNewCaps) \
    A(BYTE, reserved1, 484)
QV_DEFINE_PAYLOAD(ENCRYPTION_ROLE_SERVICES, 512)

// Resets the roles' services: the caller's role and password only.
#define QV_LAYOUT_ENCRYPTION_ROLE_SERVICES_RESET(F, A, S, SA) \
    F(DWORD, dwRole) \
    A(BYTE, bPassword, 16) \
    A(BYTE, reserved1, 492)
QV_DEFINE_PAYLOAD(ENCRYPTION_ROLE_SERVICES_RESET, 512)

// Sets an encryption feature of one drive.
#define QV_LAYOUT_ENCRYPTION_DRIVE_FEATURES(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    F(WORD, wFeature) \
    F(WORD, wOption) \
    F(DWORD, dwDriveNumber) \
    F(DWORD, dwDriveType) \
    A(BYTE, reserved1, 480)
QV_DEFINE_PAYLOAD(ENCRYPTION_DRIVE_FEATURES, 512)

// The list of roles: a count, then ten role records of 20 bytes each (record n at offset 4 + 20n).
#define QV_LAYOUT_ENCRYPTION_ROLE_ATTRIBUTES(F, A, S, SA) \
    F(DWORD, dwNumberOfROles) \
    F(BYTE, bRoleValue0) \
    A(BYTE, bRoleType0, 15) \
    F(DWORD, dwSupportedDetailField0) \
    F(BYTE, bRoleValue1) \
    A(BYTE, bRoleType1, 15) \
    F(DWORD, dwSupportedDetailField1) \
    F(BYTE, bRoleValue2) \
    A(BYTE, bRoleType2, 15) \
    F(DWORD, dwSupportedDetailField2) \
    F(BYTE, bRoleValue3) \
    A(BYTE, bRoleType3, 15) \
    F(DWORD, dwSupportedDetailField3) \
    F(BYTE, bRoleValue4) \
    A(BYTE, bRoleType4, 15) \
    F(DWORD, dwSupportedDetailField4) \
    F(BYTE, bRoleValue5) \
    A(BYTE, bRoleType5, 15) \
    F(DWORD, dwSupportedDetailField5) \
    F(BYTE, bRoleValue6) \
    A(BYTE, bRoleType6, 15) \
    F(DWORD, dwSupportedDetailField6) \
    F(BYTE, bRoleValue7) \
    A(BYTE, bRoleType7, 15) \
    F(DWORD, dwSupportedDetailField7) \
    F(BYTE, bRoleValue8) \
    A(BYTE, bRoleType8, 15) \
    F(DWORD, dwSupportedDetailField8) \
    F(BYTE, bRoleValue9) \
    A(BYTE, bRoleType9, 15) \
    F(DWORD, dwSupportedDetailField9) \
    A(BYTE, reserved1, 308)
QV_DEFINE_PAYLOAD(ENCRYPTION_ROLE_ATTRIBUTES, 512)
