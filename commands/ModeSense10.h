#pragma once

#include "commands/ScsiCommand.h"
#include "common/Map.h"

#include <string>

// MODE SENSE(10) of all pages, current values: the header with the block descriptors and a map
// of the pages by page code.
class ModeSense10 : public ScsiCommand {
public:
    typedef Common::map<unsigned char, std::string> PageMap;
    static const std::uint32_t REPLY_LENGTH = 0xFC00;

    ModeSense10();
    ~ModeSense10() override;

    bool send(SCSIDevice& device) override;

    std::string getHeader() const { return m_header; }
    PageMap::const_iterator begin() const { return m_pages.begin(); }
    PageMap::const_iterator end() const { return m_pages.end(); }

private:
    std::string m_header;
    PageMap m_pages;
};
