/*
 * Implements the array controller as a device: it matches a rediscovered controller by identifier
 * alone, keys itself as "AC:" plus that identifier, reads six capability flags out of an identify
 * reply and keeps expansion values that callers set. Its children are kept with the arrays at the
 * tail, and AddChild keeps that order. UpdateFrom first clears the published attributes, then
 * copies every flag and expansion value from the found controller; the identifier is not copied.
 */
#include "schema/ArrayController.h"

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/ArrayControllerNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// Passed to topLevelKey, so an identifier "X" gives the key "AC:X".
const char* const KEY_TAG = "AC";

// Bits of the identify reply, counted from the least significant bit of their field.
const std::uint32_t RAID5_NOT_SUPPORTED_BIT = 1u << 0;            // dwYetMoreControllerFlags
// An index into the pbFeaturesSupported byte array; the triple-mirror bit is tested within that
// one byte.
const unsigned int TRIPLE_MIRROR_FEATURE_BYTE = 5;                // of pbFeaturesSupported
const std::uint8_t TRIPLE_MIRROR_SUPPORTED_BIT = 1u << 1;
const std::uint8_t EXTENDED_DRIVE_MAP_BIT = 1u << 6;              // bMoreControllerFlags
// This bit and the two below are also tested in bMoreControllerFlags.
const std::uint8_t MORE_CONTROLLER_FLAGS_BIT7 = 1u << 7;
const std::uint8_t EXTENDED_CONTROLLER_INFO_BIT = 1u << 5;
const std::uint8_t MIRROR_PAIR_INFO_BIT = 1u << 4;

} // namespace

