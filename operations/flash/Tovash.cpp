/*
 * Builds the byte script of a deferred drive firmware update and renders such scripts as text for
 * logs. build resets all state and lays down the fixed header, status and request records in a
 * zeroed buffer through the overridable writers. addInstructions then queues instruction objects
 * while m_dataCursor counts the image bytes they will carry. build packs each instruction into a
 * 40-byte record, copies the image after the records and fills the CRC-32 fields, the header's
 * last. formatScriptText and formatScriptHexDump read any such buffer back, including a bare
 * status and request pair that has no header.
 */
#include "operations/flash/Tovash.h"

#include "common/Clock.h"
#include "common/NumberParsing.h"
#include "core/Module.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Header fields.
const std::uint32_t H_SIGNATURE = 0, H_HEADER_SIZE = 4, H_CRC = 8, H_STATUS_OFFSET = 12, H_STATUS_SIZE = 16,
                    H_STATUS_CRC = 20, H_REQUEST_OFFSET = 24, H_REQUEST_SIZE = 28, H_REQUEST_CRC = 32,
                    H_DATA_OFFSET = 36, H_DATA_SIZE = 40, H_DATA_CRC = 44;
// Status fields, from the script's start.
const std::uint32_t STATUS = Tovash::HEADER_SIZE;
// Status offsets count from the buffer start, so the 44-byte status record begins right after the
// 48-byte header, at byte 48.
const std::uint32_t S_FIXED_SIZE = STATUS + 0, S_STATUS = STATUS + 8, S_REQUEST_DATE = STATUS + 12,
                    S_REQUEST_TIME = STATUS + 16, S_OLD_ROM_VERSION = STATUS + 28;
// Request fields, from the script's start.
const std::uint32_t REQUEST = Tovash::HEADER_SIZE + Tovash::STATUS_SIZE;
// The request record starts at byte 92 (48 + 44). Its instruction offset, count and size fields at
// +100, +104 and +108 are the same positions instructionText reads back.
const std::uint32_t R_FIXED_SIZE = REQUEST + 0, R_FLAGS = REQUEST + 4, R_COMPONENT_NAME = REQUEST + 8,
                    R_COMPONENT_VERSION = REQUEST + 40, R_COMPONENT_ROM_VERSION = REQUEST + 44,
                    R_MINIMUM_ENGINE_VERSION = REQUEST + 48, R_VENDOR_ID = REQUEST + 52, R_PRODUCT_ID = REQUEST + 60,
                    R_FW_REVISION = REQUEST + 76, R_SERIAL = REQUEST + 80, R_INSTRUCTION_OFF = REQUEST + 100,
                    R_INSTRUCTION_COUNT = REQUEST + 104, R_INSTRUCTION_SIZE = REQUEST + 108;
// A serial shorter than SERIAL_PAD is space-padded on the left to that length, then written into a
// SERIAL_WIDTH-byte field.
const std::uint32_t SERIAL_PAD = 16, SERIAL_WIDTH = 20;
const std::uint8_t SCSI_TIMEOUT = 60;
// Repeat count and delay given to the start-stop-unit and test-unit-ready instructions.
const std::uint16_t READY_REPEATS = 120, READY_DELAY = 500;
// WRITE_BUFFER_FLAGS go into each WRITE BUFFER record's parameter flags; ACTIVATION_BUILD_FLAGS
// are added only to the activation record, and only when buildFlag is set.
const std::uint32_t WRITE_BUFFER_FLAGS = 0x04, ACTIVATION_BUILD_FLAGS = 0x60;
const std::uint8_t ACTIVATE_MODE = 0x0F;

// Little-endian writers and reader for the script's own fields; putBe24 instead writes the
// big-endian 24-bit offset and length that a SCSI CDB carries.
void putLe16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putLe32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t le32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void putBe24(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 16);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value);
}

