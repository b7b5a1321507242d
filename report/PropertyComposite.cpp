#include "report/PropertyComposite.h"

#include "report/HtmlReport.h"
#include "report/TextReport.h"
#include "report/WearGaugeTextReport.h"

namespace YLMSDL_PRIVATE {

PropertyComposite::PropertyComposite(const std::string& name) : Property(name) {}

PropertyComposite::~PropertyComposite() {}

PropertyIterator PropertyComposite::ChildrenBegin() { return m_children.begin(); }

PropertyIterator PropertyComposite::ChildrenEnd() { return m_children.end(); }

bool PropertyComposite::AddChildImpl(PropertyPtr child)
{
    m_children.push_back(child);
    return true;
}

bool PropertyComposite::AddChild(const PropertyPtr& child)
{
    const bool added = AddChildImpl(child);
    if (added)
        child->m_pParent = this;
    return added;
}

void PropertyComposite::WriteJSON(Common::OutputStream&, int, int) {}

void PropertyComposite::Write(Common::OutputStream& out, int format, bool wearGauge, int depth)
{
    if (wearGauge) {
        if (format == FormatJSON)
            WriteWearGaugeJSON(out, depth, 0);
        else if (format == FormatText)
            WriteWearGaugeTextReport(out, *this);
        return;
    }
    if (format == FormatHTML)
        WriteHTMLReport(out, *this);
    else if (format == FormatXML)
        WriteXML(out, format, wearGauge, depth);
    else if (format == FormatText)
        WriteTextReport(out, *this);
}

}  // namespace YLMSDL_PRIVATE
