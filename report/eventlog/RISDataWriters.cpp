/*
 * Renders a loaded RISData as either a plain listing or a JSON document built by hand. writeJSON
 * nests controller, area and event objects through the helpers below, each writing its own braces
 * while the caller places the commas between siblings. Every string value passes through
 * EscapeJSONString; the fixed keys and indents are literals.
 */
#include <cstdio>

#include "report/Escaping.h"
#include "report/Property.h"
#include "report/eventlog/RISData.h"

namespace YLMSDL_PRIVATE {

namespace {

const char* const LineEnd = "\n";

std::string decimalText(long long value)
{
    // 24 characters hold any long long: "-9223372036854775808" takes 20 plus the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

void writeJSONMetaProperty(Common::OutputStream& out, const char* id, const std::string& value, bool last)
{
    // last drops the trailing comma so the final entry leaves a valid array.
    out << "      { \"ID\" : \"" << id << "\" , \"Value\" : \"" << EscapeJSONString(value) << "\" }"
        << (last ? "" : ",") << LineEnd;
}

void writeJSONEvent(Common::OutputStream& out, const RISEvent& event)
{
    const char* const indent = "                     ";
    out << "                   {" << LineEnd;
    // Ordinals start at 0, so the first event reads "Event 1"; widening before adding keeps
    // INT_MAX from overflowing.
    out << indent << "\"ID\" : \"Event " << decimalText(static_cast<long long>(event.m_ordinal) + 1) << "\","
        << LineEnd;
    out << indent << "\"Timestamp\" : \"" << EscapeJSONString(event.m_timestamp) << "\"," << LineEnd;
    out << indent << "\"Class\" : \"" << EscapeJSONString(event.m_class) << "\"," << LineEnd;
    out << indent << "\"Subclass\" : \"" << EscapeJSONString(event.m_subclass) << "\"," << LineEnd;
    out << indent << "\"Summary\" : \"" << EscapeJSONString(event.m_summary) << "\"," << LineEnd;
    out << indent << "\"Detail\" : \"" << EscapeJSONString(event.m_detail) << "\"" << LineEnd;
    out << "                   }";
}

void writeJSONArea(Common::OutputStream& out, const RISArea& area)
{
    out << "             {" << LineEnd;
    out << "               \"NumEvents\" : \"" << decimalText(area.m_events.size()) << "\"," << LineEnd;
    out << "               \"Devices\" : \"" << EscapeJSONString(risValue(area.m_values, DEVICE_NAMES)) << "\","
        << LineEnd;
    out << "               \"Events\" : " << LineEnd;
    out << "                 [" << LineEnd;
    // A comma goes before every event but the first, so no trailing comma is written.
    for (RISEventList::const_iterator event = area.m_events.begin(); event != area.m_events.end(); ++event) {
        if (event != area.m_events.begin())
            out << "," << LineEnd;
        writeJSONEvent(out, *event);
    }
    // An empty list closes as "[" then "]" with no blank line between.
    if (!area.m_events.empty())
        out << LineEnd;
    out << "                 ]" << LineEnd;
    out << "             }";
}

void writeJSONController(Common::OutputStream& out, const RISControllerSection& controller)
{
    const bool hasAreas = !controller.m_areas.empty();
    out << "      {" << LineEnd;
    // The name takes a trailing comma only when EventLogs follows; a controller with no areas has
    // no EventLogs key at all.
    out << "        \"Name\" : \"" << EscapeJSONString(controller.m_name) << "\"" << (hasAreas ? "," : "") << LineEnd;
    if (hasAreas) {
        out << "        \"EventLogs\" :" << LineEnd;
        out << "           [" << LineEnd;
        for (RISAreaList::const_iterator area = controller.m_areas.begin(); area != controller.m_areas.end(); ++area) {
            if (area != controller.m_areas.begin())
                out << "," << LineEnd;
            writeJSONArea(out, *area);
        }
        // The newline is unconditional here because hasAreas guarantees at least one area was
        // written.
        out << LineEnd << "           ]" << LineEnd;
    }
    out << "      }";
}

}  // namespace

// The listing shows the serial number per area but not the OVRELD version, which only the JSON
// includes.
Common::OutputStream& RISData::writeText(Common::OutputStream& out) const
{
    out << "Application Name : " << risValue(m_header, APPLICATION_NAME) << LineEnd;
    out << "Version : " << risValue(m_header, APPLICATION_VERSION) << LineEnd;
    out << "Diagnostic Module Version : " << risValue(m_header, ZOLTAPI_VERSION) << LineEnd;
    out << "Time Generated : " << risValue(m_header, TIMESTAMP) << LineEnd;
    out << LineEnd << "Controller List:" << LineEnd << LineEnd;
    for (Common::list<RISControllerSection>::const_iterator controller = m_controllers.begin();
         controller != m_controllers.end(); ++controller) {
        out << controller->m_name << LineEnd;
        for (RISAreaList::const_iterator area = controller->m_areas.begin(); area != controller->m_areas.end();
             ++area) {
            out << "Device(s)               : " << risValue(area->m_values, DEVICE_NAMES) << LineEnd;
            // An area whose image held no serial number prints an empty value.
            out << "Controller Serial Number: " << risValue(area->m_values, CTRL_SERIAL_NUMBER) << LineEnd;
        }
        out << LineEnd;
    }
    out << LineEnd;
    return out;
}

Common::OutputStream& RISData::writeJSON(Common::OutputStream& out) const
{
    out << "{" << LineEnd << "  \"RISData\":" << LineEnd << "  {" << LineEnd;
    out << "    \"MetaPropertyList\":" << LineEnd << "    [" << LineEnd;
    writeJSONMetaProperty(out, "Application Name", risValue(m_header, APPLICATION_NAME), false);
    writeJSONMetaProperty(out, "Version", risValue(m_header, APPLICATION_VERSION), false);
    writeJSONMetaProperty(out, "Diagnostic Module Version", risValue(m_header, ZOLTAPI_VERSION), false);
    writeJSONMetaProperty(out, "OVRELD Version", risValue(m_header, OVRELD_VERSION), false);
    // Time Generated is last, so only it omits the comma.
    writeJSONMetaProperty(out, "Time Generated", risValue(m_header, TIMESTAMP), true);
    out << "    ]," << LineEnd << "    \"ControllerList\":" << LineEnd << "    [" << LineEnd;
    for (Common::list<RISControllerSection>::const_iterator controller = m_controllers.begin();
         controller != m_controllers.end(); ++controller) {
        if (controller != m_controllers.begin())
            out << "," << LineEnd;
        writeJSONController(out, *controller);
    }
    // Matches writeJSONArea's rule: an empty controller list closes without a blank line.
    if (!m_controllers.empty())
        out << LineEnd;
    out << "    ]" << LineEnd << "  }" << LineEnd << "}" << LineEnd;
    return out;
}

}  // namespace YLMSDL_PRIVATE