// The first differing byte decides, unsigned; of two texts where one begins the other, the
// longer is greater.
bool bytewiseGreater(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i]);
    return a.size() > b.size();
}

} // namespace

Tovash::Tovash() : m_dataCursor(0), m_imageBase(0)
{
}

Tovash::~Tovash() = default;

// Takes ownership: the pointer goes into a unique_ptr, so the caller must not delete it, and it
// lives until the next build clears the list.
void Tovash::append(InstructionInterface* instruction)
{
    m_instructions.emplace_back(instruction);
}

void Tovash::put32(std::uint32_t offset, std::uint32_t value)
{
    putLe32(&m_buffer[offset], value);
}

std::uint32_t Tovash::get32(std::uint32_t offset) const
{
    return le32(&m_buffer[offset]);
}

// Fills the whole field with fill first, then overlays at most width bytes of text, so a long text
// is cut and no terminator is added; "AB" in a 4-byte space-filled field gives "AB  ".
void Tovash::putText(std::uint32_t offset, const std::string& text, std::uint32_t width, char fill)
{
    std::memset(&m_buffer[offset], fill, width);
    std::memcpy(&m_buffer[offset], text.data(), std::min<std::size_t>(text.size(), width));
}

// Stores the zlib CRC-32 of length bytes from offset into the 32-bit field at field, so the range
// must already hold its final bytes.
void Tovash::checksum(std::uint32_t field, std::uint32_t offset, std::uint32_t length)
{
    put32(field, static_cast<std::uint32_t>(crc32(0L, m_buffer.data() + offset, length)));
}

// Example: a 100000-byte image in mode 14 with transferSize 32768 yields one REQUEST SENSE, four
// WRITE BUFFER pieces (32768, 32768, 32768, 1696) and one activation. That is six records, a
// request size of 112 + 240 = 352, the image at byte 444 and a buffer of 204 + 240 + 100000 =
// 100444 bytes.
void Tovash::build(const Common::shared_ptr<Core::Device>& device, const std::uint8_t* image, std::uint32_t length,
                   int mode, bool buildFlag, std::uint32_t transferSize)
{
    m_instructions.clear();
    // Every field the writers leave alone, and any unused tail of a text field, is zero from this
    // assign; clearing the list first frees the previous build's instructions.
    m_buffer.assign(FIXED_SIZE, 0);
    m_dataCursor = 0;
    m_imageBase = 0;
    m_device = device;
    writeHeader();
    writeStatus();
    writeRequest(buildFlag);
    addInstructions(image, length, mode, buildFlag, transferSize);
    // m_dataCursor now holds the total bytes that all pieces describe, and the data size field
    // records that total.
    put32(H_DATA_SIZE, m_dataCursor);

    const std::uint32_t count = static_cast<std::uint32_t>(m_instructions.size());
    // Grows the buffer, zero-filled, to hold every record plus the data region, so a record whose
    // instruction packs to null stays all zero.
    m_buffer.resize(FIXED_SIZE + INSTRUCTION_SIZE * count + m_dataCursor, 0);
    // The count and the request size (112 from writeHeader) grow once per slot in the loop,
    // including slots that packed to null, so both cover all count slots.
    put32(R_INSTRUCTION_COUNT, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        InstructionInterface& instruction = *m_instructions[i];
        if (const std::uint8_t* record = instruction.pack())
            std::memcpy(&m_buffer[FIXED_SIZE + INSTRUCTION_SIZE * i], record, instruction.getPackedSize());
        put32(H_REQUEST_SIZE, get32(H_REQUEST_SIZE) + INSTRUCTION_SIZE);
        put32(R_INSTRUCTION_COUNT, get32(R_INSTRUCTION_COUNT) + 1);
    }
    // Only what the pieces describe is copied: a piece size of 0 leaves no room for the image.
    const std::uint32_t held = std::min(length, m_dataCursor - std::min(m_dataCursor, m_imageBase));
    if (image != nullptr && held != 0) {
        // The data region begins where the last record ends: the request offset plus the grown
        // request size. m_imageBase shifts the image past any leading data that the sense
        // instruction reserved.
        put32(H_DATA_OFFSET, get32(H_REQUEST_OFFSET) + get32(H_REQUEST_SIZE));
        std::memcpy(&m_buffer[get32(H_DATA_OFFSET) + m_imageBase], image, held);
    }
    // Status and request CRCs come first because the header CRC below covers their fields.
    checksum(H_STATUS_CRC, STATUS, STATUS_SIZE);
    checksum(H_REQUEST_CRC, REQUEST, get32(H_REQUEST_SIZE));
    if (m_dataCursor != 0)
        checksum(H_DATA_CRC, get32(H_DATA_OFFSET), m_dataCursor);
    // The header CRC spans bytes 12 to 47, everything after its own field, including the three
    // other CRCs, so it must be computed last.
    checksum(H_CRC, H_STATUS_OFFSET, HEADER_SIZE - H_STATUS_OFFSET);
}

