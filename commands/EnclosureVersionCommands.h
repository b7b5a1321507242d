#pragma once

#include "commands/CdbCommand.h"
#include "commands/EnclosureVersions.h"

#include <cstdint>
#include <string>

// The element descriptor page (page 7), 1,032 bytes into the caller's buffer, read for the
// versions of the enclosure's element types. getVersions runs once after a successful execute.
class ReadEnclosureSubcomponentVersions2 : public CdbCommand {
public:
    static const std::uint32_t PAGE_LENGTH = 0x408;

    explicit ReadEnclosureSubcomponentVersions2(void* buffer);

    // configuration: the configuration page as its read command left it (host-order lengths),
    // held: the bytes of its buffer.
    bool getVersions(const void* configuration, std::uint32_t held = PAGE_LENGTH);

    std::string versions[ELEMENT_TYPE_POSITIONS];

private:
    bool decode() override;
};

// The sub-component records of buffer 0xD0, 164 bytes into the caller's buffer. getVersions runs
// once after a successful execute.
class ReadEnclosureSubcomponentVersions : public CdbCommand {
public:
    static const std::uint32_t REPLY_LENGTH = 164;

    explicit ReadEnclosureSubcomponentVersions(void* buffer);

    bool getVersions();

    std::string versions[COMPONENT_KINDS];

private:
    bool decode() override;
};
