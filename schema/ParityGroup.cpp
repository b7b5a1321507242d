/*
 * Gives a parity group its device behaviour. The constructor publishes the group's type and
 * number. Matching and the key both go by that number attribute. On rediscovery the group takes
 * the found group's data-drive list.
 */
#include "schema/ParityGroup.h"

#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/DriveGroupNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::ParityGroup;

const char* const KEY_TAG = "PG";

} // namespace

ParityGroup::ParityGroup(const unsigned char& number, const DataDriveList& dataDrives) : m_dataDrives(dataDrives)
{
    publishGroup(*this, Names::ATTR_VALUE_TYPE_PARITY_GROUP, Names::ATTR_NAME_PARITY_GROUP_NUMBER, number);
}

ParityGroup::~ParityGroup() = default;

bool ParityGroup::IsSameDevice(const Core::Device* other)
{
    return sameByAttribute(*this, other, Names::ATTR_VALUE_TYPE_PARITY_GROUP, Names::ATTR_NAME_PARITY_GROUP_NUMBER);
}

void ParityGroup::UpdateFrom(Common::shared_ptr<Core::Device> found)
{
    const ParityGroup* group = sameKind<ParityGroup>(found.get());
    // Updating from itself is skipped, and a found device of another kind leaves the list as it
    // was. Attributes are not cleared here.
    if (group && group != this)
        m_dataDrives = group->m_dataDrives;
}

std::string ParityGroup::BuildKey()
{
    // The key comes from the published number attribute, not from the drive list, so changes in
    // membership leave the key unchanged.
    return groupKey(*this, KEY_TAG, Names::ATTR_NAME_PARITY_GROUP_NUMBER);
}

Core::OperationReturn ParityGroup::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorParityGroup>(visitor, *this);
}

const DataDriveList& ParityGroup::GetDataDrives() const
{
    return m_dataDrives;
}

} // namespace Schema
