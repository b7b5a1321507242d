#pragma once

#include "commands/CdbCommand.h"
#include "commands/Designators.h"
#include "common/List.h"

#include <cstdint>

// INQUIRY of the standard data or of one vital product data page into the caller's buffer.
// The allocation byte of the CDB carries the low byte of the length.
class InquiryCommand : public CdbCommand {
protected:
    InquiryCommand(void* buffer, std::uint32_t length, bool vitalProductData, std::uint8_t pageCode);
};

class SCSIIdentify : public InquiryCommand {
public:
    SCSIIdentify(void* buffer, const std::uint32_t& length) : InquiryCommand(buffer, length, false, 0) {}
};

class SCSIReadVPDPage : public InquiryCommand {
public:
    SCSIReadVPDPage(void* buffer, const std::uint32_t& length, const std::uint8_t& pageCode)
        : InquiryCommand(buffer, length, true, pageCode)
    {
    }
};

class ReportStandardInquiry : public InquiryCommand {
public:
    explicit ReportStandardInquiry(void* buffer) : InquiryCommand(buffer, 95, false, 0) {}
};

class VPDPage80 : public InquiryCommand {
public:
    explicit VPDPage80(void* buffer) : InquiryCommand(buffer, 255, true, 0x80) {}
};

class VPDPage86 : public InquiryCommand {
public:
    explicit VPDPage86(void* buffer) : InquiryCommand(buffer, 64, true, 0x86) {}
};

class VPDPageD0 : public InquiryCommand {
public:
    explicit VPDPageD0(void* buffer) : InquiryCommand(buffer, 60, true, 0xD0) {}
};

// Reads the device identification page, 157 bytes, into a zero-filled buffer of the send.
class IdentificationPageCommand : public ScsiCommand {
public:
    static const std::uint32_t PAGE_LENGTH = 157;

protected:
    bool readPage(SCSIDevice& device, std::uint8_t (&page)[PAGE_LENGTH]);
};

// The device identification page as its list of designation descriptors.
class VPDPage83 : public IdentificationPageCommand {
public:
    typedef DesignationDescriptor Descriptor;
    typedef Common::list<Descriptor>::const_iterator const_iterator;

    VPDPage83();
    ~VPDPage83() override;

    bool send(SCSIDevice& device) override;

    const_iterator begin() const { return m_descriptors.begin(); }
    const_iterator end() const { return m_descriptors.end(); }

private:
    Common::list<Descriptor> m_descriptors;
};

// A logical drive's volume identifier from its device identification page: the 16-byte NAA
// designator (NAA 6) into bytes 0-15 and the 4-byte vendor designator into bytes 16-19 of the
// caller's zero-filled 20-byte record. Succeeds when the NAA part is not all zero.
class VolumeIdentification : public IdentificationPageCommand {
public:
    static const std::uint32_t RECORD_LENGTH = 20;

    explicit VolumeIdentification(void* identifier);

    bool send(SCSIDevice& device) override;

private:
    void take(const DesignationDescriptor& descriptor);

    std::uint8_t* m_identifier;
};
