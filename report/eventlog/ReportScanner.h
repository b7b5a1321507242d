#pragma once

#include <string>

namespace YLMSDL_PRIVATE {

// Walks a rendered report forward, handing out what the reserved-information
// loader asks for: controller sections, the reserved-information areas within a
// section, and name/value pairs.
class ReportScanner {
public:
    ReportScanner();
    virtual ~ReportScanner();

    // Advances to the next controller section and gives its name.
    virtual bool findNextSection(std::string& name) = 0;
    // Advances to the next area of the current section; false when the next
    // section or the end comes first.
    virtual bool findNextArea() = 0;
    // The next name/value pair; false at the end or at a line that holds no pair.
    virtual bool nextPair(std::string& name, std::string& value) = 0;
    // The next pair inside an area: lines that hold no pair are passed over, and a
    // section or area heading ends the area (false) and is left for the next search.
    virtual bool nextAreaPair(std::string& name, std::string& value) = 0;

    // A scanner that cannot go on sets these; the loader stops.
    bool m_failed;
    std::string m_error;

    ReportScanner(const ReportScanner&) = delete;
    ReportScanner& operator=(const ReportScanner&) = delete;
};

}  // namespace YLMSDL_PRIVATE