void Tovash::writeHeader()
{
    put32(H_SIGNATURE, SIGNATURE);
    put32(H_HEADER_SIZE, HEADER_SIZE);
    put32(H_STATUS_OFFSET, HEADER_SIZE);
    put32(H_STATUS_SIZE, STATUS_SIZE);
    put32(H_REQUEST_OFFSET, REQUEST);
    put32(H_REQUEST_SIZE, REQUEST_SIZE);
}

void Tovash::writeStatus()
{
    put32(S_FIXED_SIZE, STATUS_SIZE);
    // The date is local time from the program clock. Day, month (1 to 12) and four-digit year fill
    // the low byte, the next byte and the top 16 bits; seconds, minutes and hours fill successive
    // bytes of the time.
    const time_t now = Common::Clock::current().now();
    struct tm local = {};
    localtime_r(&now, &local);
    put32(S_REQUEST_DATE, static_cast<std::uint32_t>(local.tm_mday) | static_cast<std::uint32_t>(local.tm_mon + 1) << 8 |
                              static_cast<std::uint32_t>(local.tm_year + 1900) << 16);
    put32(S_REQUEST_TIME, static_cast<std::uint32_t>(local.tm_sec) | static_cast<std::uint32_t>(local.tm_min) << 8 |
                              static_cast<std::uint32_t>(local.tm_hour) << 16);
    put32(S_STATUS, 1);
    // Up to four bytes of the drive's current revision; a shorter revision leaves the rest zero.
    const std::string revision = getDeviceFirmwareRevision();
    std::memcpy(&m_buffer[S_OLD_ROM_VERSION], revision.data(), std::min<std::size_t>(revision.size(), 4));
}

std::uint32_t Tovash::requestFlags(bool buildFlag)
{
    const std::string current = getDeviceFirmwareRevision();
    const std::string component = getComponentVersion();
    std::uint32_t flags = 0;
    // Equal texts give SAME_COMPONENT. Otherwise two texts that both convert to positive numbers
    // are compared as numbers, and any others bytewise. OLDER_COMPONENT is set when the installed
    // revision is greater: current "2.10" against component "1.98" compares 2.1 > 1.98. A newer
    // component sets neither flag.
    if (current == component) {
        flags = SAME_COMPONENT;
    } else {
        const float c = toFloat(current), k = toFloat(component);
        const bool older = c > 0 && k > 0 ? c > k : bytewiseGreater(current, component);
        flags = older ? OLDER_COMPONENT : 0;
    }
    // BUILD_FLAG is added on top of the comparison result and never replaces it.
    return buildFlag ? flags | BUILD_FLAG : flags;
}