// RAID 5 starts as supported and every other flag as unset until an identify reply is read. An
// expansion size of 0 means no expansion value. Each transport base parses the same address on its
// own.
ArrayController::ArrayController(const std::string& address, const unsigned char&,
                                 const unsigned short& maxLogicalDevices,
                                 const unsigned short& maxPhysicalDevices,
                                 const std::string& identifier)
    : ConcreteBMICDevice(address, maxLogicalDevices, maxPhysicalDevices),
      ConcreteSCSIDevice(address),
      m_identifier(identifier),
      m_raid5Supported(true),
      m_tripleMirrorSupported(false),
      m_extendedDriveMapSupported(false),
      m_moreControllerFlagsBit7(false),
      m_extendedControllerInfo(false),
      m_mirrorPairInfoSupported(false),
      m_expansionMemorySize(0),
      m_expansionFlag(false)
{
    // owningController and owningArrayController find this device by this type value.
    publishType(*this, Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

ArrayController::~ArrayController() = default;

bool ArrayController::IsSameDevice(const Core::Device* other)
{
    // Only another ArrayController with an equal identifier matches; addresses and flags play no
    // part.
    const ArrayController* controller = sameKind<ArrayController>(other);
    return controller && controller->m_identifier == m_identifier;
}

void ArrayController::UpdateFrom(Common::shared_ptr<Core::Device> found)
{
    // Attributes are cleared before the kind check, so a found device of another kind leaves this
    // one with no attributes but its old flags.
    ClearAttributes();
    const ArrayController* controller = sameKind<ArrayController>(found.get());
    if (!controller)
        return;
    m_raid5Supported = controller->m_raid5Supported;
    m_tripleMirrorSupported = controller->m_tripleMirrorSupported;
    m_extendedDriveMapSupported = controller->m_extendedDriveMapSupported;
    m_moreControllerFlagsBit7 = controller->m_moreControllerFlagsBit7;
    m_extendedControllerInfo = controller->m_extendedControllerInfo;
    m_mirrorPairInfoSupported = controller->m_mirrorPairInfoSupported;
    m_expansionMemorySize = controller->m_expansionMemorySize;
    m_expansionFlag = controller->m_expansionFlag;
}

std::string ArrayController::BuildKey()
{
    // For example, the identifier "X" gives "AC:X".
    return topLevelKey(KEY_TAG, m_identifier);
}

// The arrays are the tail of the child list: a new child goes in before the first of
// them, found from the end, so adding costs as many steps as there are arrays, not
// children.
bool ArrayController::AddChild(Common::shared_ptr<Core::Device> child)
{
    typedef Core::DeviceComposite Composite;
    // Arrays are appended at the very end, which keeps them the tail.
    if (isLogical(child))
        return Composite::AddChild(child);
    const Core::DeviceList::iterator first = Composite::ChildrenBegin();
    Core::DeviceList::iterator position = Composite::ChildrenEnd();
    // Steps back while the child before is an array. Example: with children [P1, P2, A1, A2],
    // adding P3 passes A2 and A1, stops at P2 and inserts before A1, giving [P1, P2, P3, A1, A2].
    // With no children, or no arrays, the child goes at the end.
    while (position != first) {
        Core::DeviceList::iterator before = position;
        --before;
        if (!isLogical(*before))
            break;
        position = before;
    }
    InsertChild(position, child);
    return true;
}

Core::OperationReturn ArrayController::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorArrayController>(visitor, *this);
}

void ArrayController::UpdateIdentifyFlags(_IDENTIFY_CONTROLLER* const& reply)
{
    // A null reply leaves all six flags as they were.
    if (!reply)
        return;
    const std::uint8_t moreFlags = reply->bMoreControllerFlags;
    m_raid5Supported = (reply->dwYetMoreControllerFlags & RAID5_NOT_SUPPORTED_BIT) == 0;
    m_extendedDriveMapSupported = (moreFlags & EXTENDED_DRIVE_MAP_BIT) != 0;
    m_moreControllerFlagsBit7 = (moreFlags & MORE_CONTROLLER_FLAGS_BIT7) != 0;
    m_extendedControllerInfo = (moreFlags & EXTENDED_CONTROLLER_INFO_BIT) != 0;
    m_mirrorPairInfoSupported = (moreFlags & MIRROR_PAIR_INFO_BIT) != 0;
    // Only byte 5 of the features array is read.
    m_tripleMirrorSupported =
        (reply->pbFeaturesSupported[TRIPLE_MIRROR_FEATURE_BYTE] & TRIPLE_MIRROR_SUPPORTED_BIT) != 0;
}

bool ArrayController::IsRaid5Supported() const
{
    return m_raid5Supported;
}

bool ArrayController::IsTripleMirrorSupported() const
{
    return m_tripleMirrorSupported;
}

bool ArrayController::IsExtendedDriveMapSupported() const
{
    return m_extendedDriveMapSupported;
}

bool ArrayController::GetMoreControllerFlagsBit7() const
{
    return m_moreControllerFlagsBit7;
}

bool ArrayController::HasExtendedControllerInfo() const
{
    return m_extendedControllerInfo;
}

bool ArrayController::IsMirrorPairInfoSupported() const
{
    return m_mirrorPairInfoSupported;
}

bool ArrayController::GetExpansionAbilityFlag() const
{
    return m_expansionFlag;
}

void ArrayController::SetExpansionAbilityFlag(bool flag)
{
    m_expansionFlag = flag;
}

bool ArrayController::HasExpansionAbilityValue() const
{
    // A recorded size of 0 cannot be told apart from no value.
    return m_expansionMemorySize != 0;
}

void ArrayController::SetExpansionAbilityValue(std::uint32_t memorySize)
{
    m_expansionMemorySize = memorySize;
}

std::uint32_t ArrayController::GetExpansionAbilityValue() const
{
    return m_expansionMemorySize;
}

void ArrayController::SetNotOk(const std::string& state)
{
    // The status and the state text are always published together.
    publishText(*this, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_NOT_OK);
    publishText(*this, Names::ATTR_NAME_CONTROLLER_STATE, state);
}

bool ArrayController::IsFirmwareFamilyAstriv() const
{
    // Answered from the published attributes, so it reads false after UpdateFrom clears them until
    // the family is published again.
    return HasAttributeValue(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                             Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV);
}

// Asked for every child a controller takes: the texts are made once, not per question.
bool isLogical(Common::shared_ptr<Core::Device> device)
{
    // Function-local statics are built once, on the first call, and C++11 makes that
    // initialization thread-safe.
    static const std::string typeName(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
    static const std::string arrayType(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    // A null device is never an array.
    return device && device->HasAttributeValue(typeName, arrayType);
}

} // namespace Schema
