/*
 * Keeps an enclosure's identifier, box entries, bus/target byte, processor and drive address
 * records, but publishes only the type, the box number and the serial number as attributes. The
 * identifier drives both equality and the key under the owning controller. UpdateFrom copies the
 * kept fields from a rediscovered enclosure of the same kind and ignores a device of any other
 * kind.
 */
#include "schema/StorageEnclosure.h"

#include "core/vocabulary/StorageMod.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/EnclosureNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::StorageEnclosure;

const char* const KEY_TAG = "SE";

} // namespace

// The box given here is only published as decimal text; m_boxes starts empty and is filled only
// through AddBox.
StorageEnclosure::StorageEnclosure(unsigned char box, const std::string& serialNumber,
                                   const std::string& identifier,
                                   const unsigned char& scsiBusTarget)
    : m_identifier(identifier), m_boxes(), m_scsiBusTarget(scsiBusTarget), m_processor(),
      m_driveAddresses()
{
    publishType(*this, Names::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    publishText(*this, Names::ATTR_NAME_BOX, decimalText(box));
    publishText(*this, Names::ATTR_NAME_SERIAL_NUMBER, serialNumber);
}

StorageEnclosure::~StorageEnclosure() = default;

bool StorageEnclosure::IsSameDevice(const Core::Device* other)
{
    const StorageEnclosure* enclosure = sameKind<StorageEnclosure>(other);
    return enclosure && enclosure->m_identifier == m_identifier;
}

void StorageEnclosure::UpdateFrom(Common::shared_ptr<Core::Device> found)
{
    const StorageEnclosure* enclosure = sameKind<StorageEnclosure>(found.get());
    // A found device of another kind leaves this enclosure unchanged.
    if (!enclosure)
        return;
    m_identifier = enclosure->m_identifier;
    // The address test skips assigning the list to itself when the enclosure is updated from
    // itself.
    if (&enclosure->m_boxes != &m_boxes)
        m_boxes = enclosure->m_boxes;
    m_scsiBusTarget = enclosure->m_scsiBusTarget;
    // Copying the shared pointer makes both enclosures refer to the same processor device.
    m_processor = enclosure->m_processor;
}

std::string StorageEnclosure::BuildKey()
{
    // Because the key uses the identifier, an identifier changed by UpdateFrom gives a different
    // key the next time the key is built.
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG, m_identifier);
}

Core::OperationReturn StorageEnclosure::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorStorageEnclosure>(visitor, *this);
}

const std::string& StorageEnclosure::GetIdentifier() const
{
    return m_identifier;
}

const StorageEnclosure::BoxList& StorageEnclosure::GetBoxes() const
{
    return m_boxes;
}

void StorageEnclosure::AddBox(const Box& box)
{
    m_boxes.push_back(box);
}

unsigned char StorageEnclosure::GetSCSIBusTarget() const
{
    return m_scsiBusTarget;
}

Common::shared_ptr<Core::Device> StorageEnclosure::GetProcessor() const
{
    return m_processor;
}

void StorageEnclosure::SetProcessor(const Common::shared_ptr<Core::Device>& processor)
{
    m_processor = processor;
}

const StorageEnclosure::AddressList& StorageEnclosure::GetDriveAddresses() const
{
    return m_driveAddresses;
}

void StorageEnclosure::SetDriveAddresses(const AddressList& addresses)
{
    m_driveAddresses = addresses;
}

} // namespace Schema