void Tovash::writeRequest(bool buildFlag)
{
    put32(R_FIXED_SIZE, REQUEST_SIZE);
    put32(R_FLAGS, requestFlags(buildFlag));
    putText(R_COMPONENT_NAME, getComponentName(), 32, ' ');
    // The component version fills both the version and the ROM version fields.
    putText(R_COMPONENT_VERSION, getComponentVersion(), 4, ' ');
    putText(R_COMPONENT_ROM_VERSION, getComponentVersion(), 4, ' ');
    putText(R_MINIMUM_ENGINE_VERSION, getMinimumEngineVersion(), 4, ' ');
    // The model text is split at byte 8: the first eight bytes are the vendor and the next sixteen
    // at most the product. A model of eight bytes or fewer leaves the product field zero.
    const std::string model = getDeviceModel();
    putText(R_VENDOR_ID, model.substr(0, 8), 8, ' ');
    if (model.size() > 8)
        putText(R_PRODUCT_ID, model.substr(8, 16), 16, ' ');
    putText(R_FW_REVISION, getDeviceFirmwareRevision(), 4, ' ');
    std::string serial = getDeviceSerialNumber();
    // For example "ABC123" becomes ten spaces plus "ABC123", and the 20-byte field ends in four
    // zero bytes; a serial longer than 20 bytes is cut.
    if (serial.size() < SERIAL_PAD)
        serial.insert(0, SERIAL_PAD - serial.size(), ' ');
    putText(R_SERIAL, serial, SERIAL_WIDTH, '\0');
    // Records start right after the fixed 112-byte request, counted from the request start, and
    // each is INSTRUCTION_SIZE bytes.
    put32(R_INSTRUCTION_OFF, REQUEST_SIZE);
    put32(R_INSTRUCTION_SIZE, INSTRUCTION_SIZE);
}

void Tovash::addInstructions(const std::uint8_t*, std::uint32_t length, int mode, bool buildFlag,
                             std::uint32_t transferSize)
{
    // The first record is always a REQUEST SENSE with allocation length 0 and fixed, not
    // descriptor, format.
    RequestSenseInstruction* sense = new RequestSenseInstruction(0, false);
    append(sense);
    // The sense instruction's data length, here 0, is the first part of the data region, and the
    // image pieces follow it, so m_imageBase marks where the image starts within the data.
    m_imageBase = m_dataCursor = sense->dwDataLength;
    std::uint32_t remaining = length, offset = 0, chunk = transferSize;
    // Modes 5 and 10 send the whole image in one piece; any other mode cuts it into transferSize
    // pieces, the last one possibly shorter.
    const bool whole = mode == 5 || mode == 10;
    while (remaining != 0) {
        if (whole)
            chunk = length;
        // A piece of nothing would never finish the image.
        if (chunk == 0)
            break;
        // The constructor clamps chunk to remaining, lowers remaining and advances offset, which
        // ends the loop. Each piece's data follows the previous piece's in the data region.
        WriteBufferInstruction* piece = new WriteBufferInstruction(static_cast<std::uint8_t>(mode), chunk, offset, remaining);
        piece->dwDataLength = chunk;
        piece->dwDataOffset = m_dataCursor;
        m_dataCursor += chunk;
        append(piece);
    }
    // Modes 13 and 14 get a final WRITE BUFFER in ACTIVATE_MODE with zero offset and length,
    // carrying no data.
    if (mode == 13 || mode == 14) {
        std::uint32_t none = 0, at = 0, left = 0;
        WriteBufferInstruction* activate = new WriteBufferInstruction(ACTIVATE_MODE, none, at, left);
        if (buildFlag)
            activate->dwSCSIParameterFlags |= ACTIVATION_BUILD_FLAGS;
        append(activate);
    }
}

std::string Tovash::getComponentName()
{
    char text[48];
    // The four version numbers are joined with dots after the prefix; snprintf cuts the text at 47
    // characters.
    std::snprintf(text, sizeof text, "ZOLTAPI %u.%u.%u.%u", static_cast<unsigned>(getModuleVersionMajor()),
                  static_cast<unsigned>(getModuleVersionMinor()), static_cast<unsigned>(getApiVersionBuild()),
                  static_cast<unsigned>(getModuleVersionRevision()));
    return text;
}

