#pragma once

#include <string>

// Readers of the device address record: 27 text fields joined by "\r\n". Only the fields the
// device kinds themselves read are offered here.
namespace DeviceAddress {

enum Field {
    FIELD_SYSFS_PATH = 3,
    FIELD_DEVICE_NUMBER = 19,
    FIELD_ACCESS_CODE = 20,
    FIELD_ADDRESS = 21,
    FIELD_KIND = 23,
};

// The field's text; empty when the record has fewer fields.
std::string GetField(const std::string& record, unsigned int field);

// Field 19 read as a lenient decimal (leading blanks and one sign allowed, digits up to the
// first other character, 0 without digits), kept modulo 65536.
unsigned short GetDeviceNumber(const std::string& record);

// Two records name the same device when their sysfs paths and their addresses are equal.
bool IsSameDevice(const std::string& first, const std::string& second);

// An expander that SMP frames reach: access code "1" and kind "EXPANDER".
bool IsExpander(const std::string& record);

} // namespace DeviceAddress
