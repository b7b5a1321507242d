#include "report/presenter/KRUPresenter.h"

#include <cstring>

#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/presenter/NameWords.h"
#include "report/presenter/ValueText.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace YLMSDL_PRIVATE {

namespace {

namespace Composite = Interface::DiagnosticMod::AttributeComposite;

typedef Common::pair<std::string, Core::AttributeValue> MetaValue;

const std::string kStructureParent(Composite::ATTR_NAME_STRUCTURE);
// Compared with every converted attribute's name: its length is known beforehand.
constexpr std::string_view kNameAttribute = Composite::ATTR_NAME_NAME;
const std::string kHexPrefix("0x");
// Shorter runs of byte items are shown as they are.
const std::string::size_type kShortestZeroRun = 41;
const std::uint64_t kDefaultBlockSize = 512;

// The title of a dumped structure (constant words) or of a member (camel case after the
// member's lower-case type prefix).
std::string titleOf(const std::string& registryName, const std::string& parentName)
{
    if (parentName == kStructureParent && registryName.size() >= 2)
        return constantToWords(registryName, " ");
    std::string::size_type firstCapital = registryName.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (firstCapital == std::string::npos)
        return constantToWords(registryName, " ");
    return splitCamelCase(registryName.substr(firstCapital));
}

// ToLower without a new string, for the reused room. Every hexadecimal value passes here:
// eight bytes at a time, each of 'A'..'Z' gaining the 0x20 bit, the rest kept.
void LowerInPlace(std::string& text)
{
    const std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t tops = 0x8080808080808080ull;
    char* at = &text[0];
    char* const end = at + text.size();
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t low = word & ~tops;
        // Top bit of each byte: its low seven bits reach 'A', and pass 'Z'.
        const std::uint64_t fromA = low + (0x80 - 'A') * ones;
        const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * ones;
        const std::uint64_t upper = (fromA ^ pastZ) & ~word & tops;
        word |= upper >> 2;
        std::memcpy(at, &word, sizeof word);
    }
    for (; at < end; ++at) {
        if (static_cast<unsigned char>(*at - 'A') < 26)
            *at = static_cast<char>(*at + ('a' - 'A'));
    }
}

// A long run of equal all-zero items ("0x0000 0x0000 ...") shown as its count; any other
// hexadecimal text in lower case. Written into `text`, whose room a caller may reuse.
void assignHexText(std::string_view value, std::string& text)
{
    if (value.size() >= kShortestZeroRun) {
        const std::string_view::size_type step = value.find(kHexPrefix, 2);
        // Each item is "0x", its digits and one separator: a step below 3 holds no digits' room.
        if (step != std::string_view::npos && step >= 3) {
            const std::string::size_type digitCount = step - 3;
            unsigned long long items = 1;
            std::string::size_type start = step + 2;
            // An item cut short by the end of the value differs from the first.
            const char* digits = value.data() + 2;
            for (; start < value.size(); start += step) {
                if (value.size() - start < digitCount || std::memcmp(value.data() + start, digits, digitCount) != 0)
                    break;
                ++items;
            }
            if (start >= value.size() && value.find_first_not_of('0', 2) >= 2 + digitCount) {
                text = "All Zeroes (" + std::to_string(items) + " x [0x" + std::string(value.substr(2, digitCount)) + "])";
                return;
            }
        }
    }
    text = value;
    LowerInPlace(text);
}

// The value up to its first byte outside the printable range.
void assignPrintablePart(std::string_view value, std::string& text)
{
    std::string_view::size_type length = 0;
    while (length < value.size() && !isNonASCIIChar(value[length]))
        ++length;
    text.assign(value.data(), length);
}

// A missing device reads like one without the attributes.
std::uint64_t blockSizeOf(const Common::shared_ptr<Core::Device>& device)
{
    if (!device || !device->HasAttribute(Interface::StorageMod::PhysicalDrive::ATTR_NAME_BLOCK_SIZE))
        return kDefaultBlockSize;
    return ToNumber<unsigned long long>(
        device->GetAttributeString(Interface::StorageMod::PhysicalDrive::ATTR_NAME_BLOCK_SIZE));
}

std::string deviceTypeOf(const Common::shared_ptr<Core::Device>& device)
{
    return device ? device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE) : std::string();
}

} // namespace

std::string CKRUPresenter::GetDisplayName(const std::string& name)
{
    const std::string* key = FindDisplayName(name);
    return key ? *key : name;
}

std::string CKRUPresenter::GetDisplayValue(const std::string& name, const std::string& value,
                                           const std::string& parentName)
{
    std::string text;
    AssignDisplayValue(name, value, parentName, text);
    return text;
}

void CKRUPresenter::AssignDisplayValue(const std::string& name, std::string_view value,
                                       const std::string& parentName, std::string& text)
{
    if (const std::string* known = FindDisplayValue(name, value))
        text = *known;
    else if (name == kNameAttribute)
        text = titleOf(std::string(value), parentName);
    else if (value.size() > 2 && value.compare(0, kHexPrefix.size(), kHexPrefix) == 0)
        assignHexText(value, text);
    else
        assignPrintablePart(value, text);
}

std::string CKRUPresenter::GetAttributeValueText(Core::AttributeMap::const_iterator attribute,
                                                 Common::shared_ptr<Core::Device> device, DeviceLookup* lookup)
{
    static const std::string kNoName;
    static const Core::AttributeValue kNoValue("");
    const MetaValue* meta = attribute->second.GetAs<MetaValue>();
    const std::string& innerName = meta ? meta->first : kNoName;
    const Core::AttributeValue& innerValue = meta ? meta->second : kNoValue;
    const std::string text = innerValue.GetText();

    const std::string display = GetDisplayValue(innerName, text, "");
    if (display != text)
        return display;
    if (innerName == Interface::StorageMod::PhysicalDrive::ATTR_NAME_ROTATIONAL_SPEED)
        return text + " RPM";
    if (innerName == Composite::ATTR_NAME_ASSOCIATION) {
        static const Core::AttributeMap kNoCriteria;
        const Core::AttributeMap* held = innerValue.GetAs<Core::AttributeMap>();
        const std::string associated = GetAssociatedDeviceDisplayName(held ? *held : kNoCriteria, device, lookup);
        return associated.empty() ? display : associated;
    }
    const std::string numeric = FormatNumericAttribute(innerName, text, deviceTypeOf(device), blockSizeOf(device));
    if (numeric != text)
        return numeric;
    return constantToWords(stripAttrValuePrefix(innerName, text), " ");
}

} // namespace YLMSDL_PRIVATE
