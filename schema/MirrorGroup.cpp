/*
 * Gives a mirror group its device behaviour. The constructor publishes the group's type and
 * number. Matching and the key both go by that number attribute. On rediscovery the group takes
 * the found group's data-drive list.
 */
#include "schema/MirrorGroup.h"

#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/DriveGroupNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::MirrorGroup;

const char* const KEY_TAG = "MG";

} // namespace

MirrorGroup::MirrorGroup(const unsigned char& number, const DataDriveList& dataDrives) : m_dataDrives(dataDrives)
{
    publishGroup(*this, Names::ATTR_VALUE_TYPE_MIRROR_GROUP, Names::ATTR_NAME_MIRROR_GROUP_NUMBER, number);
}

MirrorGroup::~MirrorGroup() = default;

bool MirrorGroup::IsSameDevice(const Core::Device* other)
{
    return sameByAttribute(*this, other, Names::ATTR_VALUE_TYPE_MIRROR_GROUP, Names::ATTR_NAME_MIRROR_GROUP_NUMBER);
}

void MirrorGroup::UpdateFrom(Common::shared_ptr<Core::Device> found)
{
    const MirrorGroup* group = sameKind<MirrorGroup>(found.get());
    // Updating from itself is skipped, and a found device of another kind leaves the list as it
    // was. Attributes are not cleared here.
    if (group && group != this)
        m_dataDrives = group->m_dataDrives;
}

std::string MirrorGroup::BuildKey()
{
    // The key is built from the published number attribute, so a group with the same number keeps
    // the same key.
    return groupKey(*this, KEY_TAG, Names::ATTR_NAME_MIRROR_GROUP_NUMBER);
}

Core::OperationReturn MirrorGroup::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorMirrorGroup>(visitor, *this);
}

const DataDriveList& MirrorGroup::GetDataDrives() const
{
    return m_dataDrives;
}

} // namespace Schema
