#pragma once

#include "common/List.h"
#include "common/Map.h"
#include "common/SharedPtr.h"
#include "core/Attribute.h"
#include "core/Device.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace YLMSDL_PRIVATE {

class DeviceLookup;

// The words of the diagnostic report: the key under which each attribute is stored in the
// report tree, the readable text of attribute values and structure members, and the labels
// and associated-device names of meta values. Static members only.
class CKRUPresenter {
public:
    CKRUPresenter() = delete;

    // The report key of an attribute name, or the name itself.
    static std::string GetDisplayName(const std::string& name);
    // The display text of one value of the named attribute. parentName is the name of the
    // report entry holding the attribute ("ATTR_NAME_STRUCTURE" for a dumped structure).
    static std::string GetDisplayValue(const std::string& name, const std::string& value,
                                       const std::string& parentName);
    // The same text assigned to `text`: a caller converting many values reuses its room and
    // passes the value where it is held. The value must not be one of text's own.
    static void AssignDisplayValue(const std::string& name, std::string_view value,
                                   const std::string& parentName, std::string& text);
    // The text of a meta value: an attribute whose value is itself a named attribute. A walk
    // passes its lookup for the associated devices.
    static std::string GetAttributeValueText(Core::AttributeMap::const_iterator attribute,
                                             Common::shared_ptr<Core::Device> device,
                                             DeviceLookup* lookup = nullptr);

    // The inner name of a meta value in words; empty for any other value.
    static std::string GetAttributeLabel(const Core::Attribute& attribute);
    // The display name of the first device at or below the owning controller that carries
    // every criterion; empty when none does.
    static std::string GetAssociatedDeviceDisplayName(const Core::AttributeMap& criteria,
                                                      const Common::shared_ptr<Core::Device>& device,
                                                      DeviceLookup* lookup = nullptr);

    // Decimal attribute values shown as sizes, one-based numbers, delays or percentages.
    static std::string FormatNumericAttribute(const std::string& name, const std::string& value,
                                              const std::string& deviceType, std::uint64_t blockSize);
    // The presented form of a dumped structure member, or empty when it has none.
    static std::string FormatStructureFieldValue(const std::string& member, const std::string& value,
                                                 const std::string& offset);

    // Writes every row of both display tables.
    static void InitDisplayTables();

    // Attribute name to report key.
    static Common::map<std::string, std::string> sm_displayNames;
    // Attribute name joined with a value (no separator) to display text.
    static Common::map<std::string, std::string> sm_displayValues;

private:
    // Fills both tables on the first lookup of either.
    static void EnsureDisplayTables();
    // The tables' texts for a name, and for a name followed by a value; null when the table
    // holds none.
    static const std::string* FindDisplayName(const std::string& name);
    static const std::string* FindDisplayValue(std::string_view name, std::string_view value);
};

} // namespace YLMSDL_PRIVATE
