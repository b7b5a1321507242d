/*
 * Loads a rendered report through a ReportScanner: load reads the three header pairs into
 * m_header, then readAreas walks each controller section and readArea pulls each area's device
 * list, signature and image. The image is handed to decodeEventLog, which fills the area's events
 * and gives the serial number stored with the area's values.
 */
#include "report/eventlog/RISData.h"

#include "report/eventlog/EventStrings.h"

namespace YLMSDL_PRIVATE {

const char* const OVRELD_VERSION = "OVRELD_VERSION";
const char* const ZOLTAPI_VERSION = "ZOLTAPI_VERSION";
const char* const TIMESTAMP = "TIMESTAMP";
const char* const APPLICATION_NAME = "APPLICATION_NAME";
const char* const APPLICATION_VERSION = "APPLICATION_VERSION";
const char* const DEVICE_NAMES = "DEVICE_NAMES";
const char* const RIS_SIGNATURE = "RIS_SIGNATURE";
const char* const CTRL_SERIAL_NUMBER = "CTRL_SERIAL_NUMBER";

namespace {

// readHeader reads exactly this many pairs; what follows belongs to the sections.
const unsigned HeaderPairs = 3;
const char* const VersionSuffix = " Version";

void store(RISValueMap& values, const char* key, const std::string& value)
{
    values.insert(RISValueMap::value_type(key, value));
}

}  // namespace

std::string risValue(const RISValueMap& values, const char* key)
{
    RISValueMap::const_iterator found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

// Each RISData fills the shared event-text tables, so they are filled before any area is read.
RISData::RISData(const Common::shared_ptr<ReportScanner>& scanner) : m_scanner(scanner) { initEventStrings(); }

RISData::~RISData() {}

// Once the header is read, load returns true whatever readAreas returns; sections read before a
// scanner failure are kept.
bool RISData::load()
{
    if (!readHeader())
        return false;
    readAreas();
    return true;
}

bool RISData::readHeader()
{
    // The scanner's own message is used when it has one; otherwise a generic reason is set.
    if (m_scanner.get() == nullptr || m_scanner->m_failed) {
        m_error = m_scanner.get() != nullptr && !m_scanner->m_error.empty() ? m_scanner->m_error
                                                                            : "The report could not be scanned";
        return false;
    }
    std::string name;
    std::string value;
    for (unsigned recognised = 0; recognised < HeaderPairs; ++recognised) {
        if (!m_scanner->nextPair(name, value)) {
            m_error = "The report header ends before its version and time entries";
            return false;
        }
        const std::size_t suffix = name.rfind(VersionSuffix);
        // The exact names are tested before the suffix, so "OVRELD Version" and "Diagnostic Module
        // Version" never become the application name. For "Tool Version" the name is "Tool"; rfind
        // takes the last occurrence of the suffix.
        if (name == "OVRELD Version") {
            store(m_header, OVRELD_VERSION, value);
        } else if (name == "Diagnostic Module Version") {
            store(m_header, ZOLTAPI_VERSION, value);
        } else if (name == "Time Generated") {
            store(m_header, TIMESTAMP, value);
        } else if (suffix != std::string::npos) {
            store(m_header, APPLICATION_NAME, name.substr(0, suffix));
            store(m_header, APPLICATION_VERSION, value);
        } else {
            m_error = "Invalid pair name received from scanner: " + name;
            return false;
        }
    }
    return true;
}

bool RISData::readAreas()
{
    RISControllerSection section;
    // One section object is reused, so its areas are cleared before each section is read.
    while (m_scanner->findNextSection(section.m_name)) {
        section.m_areas.clear();
        while (m_scanner->findNextArea()) {
            RISArea area;
            // readArea's result is not checked: an area that ends early is still added with
            // whatever it read.
            readArea(area);
            section.m_areas.push_back(area);
        }
        m_controllers.push_back(section);
    }
    return !m_scanner->m_failed;
}

bool RISData::readArea(RISArea& area)
{
    bool haveDevices = false;
    bool haveImage = false;
    std::string name;
    std::string value;
    // "RIS Signature" is optional and other names are passed over; the pairs may come in any
    // order.
    while (!(haveDevices && haveImage)) {
        if (!m_scanner->nextAreaPair(name, value))
            return false;
        if (name == "Device Number") {
            store(area.m_values, DEVICE_NAMES, value);
            haveDevices = true;
        } else if (name == "RIS Signature") {
            store(area.m_values, RIS_SIGNATURE, value);
        } else if (name == "RIS Hex Dump") {
            std::string serialNumber;
            // The value's raw bytes are taken as the area image; its size bounds what the decoder
            // reads.
            decodeEventLog(reinterpret_cast<const unsigned char*>(value.data()), value.size(), area.m_events,
                           serialNumber);
            // Stored even when the decoder left it empty.
            store(area.m_values, CTRL_SERIAL_NUMBER, serialNumber);
            haveImage = true;
        }
    }
    return true;
}

}  // namespace YLMSDL_PRIVATE
