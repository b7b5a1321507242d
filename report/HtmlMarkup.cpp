/*
 * Builds markup pieces shared by the report tables as strings: scroll links to devices, severity
 * icon files, and message rows built from those two.
 */
#include "report/HtmlMarkup.h"

#include <string_view>

#include "report/Escaping.h"

namespace YLMSDL_PRIVATE {

std::string DeviceScrollLink(const std::string& id, const std::string& innerHtml, bool withTitle)
{
    // Every device section and trail holds links: the link is joined in room taken once.
    static const std::string_view opening = "<a style=\"cursor:hand;cursor:pointer;\"";
    static const std::string_view title = " title=\"Click to scroll to this device\"";
    static const std::string_view click = " onclick=\"ScrollToKRUReportDevice('";
    static const std::string_view clickEnd = "');\">";
    static const std::string_view closing = "</a>";
    // The id lands in a single-quoted script string inside a double-quoted attribute, so it takes
    // both escapes.
    const std::string script = EscapeHTMLScriptString(id);
    std::string link;
    link.reserve(opening.size() + title.size() + click.size() + script.size() + clickEnd.size() + innerHtml.size() +
                 closing.size());
    link.append(opening);
    if (withTitle)
        link.append(title);
    link.append(click).append(script).append(clickEnd).append(innerHtml).append(closing);
    return link;
}

const char* SeverityIconFile(const std::string& severity)
{
    if (severity == "Critical")
        return "images/critical12.png";
    if (severity == "Warning")
        return "images/degraded12.png";
    // Any other severity, an empty one included, gets the informational icon.
    return "images/infostat12.png";
}

std::string MessageRow(const PropertyPtr& message, const std::string& prefix)
{
    // prefix is inserted as raw markup, while the marketing name and message text are
    // HTML-escaped.
    return "<tr><td nowrap>" + prefix +
           DeviceScrollLink(message->GetAttribute("id"), EscapeHTML(message->GetAttribute("marketingName")), true) +
           "</td><td><span><img align=\"absmiddle\" style=\"border:none;height:12px;width:12px;\" src=\"" +
           SeverityIconFile(message->GetAttribute("severity")) + "\"/></span>&#160;" +
           EscapeHTML(message->GetAttribute("message")) + "</td></tr>";
}

}  // namespace YLMSDL_PRIVATE
