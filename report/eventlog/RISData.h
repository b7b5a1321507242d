#pragma once

#include <string>

#include "common/List.h"
#include "common/Map.h"
#include "common/OutputStream.h"
#include "common/SharedPtr.h"
#include "report/eventlog/EventLogDecoder.h"
#include "report/eventlog/ReportScanner.h"

namespace YLMSDL_PRIVATE {

// Keys of the report header values; each text equals its own name.
extern const char* const OVRELD_VERSION;
extern const char* const ZOLTAPI_VERSION;
extern const char* const TIMESTAMP;
extern const char* const APPLICATION_NAME;
extern const char* const APPLICATION_VERSION;
// Keys of an area's values.
extern const char* const DEVICE_NAMES;
extern const char* const RIS_SIGNATURE;
extern const char* const CTRL_SERIAL_NUMBER;

typedef Common::map<std::string, std::string> RISValueMap;

// One reserved-information area of a controller.
struct RISArea {
    RISValueMap m_values;
    RISEventList m_events;
};

typedef Common::list<RISArea> RISAreaList;

// One controller section of the report with its areas. Sections are kept apart even
// when two controllers show the same name.
struct RISControllerSection {
    std::string m_name;
    RISAreaList m_areas;
};

// The report header and every controller's reserved-information areas, read back
// from a rendered report.
class RISData {
public:
    explicit RISData(const Common::shared_ptr<ReportScanner>& scanner);
    ~RISData();

    // Reads the header and, when it is complete, the sections. False when the header
    // cannot be read; m_error then says why.
    bool load();
    // The first three recognised pairs: the application's version, "Diagnostic
    // Module Version" and "Time Generated", in any order.
    bool readHeader();
    // Every controller section with its areas; false only when the scanner failed.
    bool readAreas();
    // One area, until both its device list and its image have been read; false when
    // the area ends first.
    bool readArea(RISArea& area);

    // The controller-information listing: header, then each area's device list and
    // controller serial number.
    Common::OutputStream& writeText(Common::OutputStream& out) const;
    // The event-log document: header, then each area's device list and events.
    Common::OutputStream& writeJSON(Common::OutputStream& out) const;

    Common::shared_ptr<ReportScanner> m_scanner;
    std::string m_error;
    RISValueMap m_header;
    Common::list<RISControllerSection> m_controllers;

    RISData(const RISData&) = delete;
    RISData& operator=(const RISData&) = delete;
};

// The value under key, or "" when the map has none.
std::string risValue(const RISValueMap& values, const char* key);

}  // namespace YLMSDL_PRIVATE
