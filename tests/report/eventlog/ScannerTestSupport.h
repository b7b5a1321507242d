#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "common/SharedArray.h"
#include "report/eventlog/TextReportScanner.h"

namespace EventLogTest {

// The text in a shared byte array, as the report library hands it to a scanner.
inline Common::shared_array<unsigned char> sharedText(const std::string& text)
{
    Common::shared_array<unsigned char> bytes(text.size());
    if (!text.empty())
        std::memcpy(bytes.get(), text.data(), text.size());
    return bytes;
}

inline std::shared_ptr<YLMSDL_PRIVATE::TextReportScanner> scannerOver(const std::string& text)
{
    return std::make_shared<YLMSDL_PRIVATE::TextReportScanner>(sharedText(text), static_cast<unsigned>(text.size()));
}

// A pair line of the text report: the name padded to column 40, then the value.
inline std::string pairLine(const std::string& name, const std::string& value)
{
    const std::string field = name.size() < 40 ? name + std::string(40 - name.size(), ' ') : name + " ";
    return field + value + "\r\n";
}

// A line that continues the value of the line before it from column 40.
inline std::string continuationLine(const std::string& text) { return std::string(40, ' ') + text + "\r\n"; }

}  // namespace EventLogTest
