/*
 * Orders the physical drives under a controller for the report. PhysicalDriveSortPredicate
 * compares two devices by port text, then box number, then bay number, and reaches each level only
 * when the earlier ones are equal. SortDeviceList runs passes of neighbour comparisons over a list
 * range with such a predicate.
 */
#include "report/library/DriveOrder.h"

#include <cstdint>
#include <string>

#include "common/NumberParsing.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace YLMSDL_PRIVATE {

namespace {

using Interface::StorageMod::PhysicalDrive::ATTR_NAME_BAY;
using Interface::StorageMod::PhysicalDrive::ATTR_NAME_BOX;
using Interface::StorageMod::PhysicalDrive::ATTR_NAME_PORT;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Box and bay numbers compare as the signed 32-bit values of their decimal texts.
bool NumberBefore(const std::string& a, const std::string& b)
{
    return ToNumber<std::int32_t>(a) < ToNumber<std::int32_t>(b);
}

// Two-character ports such as "1I" and "2E": internal before external, then by connector.
bool TwoCharacterPortBefore(const std::string& a, const std::string& b)
{
    // Both ports have two characters here. A digit second character sorts after a letter one, so
    // "1I" against "12" gives true.
    const bool aDigit = IsDigit(a[1]);
    const bool bDigit = IsDigit(b[1]);
    if (aDigit && bDigit)
        return a < b;
    if (aDigit != bDigit)
        return bDigit;
    if (a[1] == b[1])
        return static_cast<signed char>(a[0]) < static_cast<signed char>(b[0]);
    // With different letters the pair stays unless a's letter is 'E': "2I" stays in front of "1E",
    // while "1E" against "2I" gives false.
    return a[1] != 'E';
}

// The port rule; ports equal is not its business.
bool PortBefore(const std::string& a, const std::string& b)
{
    // Shorter ports come first, so "9" precedes "10". Ports of any length other than two compare
    // as plain text.
    if (a.size() != b.size())
        return a.size() < b.size();
    if (a.size() != 2)
        return a < b;
    return TwoCharacterPortBefore(a, b);
}

} // namespace

bool PhysicalDriveSortPredicate(Common::shared_ptr<Core::Device> a, const Common::shared_ptr<Core::Device>& b)
{
    // A device that lacks the port, box or bay answers true at that level, which leaves the pair
    // where it is.
    if (!a->HasAttribute(ATTR_NAME_PORT) || !b->HasAttribute(ATTR_NAME_PORT))
        return true;
    const std::string portA = a->GetAttributeString(ATTR_NAME_PORT);
    const std::string portB = b->GetAttributeString(ATTR_NAME_PORT);
    if (portA != portB)
        return PortBefore(portA, portB);
    if (!a->HasAttribute(ATTR_NAME_BOX) || !b->HasAttribute(ATTR_NAME_BOX))
        return true;
    const std::string boxA = a->GetAttributeString(ATTR_NAME_BOX);
    const std::string boxB = b->GetAttributeString(ATTR_NAME_BOX);
    if (boxA != boxB)
        return NumberBefore(boxA, boxB);
    if (!a->HasAttribute(ATTR_NAME_BAY) || !b->HasAttribute(ATTR_NAME_BAY))
        return true;
    return NumberBefore(a->GetAttributeString(ATTR_NAME_BAY), b->GetAttributeString(ATTR_NAME_BAY));
}

void SortDeviceList(DeviceOrderList::iterator first, DeviceOrderList::iterator last, DeviceOrderPredicate before)
{
    unsigned count = 0;
    for (DeviceOrderList::iterator it = first; it != last; ++it)
        ++count;
    // Each pass makes one comparison fewer. Four devices take passes of 3, 2 and 1 comparisons,
    // and the device that sorts last settles at the end of each pass.
    for (; count > 1; --count) {
        DeviceOrderList::iterator current = first;
        for (unsigned pair = 0; pair + 1 < count; ++pair) {
            DeviceOrderList::iterator next = current;
            ++next;
            if (!before(*current, *next))
                current->swap(*next);
            current = next;
        }
    }
}

} // namespace YLMSDL_PRIVATE
