#pragma once

#include "commands/ScsiCommand.h"
#include "common/List.h"

#include <cstdint>

// One 24-byte entry of an extended LUN list, as it came.
struct ExtendedLunEntry {
    std::uint8_t bytes[24];
};

// How many whole entries of `entrySize` bytes a LUN list reply holds: its list length (bytes
// 0-3, big-endian) divided by the entry size, but no more than follow the 8-byte header within
// the bytes held.
std::uint32_t lunListEntries(const std::uint8_t* reply, std::uint32_t held, std::uint32_t entrySize);

// A controller LUN list read in two steps: the 8-byte header for the list length, then the whole
// list. The format byte (byte 4 of the first reply) must be the one asked for. A failed second
// read leaves no entry but is no error of its own: its status still reaches execute.
class LunListCommand : public ScsiCommand {
protected:
    LunListCommand(std::uint8_t opcode, std::uint8_t format, std::uint32_t entrySize);

    bool readList(SCSIDevice& device);
    virtual void takeEntry(const std::uint8_t* entry) = 0;

private:
    bool transferList(SCSIDevice& device, void* buffer, std::uint32_t length);

    std::uint8_t m_opcode;
    std::uint8_t m_format;
    std::uint32_t m_entrySize;
};

// REPORT LOGICAL LUNS of the controller: 8-byte LUNs, unconverted, in reply order.
class ReportLogicalLuns : public LunListCommand {
public:
    typedef Common::list<std::uint64_t>::const_iterator const_iterator;

    explicit ReportLogicalLuns(std::uint8_t extended = 0);
    ~ReportLogicalLuns() override;

    bool send(SCSIDevice& device) override;
    // Called once per entry of the list, in order.
    virtual void addLun(const std::uint8_t* entry);

    const_iterator begin() const { return m_luns.begin(); }
    const_iterator end() const { return m_luns.end(); }

private:
    void takeEntry(const std::uint8_t* entry) override { addLun(entry); }

    Common::list<std::uint64_t> m_luns;
};

// The extended form: 24-byte entries kept whole; the 8-byte list stays empty.
class ReportLogicalLunsEx : public ReportLogicalLuns {
public:
    typedef Common::list<ExtendedLunEntry>::const_iterator const_iterator;

    ReportLogicalLunsEx();
    ~ReportLogicalLunsEx() override;

    void addLun(const std::uint8_t* entry) override;

    const_iterator begin() const { return m_extendedLuns.begin(); }
    const_iterator end() const { return m_extendedLuns.end(); }

private:
    Common::list<ExtendedLunEntry> m_extendedLuns;
};

// REPORT PHYSICAL LUNS of the controller, format 2: 24-byte entries kept whole.
class ReportPhysicalLunsType2 : public LunListCommand {
public:
    typedef Common::list<ExtendedLunEntry>::const_iterator const_iterator;

    ReportPhysicalLunsType2();
    ~ReportPhysicalLunsType2() override;

    bool send(SCSIDevice& device) override;

    const_iterator begin() const { return m_physicalLuns.begin(); }
    const_iterator end() const { return m_physicalLuns.end(); }

private:
    void takeEntry(const std::uint8_t* entry) override;

    Common::list<ExtendedLunEntry> m_physicalLuns;
};
