/*
 * Models an enclosure processor whose identity and device number both come from the address record
 * its transport part keeps, and keys it under the owning controller by that device number. It
 * checks firmware floors for two enclosure families: the product id must match exactly, and the
 * revision text is converted to a float and compared. It also maps the processor type byte to its
 * attribute value.
 */
#include "schema/SEP.h"

#include <cstddef>

#include "common/NumberParsing.h"
#include "core/vocabulary/StorageMod.h"
#include "schema/CodeTexts.h"
#include "sysmod/requests/DeviceAddress.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/SEPNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::SEP;

const char* const KEY_TAG = "S";

// Product ids are whole 16-character inquiry texts, trailing blanks included.
const char* const REVISION_31_PRODUCT_IDS[] = {
    "TX360 Enclosure ",
    "TX361 Enclosure ",
    "TX370 Enclosure ",
};
const char* const REVISION_20_PRODUCT_IDS[] = {
    "TX260 Enclosure ",
    "TX270 Enclosure ",
};
const float REVISION_31 = 3.1f;
const float REVISION_20 = 2.0f;

// Any other code is a simple processor.
const CodeText SEP_TYPES[] = {
    {0, Names::ATTR_VALUE_SEP_TYPE_SIMPLE},
    {1, Names::ATTR_VALUE_SEP_TYPE_DIRECT_SGPIO},
    {2, Names::ATTR_VALUE_SEP_TYPE_SGPIO_OVER_SMP},
    {3, Names::ATTR_VALUE_SEP_TYPE_SSP},
    {4, Names::ATTR_VALUE_SEP_TYPE_DIRECT_I2C},
};

template <std::size_t N>
bool modelRevisionAtLeast(const Core::Device& processor, const char* const (&productIds)[N],
                          float floor)
{
    // Both attributes must be published; if either is missing the answer is false, with no
    // comparison against empty text.
    if (!processor.HasAttribute(Names::ATTR_NAME_PRODUCT_ID)
        || !processor.HasAttribute(Names::ATTR_NAME_FIRMWARE_REVISION))
        return false;
    const std::string productId = processor.GetAttributeString(Names::ATTR_NAME_PRODUCT_ID);
    for (const char* known : productIds)
        if (productId == known)
            return toFloat(processor.GetAttributeString(Names::ATTR_NAME_FIRMWARE_REVISION)) >= floor;
    return false;
}

} // namespace

SEP::SEP(const std::string& address) : ConcreteSCSIDevice(address), ConcreteCSMIDevice(address)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_SEP);
    // All bases are built before this body runs, so the address record is already in place for
    // GetDeviceNumber.
    publishText(*this, Names::ATTR_NAME_DEVICE_NUMBER, decimalText(GetDeviceNumber()));
}

SEP::~SEP() = default;

bool SEP::IsSameDevice(const Core::Device* other)
{
    const SEP* processor = sameKind<SEP>(other);
    return processor && DeviceAddress::IsSameDevice(getAddress(), processor->getAddress());
}

std::string SEP::BuildKey()
{
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG, decimalText(GetDeviceNumber()));
}

Core::OperationReturn SEP::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorSEP>(visitor, *this);
}

unsigned short SEP::GetDeviceNumber() const
{
    return DeviceAddress::GetDeviceNumber(getAddress());
}

bool SEP::IsModelRevisionAtLeast31() const
{
    return modelRevisionAtLeast(*this, REVISION_31_PRODUCT_IDS, REVISION_31);
}

bool SEP::IsModelRevisionAtLeast20() const
{
    return modelRevisionAtLeast(*this, REVISION_20_PRODUCT_IDS, REVISION_20);
}

std::string sepTypeValue(const unsigned char& code)
{
    // Example: code 2 gives the SGPIO-over-SMP value.
    return codeText(SEP_TYPES, code, Names::ATTR_VALUE_SEP_TYPE_SIMPLE);
}

} // namespace Schema
