/*
 * Reads a 256-byte image through a mailbox and finds the revision byte in it. Each step writes a
 * 512-byte buffer carrying the three selector bytes and the offset, then reads 8 bytes and copies
 * reply bytes 3-6 into the image at that offset. The whole image is read before the search, and
 * the caller's revision byte is written only when both the reads and the search succeed.
 */
#include "commands/ReadAutoRevNumber.h"

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t MAILBOX_WRITE[6] = {0x0A, 0xE0, 0x00, 0x90, 0x08, 0x00};
const std::uint8_t MAILBOX_READ[6] = {0x08, 0x00, 0x00, 0x90, 0x08, 0x00};
const std::uint8_t SELECTOR[3] = {0x90, 0x02, 0xAC};
const std::uint32_t WRITE_LENGTH = 512;
const std::uint32_t READ_LENGTH = 8;
const std::uint8_t REVISION_MARK = 0x73; // 's'
const std::uint32_t REVISION_DISTANCE = 3;

} // namespace

bool findAutoRevision(const std::uint8_t* image, std::uint32_t held, std::uint8_t& revision)
{
    for (std::uint32_t i = 0; i < held; ++i) {
        if (image[i] != REVISION_MARK)
            continue;
        // A mark too close to the end ends the search as false. Example: with 256 bytes held, a
        // mark at 253 needs byte 256, and 256 >= 256 fails.
        if (i + REVISION_DISTANCE >= held)
            return false;
        revision = image[i + REVISION_DISTANCE];
        return true;
    }
    return false;
}

ReadAutoRevNumber::ReadAutoRevNumber(void* revision) : m_revision(static_cast<std::uint8_t*>(revision)) {}

bool ReadAutoRevNumber::readStep(SCSIDevice& device, std::uint8_t offset, std::uint8_t* image)
{
    // Only the first four bytes are set; the other 508 of the write are zero.
    std::uint8_t out[WRITE_LENGTH] = {SELECTOR[0], SELECTOR[1], SELECTOR[2], offset};
    if (!transfer(device, MAILBOX_WRITE, sizeof MAILBOX_WRITE, DIRECTION_OUT, out, WRITE_LENGTH))
        return false;
    std::uint8_t in[READ_LENGTH] = {SELECTOR[0], SELECTOR[1], SELECTOR[2], offset};
    if (!transfer(device, MAILBOX_READ, sizeof MAILBOX_READ, DIRECTION_IN, in, READ_LENGTH))
        return false;
    // The offset steps by 4 up to 252, so offset + 3 is at most 255, inside the image.
    for (std::uint32_t i = 0; i < 4; ++i)
        image[offset + i] = in[3 + i];
    return true;
}

bool ReadAutoRevNumber::send(SCSIDevice& device)
{
    std::uint8_t image[IMAGE_LENGTH] = {};
    for (std::uint32_t offset = 0; offset < IMAGE_LENGTH; offset += 4) {
        // The largest offset, 252, fits the byte without loss.
        if (!readStep(device, static_cast<std::uint8_t>(offset), image))
            return false;
    }
    return findAutoRevision(image, IMAGE_LENGTH, *m_revision);
}
