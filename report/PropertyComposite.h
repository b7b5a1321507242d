#pragma once

#include "report/Property.h"

namespace YLMSDL_PRIVATE {

// Format codes of Write.
enum ReportFormat { FormatHTML = 0, FormatJSON = 1, FormatXML = 2, FormatText = 3 };

// The one concrete node class; a leaf is a composite without children.
class PropertyComposite : public Property {
public:
    explicit PropertyComposite(const std::string& name);
    ~PropertyComposite() override;

    // Renders this node's subtree by format code and the wear-gauge flag.
    void Write(Common::OutputStream& out, int format, bool wearGauge, int depth) override;
    // The wear-gauge data is written whole by WriteWearGaugeJSON; this entry writes nothing.
    void WriteJSON(Common::OutputStream& out, int style, int level) override;
    void WriteJSONAttributes(Common::OutputStream& out, int level) override;
    void WriteJSONMetaProperties(Common::OutputStream& out, int style, int level,
                                 const std::string& key) override;
    void WriteJSONDevices(Common::OutputStream& out, int style, int level) override;
    void WriteJSONKey(Common::OutputStream& out, const std::string& key) override;

    PropertyIterator ChildrenBegin() override;
    PropertyIterator ChildrenEnd() override;
    bool AddChildImpl(PropertyPtr child) override;

    // Appends the child and makes this node its parent.
    bool AddChild(const PropertyPtr& child);

    void WriteXML(Common::OutputStream& out, int format, bool wearGauge, int depth);
    void WriteWearGaugeJSON(Common::OutputStream& out, int style, int level);

    PropertyList m_children;
};

}  // namespace YLMSDL_PRIVATE