std::string Tovash::dumpText() const
{
    // Dumps the whole current buffer, header included, in the log format.
    return formatScriptText(m_buffer.data(), getLength());
}

void Tovash::InstructionInterface::clear()
{
    // Resets the shared fields but keeps bTag, so a cleared instruction still reports its kind.
    bTimeout = 0;
    wFlags = 0;
    dwDataOffset = 0;
    dwDataLength = 0;
    wRepeatCount = 0;
    wRepeatDelay = 0;
}

// Layout every record shares: tag at 0, timeout at 1, flags at 2–3, bytes 4–7 left to the
// subclass, data offset at 8, data length at 12, repeat count at 16 and delay at 18.
void Tovash::InstructionInterface::packCommon(std::uint8_t* record) const
{
    record[0] = bTag;
    record[1] = bTimeout;
    putLe16(record + 2, wFlags);
    putLe32(record + 8, dwDataOffset);
    putLe32(record + 12, dwDataLength);
    putLe16(record + 16, wRepeatCount);
    putLe16(record + 18, wRepeatDelay);
}

// A SCSI record with no CDB packs to null, and getPackedSize then gives 0. Otherwise parameter
// flags go at 4, sense key, ASC and ASCQ at 20 to 22, the CDB length at 23 and all 16 CDB bytes at
// 24 to 39.
const std::uint8_t* Tovash::ScsiInstruction::pack()
{
    if (bCDBLength == 0)
        return nullptr;
    m_packed.fill(0);
    packCommon(m_packed.data());
    putLe32(&m_packed[4], dwSCSIParameterFlags);
    m_packed[20] = bKey;
    m_packed[21] = bASC;
    m_packed[22] = bASCQ;
    m_packed[23] = bCDBLength;
    std::memcpy(&m_packed[24], cdb, sizeof cdb);
    return m_packed.data();
}

void Tovash::ScsiInstruction::clear()
{
    InstructionInterface::clear();
    resetCdb();
    m_packed.fill(0);
}

void Tovash::ScsiInstruction::resetCdb()
{
    std::memset(cdb, 0, sizeof cdb);
    bCDBLength = bKey = bASC = bASCQ = 0;
    dwSCSIParameterFlags = 0;
}

void Tovash::ScsiInstruction::setCdb(const std::uint8_t* bytes, std::uint8_t count)
{
    // Bytes past count stay zero, so a 6-byte CDB leaves bytes 6 to 15 zero and sets bCDBLength to
    // 6.
    count = std::min<std::uint8_t>(count, sizeof cdb);
    std::memset(cdb, 0, sizeof cdb);
    std::memcpy(cdb, bytes, count);
    bCDBLength = count;
}

// Command 0 means empty and packs to null. Otherwise the command length sits at 23, the command at
// 24 and the 15 parameter bytes at 25 to 39, filling the record.
const std::uint8_t* Tovash::CtrlInstruction::pack()
{
    if (bCommand == 0)
        return nullptr;
    m_packed.fill(0);
    packCommon(m_packed.data());
    m_packed[23] = bCommandLength;
    m_packed[24] = bCommand;
    std::memcpy(&m_packed[25], bParameters, sizeof bParameters);
    return m_packed.data();
}

void Tovash::CtrlInstruction::clear()
{
    InstructionInterface::clear();
    resetCommand();
    m_packed.fill(0);
}

void Tovash::CtrlInstruction::resetCommand()
{
    bCommand = 0;
    bCommandLength = 0;
    clearParameters();
}

void Tovash::CtrlInstruction::clearParameters()
{
    std::memset(bParameters, 0, sizeof bParameters);
    parameterCount = 0;
}

