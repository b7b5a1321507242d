#pragma once

#include "emulator/kernel/Target.h"
#include "emulator/replies/ScsiPages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Emu {

// A device that answers SCSI commands from tables: one handler per operation code, and one
// builder per vital product data page. INQUIRY (standard data and the listed pages), TEST UNIT
// READY and REQUEST SENSE are common to every device. A command without a handler, or a page
// that is not listed, is left unhandled: the kernel logs it and gives the strict answer.
// Later work adds commands by registering more handlers.
class ScsiDevice : public Target {
public:
    typedef std::function<bool(const ScsiRequest&, ScsiReply&)> Handler;
    typedef std::function<std::vector<uint8_t>()> PageBuilder;

    bool scsi(const ScsiRequest& request, ScsiReply& reply) override;

    void onCommand(uint8_t opcode, Handler handler);
    // The handler of an operation code (empty when none), for one that answers some of its
    // commands and hands the others on.
    Handler commandHandler(uint8_t opcode) const;
    void onVpdPage(uint8_t page, PageBuilder builder);
    bool hasVpdPage(uint8_t page) const { return m_pages.count(page) != 0; }

    virtual Scsi::Identity identity() const = 0;

protected:
    ScsiDevice();

    // The serial number page (0x80) and the device identification page (0x83).
    void onIdentityPages(std::function<std::string()> serial, std::function<std::vector<Scsi::Designator>()> names);
    // The names of a SAS end device: its logical unit's and its target port's.
    static std::vector<Scsi::Designator> sasNames(uint64_t unit, uint64_t port);

    // READ CAPACITY(10) and (16), from the device's capacity.
    struct Capacity {
        uint64_t blocks;
        uint32_t blockSize;
        uint32_t physicalBlockSize;
    };
    void onCapacity(std::function<Capacity()> capacity);
    // READ(10) and READ(16): the reader gets the LBA and the block count of the CDB.
    typedef std::function<bool(const ScsiRequest&, ScsiReply&, uint64_t lba, uint32_t blocks)> BlockReader;
    void onReads(BlockReader read);

private:
    bool inquiry(const ScsiRequest& request, ScsiReply& reply);

    std::map<uint8_t, Handler> m_commands;
    std::map<uint8_t, PageBuilder> m_pages;
};

} // namespace Emu
