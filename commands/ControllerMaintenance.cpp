/*
 * Switch-configuration, chassis-serial and scan commands built on CdbCommand. Reads convert the
 * reply in decode. Writes send from a member array, and once their transfer succeeds they poll
 * with TEST UNIT READY and return true whether or not the device becomes ready.
 */
#include "commands/ControllerMaintenance.h"

#include "commands/BigEndian.h"
#include "commands/SanitizeCommands.h"
#include "common/Timer.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t READ_BUFFER = 0x3C;
const std::uint8_t WRITE_BUFFER = 0x3B;
const std::uint8_t VENDOR_MODE = 0x01;
const std::uint8_t SWITCH_BUFFER = 0x01;
const std::uint8_t MAILBOX_WRITE = 0x0A;
const std::uint8_t MAILBOX_READ = 0x08;
const std::uint8_t CHASSIS_SERIAL_SELECTOR[3] = {0xE0, 0x00, 0x93};
const std::uint8_t SCAN_MESSAGE = 0x02;
const unsigned SWITCH_READY_TRIES = 120;
const unsigned SWITCH_READY_PAUSE_MS = 2000;
const unsigned CHASSIS_READY_TRIES = 59;
const unsigned CHASSIS_PAUSE_MS = 500;

// The same two fields are swapped for read replies and for the write's wire copy.
void swapSwitchFields(std::uint8_t* configuration)
{
    ByteOrder::convertFromBigEndian16(configuration + 2);
    ByteOrder::convertFromBigEndian16(configuration + 16);
}

// TEST UNIT READY until it succeeds, pausing after each failure.
void waitUntilReady(SCSIDevice& device, unsigned tries, unsigned pauseMilliseconds)
{
    for (unsigned i = 0; i < tries; ++i) {
        TestUnitReady ready;
        if (ready.execute(device))
            return;
        SleepMilliseconds(pauseMilliseconds);
    }
}

void mailboxCdb(std::uint8_t* cdb, std::uint8_t opcode)
{
    cdb[0] = opcode;
    // The write CDB carries all three selector bytes in bytes 1-3; the read CDB takes only the
    // last, in byte 3.
    if (opcode == MAILBOX_WRITE)
        std::memcpy(cdb + 1, CHASSIS_SERIAL_SELECTOR, sizeof CHASSIS_SERIAL_SELECTOR);
    else
        cdb[3] = CHASSIS_SERIAL_SELECTOR[2];
    // Byte 4 asks for 32 bytes, the serial length, in both directions.
    cdb[4] = ReadChassisSerialNumber::SERIAL_LENGTH;
}

} // namespace

ReadSwitchConfiguration::ReadSwitchConfiguration(void* buffer)
    : CdbCommand(10, DIRECTION_IN, buffer, CONFIGURATION_LENGTH)
{
    setBufferCdb(READ_BUFFER, VENDOR_MODE, SWITCH_BUFFER, CONFIGURATION_LENGTH);
}

bool ReadSwitchConfiguration::decode()
{
    swapSwitchFields(reply());
    return true;
}

// The base keeps the address of m_wire, whose bytes are written only by send.
WriteSwitchConfiguration::WriteSwitchConfiguration(const void* configuration)
    : CdbCommand(10, DIRECTION_OUT, m_wire, ReadSwitchConfiguration::CONFIGURATION_LENGTH), m_wire()
{
    std::memcpy(m_configuration, configuration, sizeof m_configuration);
    setBufferCdb(WRITE_BUFFER, VENDOR_MODE, SWITCH_BUFFER, ReadSwitchConfiguration::CONFIGURATION_LENGTH);
}

bool WriteSwitchConfiguration::send(SCSIDevice& device)
{
    // The wire copy is made afresh, so a second send sends the same bytes.
    std::memcpy(m_wire, m_configuration, sizeof m_wire);
    swapSwitchFields(m_wire);
    if (!CdbCommand::send(device))
        return false;
    // Up to 120 tries 2 s apart, about four minutes at most.
    waitUntilReady(device, SWITCH_READY_TRIES, SWITCH_READY_PAUSE_MS);
    return true;
}

ReadChassisSerialNumber::ReadChassisSerialNumber(void* buffer) : CdbCommand(6, DIRECTION_IN, buffer, SERIAL_LENGTH)
{
    mailboxCdb(m_cdb, MAILBOX_READ);
}

WriteChassisSerialNumber::WriteChassisSerialNumber(const void* serialNumber)
    : CdbCommand(6, DIRECTION_OUT, m_serialNumber, ReadChassisSerialNumber::SERIAL_LENGTH)
{
    std::memcpy(m_serialNumber, serialNumber, sizeof m_serialNumber);
    mailboxCdb(m_cdb, MAILBOX_WRITE);
}

bool WriteChassisSerialNumber::send(SCSIDevice& device)
{
    if (!CdbCommand::send(device))
        return false;
    // The worst case is about 30.5 s of sleep: 500 ms before, 59 pauses of 500 ms, and 500 ms
    // after.
    SleepMilliseconds(CHASSIS_PAUSE_MS);
    waitUntilReady(device, CHASSIS_READY_TRIES, CHASSIS_PAUSE_MS);
    SleepMilliseconds(CHASSIS_PAUSE_MS);
    return true;
}

// A 16-byte message CDB with no data; only byte 0 is set.
CISSScan::CISSScan() : CdbCommand(16, DIRECTION_MESSAGE_WRITE, nullptr, 0)
{
    m_cdb[0] = SCAN_MESSAGE;
}