Tovash::RequestSenseInstruction::RequestSenseInstruction(std::uint8_t allocationLength, bool descriptor)
{
    // REQUEST SENSE: opcode 0x03, the descriptor-format bit in byte 1 and the allocation length in
    // byte 4; the data length equals the allocation length.
    const std::uint8_t bytes[] = {0x03, static_cast<std::uint8_t>(descriptor ? 1 : 0), 0, 0, allocationLength, 0};
    setCdb(bytes, sizeof bytes);
    bTimeout = SCSI_TIMEOUT;
    wFlags = 1;
    dwDataLength = allocationLength;
}

Tovash::WriteBufferInstruction::WriteBufferInstruction(std::uint8_t mode, std::uint32_t& chunk, std::uint32_t& offset,
                                                       std::uint32_t& remaining)
{
    chunk = std::min(chunk, remaining);
    // A 10-byte WRITE BUFFER CDB: opcode 0x3B, the mode, buffer ID 0, then the 24-bit buffer
    // offset at byte 3 and the parameter length at byte 6.
    std::uint8_t bytes[10] = {0x3B, mode, 0};
    putBe24(bytes + 3, offset);
    putBe24(bytes + 6, chunk);
    setCdb(bytes, sizeof bytes);
    remaining -= chunk;
    offset += chunk;
    bTimeout = SCSI_TIMEOUT;
    dwSCSIParameterFlags = WRITE_BUFFER_FLAGS;
}

Tovash::StartStopUnitInstruction::StartStopUnitInstruction()
{
    // START STOP UNIT with byte 4 set to 0x01, the start bit; it carries the same repeat count and
    // delay as test unit ready.
    const std::uint8_t bytes[] = {0x1B, 0, 0, 0, 0x01, 0};
    setCdb(bytes, sizeof bytes);
    bTimeout = SCSI_TIMEOUT;
    wFlags = 1;
    wRepeatCount = READY_REPEATS;
    wRepeatDelay = READY_DELAY;
}

Tovash::TestUnitReadyInstruction::TestUnitReadyInstruction()
{
    // An all-zero 6-byte CDB is TEST UNIT READY.
    const std::uint8_t bytes[6] = {};
    setCdb(bytes, sizeof bytes);
    bTimeout = SCSI_TIMEOUT;
    wFlags = 1;
    wRepeatCount = READY_REPEATS;
    wRepeatDelay = READY_DELAY;
}

Tovash::CtrlSleepInstruction::CtrlSleepInstruction(std::uint16_t milliseconds)
{
    // Command 1 carries the sleep time as two little-endian parameter bytes; the command length
    // counts the command byte plus those two.
    setCommand(1);
    putLe16(bParameters, milliseconds);
    parameterCount = 2;
    bCommandLength = 3;
}

Tovash::CtrlBusDeviceResetInstruction::CtrlBusDeviceResetInstruction()
{
    // Command 2 takes no parameters, so its length is the command byte alone.
    setCommand(2);
    bCommandLength = 1;
}

namespace {

// A part of the dump, cut to the bytes that are there.
std::string part(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t offset, std::uint32_t size)
{
    // Empty when the part starts past the data; otherwise the dump is clipped to the bytes
    // available.
    if (offset >= length)
        return std::string();
    return formatScriptHexDump(bytes + offset, std::min(size, length - offset));
}

std::string instructionText(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t request, long long remaining)
{
    if (remaining <= 0 || request + Tovash::REQUEST_SIZE > length)
        return std::string();
    // The first record's offset comes from the request's fixed-size field at +0, with the count at
    // +104 and the record size at +108, as build writes them.
    const std::uint32_t first = le32(bytes + request);
    const std::uint32_t count = le32(bytes + request + 104);
    const std::uint32_t size = le32(bytes + request + 108);
    std::string text = "\nTovash Instructions:\n";
    // Records of no size describe nothing that could be read.
    for (std::uint32_t i = 0; i < count && size != 0; ++i) {
        const unsigned long long at = static_cast<unsigned long long>(request) + first + static_cast<unsigned long long>(i) * size;
        // Stops with <TRUNCATED> once the byte budget from formatScriptText falls below one
        // record, or the record would run past the buffer.
        if (remaining < size || at + Tovash::INSTRUCTION_SIZE > length) {
            text += "<TRUNCATED>";
            break;
        }
        // Only 'C' and 'S' records are dumped. Zeroed or unknown ones are skipped without using
        // budget, but they still count in the i/count label.
        const char tag = static_cast<char>(bytes[at]);
        if (tag != 'C' && tag != 'S')
            continue;
        text += std::string(tag == 'C' ? "CTRL" : "SCSI") + " Instruction (" + std::to_string(static_cast<int>(i + 1)) + "/" +
                std::to_string(static_cast<int>(count)) + "):\n";
        text += formatScriptHexDump(bytes + at, Tovash::INSTRUCTION_SIZE);
        remaining -= Tovash::INSTRUCTION_SIZE;
    }
    return text;
}

} // namespace

