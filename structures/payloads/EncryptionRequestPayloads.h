#pragma once

// Encryption management requests.

#include "structures/PayloadLayout.h"

// Sets the encryption mode: the caller's credentials and an action code.
#define QV_LAYOUT_ENCRYPTION_SET_MODE(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    F(DWORD, dwAction) \
    A(BYTE, reserved1, 488)
QV_DEFINE_PAYLOAD(ENCRYPTION_SET_MODE, 512)

// Returns the controller's encryption to factory state.
#define QV_LAYOUT_ENCRYPTION_RETURN_TO_FACTORY(F, A, S, SA) \
    F(DWORD, dwAction) \
    A(BYTE, bKEK, 64) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    A(BYTE, reserved1, 424)
QV_DEFINE_PAYLOAD(ENCRYPTION_RETURN_TO_FACTORY, 512)

// Locks the controller firmware.
#define QV_LAYOUT_ENCRYPTION_LOCK_FIRMWARE(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    F(DWORD, dwAction) \
    A(BYTE, reserved1, 488)
QV_DEFINE_PAYLOAD(ENCRYPTION_LOCK_FIRMWARE, 512)

// Changes a role's password: the changing role and its password, the role to change and the new
// password.
#define QV_LAYOUT_ENCRYPTION_PASSWORD(F, A, S, SA) \
    F(DWORD, dwMyRole) \
    A(BYTE, bMyPassword, 16) \
    F(DWORD, dwRoleToChange) \
    A(BYTE, bNewPassword, 16) \
    A(BYTE, reserved1, 472)
QV_DEFINE_PAYLOAD(ENCRYPTION_PASSWORD, 512)

// Verifies a role's password.
#define QV_LAYOUT_ENCRYPTION_VERIFY_PASSWORD(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    A(BYTE, reserved1, 492)
QV_DEFINE_PAYLOAD(ENCRYPTION_VERIFY_PASSWORD, 512)

// Sets the local key-encryption key (32 bytes).
#define QV_LAYOUT_ENCRYPTION_LOCAL_KEK(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    A(BYTE, bLocalKEK, 32) \
    A(BYTE, reserved1, 460)
QV_DEFINE_PAYLOAD(ENCRYPTION_LOCAL_KEK, 512)

// Sets the IKEK, the 64-byte key whose state ENCRYPTION_IKEK_STATUS reports.
#define QV_LAYOUT_ENCRYPTION_IKEK(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    A(BYTE, bIKEK, 64) \
    A(BYTE, reserved1, 428)
QV_DEFINE_PAYLOAD(ENCRYPTION_IKEK, 512)

// Requests a re-keying: a key type, an index and a drive type, each unsigned 32-bit.
#define QV_LAYOUT_ENCRYPTION_REKEY(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    F(DWORD, dwKeyType) \
    F(DWORD, dwIndex) \
    F(DWORD, dwDriveType) \
    A(BYTE, reserved1, 480)
QV_DEFINE_PAYLOAD(ENCRYPTION_REKEY, 512)

// The password-recovery question as the controller returns it.
#define QV_LAYOUT_ENCRYPTION_PASSWORD_RECOVERY(F, A, S, SA) \
    A(BYTE, bQuestion, 256) \
    A(BYTE, reserved1, 256)
QV_DEFINE_PAYLOAD(ENCRYPTION_PASSWORD_RECOVERY, 512)

// A key as the controller returns it (32 bytes).
#define QV_LAYOUT_ENCRYPTION_GET_KEY(F, A, S, SA) \
    A(BYTE, bKey, 32) \
    A(BYTE, reserved1, 480)
QV_DEFINE_PAYLOAD(ENCRYPTION_GET_KEY, 512)

// The key server's name as the controller returns it (64 bytes).
#define QV_LAYOUT_ENCRYPTION_GET_SERVER(F, A, S, SA) \
    A(BYTE, bServerName, 64) \
    A(BYTE, reserved1, 448)
QV_DEFINE_PAYLOAD(ENCRYPTION_GET_SERVER, 512)

// Sets the password-recovery question and answer.
#define QV_LAYOUT_ENCRYPTION_PASSWORD_RECOVERY_PARAMS(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    A(BYTE, bQuestion, 256) \
    A(BYTE, bAnswer, 64) \
    A(BYTE, reserved1, 172)
QV_DEFINE_PAYLOAD(ENCRYPTION_PASSWORD_RECOVERY_PARAMS, 512)

// Recovers a password with the recovery answer: the 64-byte answer and the new 16-byte password.
#define QV_LAYOUT_ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK(F, A, S, SA) \
    A(BYTE, bAnswer, 64) \
    A(BYTE, bNewPassword, 16) \
    A(BYTE, reserved1, 432)
QV_DEFINE_PAYLOAD(ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK, 512)

// Sets the key server's name (64 bytes); the same layout as ENCRYPTION_GET_SERVER.
#define QV_LAYOUT_ENCRYPTION_SERVER_NAME(F, A, S, SA) \
    A(BYTE, bServerName, 64) \
    A(BYTE, reserved1, 448)
QV_DEFINE_PAYLOAD(ENCRYPTION_SERVER_NAME, 512)

// Asks the controller to rescan its keys; the request carries no data, only 512 reserved bytes.
#define QV_LAYOUT_ENCRYPTION_RESCAN_KEYS(F, A, S, SA) \
    A(BYTE, reserved1, 512)
QV_DEFINE_PAYLOAD(ENCRYPTION_RESCAN_KEYS, 512)

// Sets a boot password (128 bytes) under the caller's credentials.
#define QV_LAYOUT_ENCRYPTION_BOOT_PASSWORD(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    A(BYTE, bBootPassword, 128) \
    A(BYTE, reserved1, 364)
QV_DEFINE_PAYLOAD(ENCRYPTION_BOOT_PASSWORD, 512)

// Unlocks encrypted volumes with boot passwords.
#define QV_LAYOUT_ENCRYPTION_UNLOCK_VOLUMES(F, A, S, SA) \
    F(BYTE, bCount) \
    A(BYTE, bBootPassword, 3968) \
    A(BYTE, reserved1, 127)
QV_DEFINE_PAYLOAD(ENCRYPTION_UNLOCK_VOLUMES, 4096)

// Imports a foreign local key under a 32-byte key name.
#define QV_LAYOUT_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT(F, A, S, SA) \
    A(BYTE, bPassword, 16) \
    F(DWORD, dwRole) \
    A(BYTE, bKeyName, 32) \
    A(BYTE, reserved1, 460)
QV_DEFINE_PAYLOAD(ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT, 512)
