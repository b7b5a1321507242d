#include "report/HtmlMarkup.h"

#include "report/Escaping.h"

namespace YLMSDL_PRIVATE {

std::string DeviceScrollLink(const std::string& id, const std::string& innerHtml, bool withTitle)
{
    std::string link = "<a style=\"cursor:hand;cursor:pointer;\"";
    if (withTitle)
        link += " title=\"Click to scroll to this device\"";
    link += " onclick=\"ScrollToKRUReportDevice('" + EscapeHTMLScriptString(id) + "');\">";
    return link + innerHtml + "</a>";
}

const char* SeverityIconFile(const std::string& severity)
{
    if (severity == "Critical")
        return "images/critical12.png";
    if (severity == "Warning")
        return "images/degraded12.png";
    return "images/infostat12.png";
}

std::string MessageRow(const PropertyPtr& message, const std::string& prefix)
{
    return "<tr><td nowrap>" + prefix +
           DeviceScrollLink(message->GetAttribute("id"), EscapeHTML(message->GetAttribute("marketingName")), true) +
           "</td><td><span><img align=\"absmiddle\" style=\"border:none;height:12px;width:12px;\" src=\"" +
           SeverityIconFile(message->GetAttribute("severity")) + "\"/></span>&#160;" +
           EscapeHTML(message->GetAttribute("message")) + "</td></tr>";
}

}  // namespace YLMSDL_PRIVATE
