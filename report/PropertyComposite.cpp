#include "report/PropertyComposite.h"

#include "report/HtmlReport.h"
#include "report/TextReport.h"
#include "report/WearGaugeTextReport.h"

namespace YLMSDL_PRIVATE {

PropertyComposite::PropertyComposite(const std::string& name) : Property(name) {}

PropertyComposite::~PropertyComposite() {}

namespace {

// Most nodes are leaves, and walking a list that never held an element would give it one:
// the walks of leaves go through this one list, made ready before any walk.
PropertyList& noChildren()
{
    static PropertyList none;
    static const PropertyIterator ready = none.begin();
    (void)ready;
    return none;
}

} // namespace

PropertyIterator PropertyComposite::ChildrenBegin()
{
    return m_children.empty() ? noChildren().begin() : m_children.begin();
}

PropertyIterator PropertyComposite::ChildrenEnd()
{
    return m_children.empty() ? noChildren().end() : m_children.end();
}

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
