#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// A device's automatic revision number, read through a mailbox: a 256-byte image fetched four
// bytes at a time, each step a 512-byte write that selects the bytes and an 8-byte read. The
// revision is the byte three places after the image's first 's'.
class ReadAutoRevNumber : public ScsiCommand {
public:
    static const std::uint32_t IMAGE_LENGTH = 256;

    explicit ReadAutoRevNumber(void* revision);

    // False, with the revision untouched, when a step fails or the image holds no revision.
    bool send(SCSIDevice& device) override;

private:
    bool readStep(SCSIDevice& device, std::uint8_t offset, std::uint8_t* image);

    std::uint8_t* m_revision;
};

// The revision byte of an image: the byte three places after the first 0x73; false when there
// is none within the bytes held.
bool findAutoRevision(const std::uint8_t* image, std::uint32_t held, std::uint8_t& revision);