std::string formatScriptText(const std::uint8_t* bytes, std::uint32_t length)
{
    if (bytes == nullptr)
        return std::string();
    // Without the signature in the first four bytes, the data is taken as a bare status and
    // request pair starting at 0, and the header shows N/A.
    const bool header = length >= 4 && le32(bytes) == Tovash::SIGNATURE;
    const std::uint32_t status = header ? Tovash::HEADER_SIZE : 0;
    const std::uint32_t request = status + Tovash::STATUS_SIZE;
    // Bytes left after the fixed parts. For a bare 156-byte pair this is 0, and any value of 0 or
    // less means no instruction section.
    const long long remaining = static_cast<long long>(length) - (request + Tovash::REQUEST_SIZE);
    return "Tovash Header:\n" + (header ? part(bytes, length, 0, Tovash::HEADER_SIZE) : std::string("N/A\n")) +
           "\nTovash Status:\n" + part(bytes, length, status, Tovash::STATUS_SIZE) + "\nTovash Request:\n" +
           part(bytes, length, request, Tovash::REQUEST_SIZE) + instructionText(bytes, length, request, remaining);
}

std::string formatScriptHexDump(const std::uint8_t* bytes, std::uint32_t length)
{
    if (bytes == nullptr || length == 0)
        return std::string();
    // The offset column is as wide as the last row's offset in hex. 100 bytes give seven rows, the
    // last at 0x60, so two digits; 16 bytes or fewer give one.
    const std::uint32_t rows = (length + 15) / 16;
    unsigned width = 1;
    for (unsigned long long reach = 16; reach <= 16ull * (rows - 1); reach *= 16)
        ++width;
    std::string text = "0F 0E 0D 0C OB 0A 09 08 07 06 05 04 03 02 01 00 | " + std::string(width, ' ') + " | 0123456789ABCDEF\n";
    text += "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | " + std::string(width, '-') + " | ----------------\n";
    char cell[24];
    for (std::uint32_t row = 0; row < length; row += 16) {
        const std::uint32_t count = std::min<std::uint32_t>(16, length - row);
        // A short last row is padded on the left of the hex columns, so each byte stays under its
        // column label.
        text += std::string(3 * (16 - count), ' ');
        // Hex bytes run from the row's highest offset down to its lowest, matching the column
        // labels.
        for (std::uint32_t i = count; i-- > 0;) {
            std::snprintf(cell, sizeof cell, "%02X ", static_cast<unsigned>(bytes[row + i]));
            text += cell;
        }
        std::snprintf(cell, sizeof cell, "| %0*X | ", static_cast<int>(width), static_cast<unsigned>(row));
        text += cell;
        // Characters run from the lowest offset up, and unprintable bytes show as a dot; a short
        // row is then padded with spaces to full width.
        for (std::uint32_t i = 0; i < count; ++i)
            text += std::isprint(bytes[row + i]) ? static_cast<char>(bytes[row + i]) : '.';
        text += std::string(16 - count, ' ') + "\n";
    }
    return text;
}
