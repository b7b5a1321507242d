#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/DeviceKind.h"

// What parity and mirror groups share: a group names some data drives of one logical drive
// and is known by the text of its number attribute alone.
namespace Schema {

typedef Common::list<unsigned short> DataDriveList;

// The constructor's attributes: the kind's type, then the number as "%u".
void publishGroup(Core::Device& group, const char* type, const char* numberName, unsigned char number);

// The parent's key, the tag and the number text (empty when the number is absent).
std::string groupKey(Core::Device& group, const char* tag, const char* numberName);

// What tells the kinds of group apart: the type, the number attribute and the tag of the key.
struct DriveGroupNames {
    const char* type;
    const char* numberName;
    const char* keyTag;
};

extern const DriveGroupNames PARITY_GROUP_NAMES;
extern const DriveGroupNames MIRROR_GROUP_NAMES;

// One kind of group, visited through KindVisitor.
template <class Kind, class KindVisitor, const DriveGroupNames& NAMES>
class DataDriveGroup : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Kind>,
                       public DeviceOperationRegistry<Kind> {
public:
    DataDriveGroup(const unsigned char& number, const DataDriveList& dataDrives) : m_dataDrives(dataDrives)
    {
        publishGroup(*this, NAMES.type, NAMES.numberName, number);
    }

    bool IsSameDevice(const Core::Device* other) override
    {
        return sameByAttribute(*this, other, NAMES.type, NAMES.numberName);
    }

    // Takes the new discovery's drive list.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override
    {
        const Kind* group = sameKind<Kind>(found.get());
        if (group && group != this)
            m_dataDrives = group->m_dataDrives;
    }

    // The parent's key itself, not the owning controller's.
    std::string BuildKey() override { return groupKey(*this, NAMES.keyTag, NAMES.numberName); }

    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override
    {
        return acceptVisitor<KindVisitor>(visitor, static_cast<Kind&>(*this));
    }

    // Physical-drive numbers, in the order discovery gave them.
    const DataDriveList& GetDataDrives() const { return m_dataDrives; }

private:
    DataDriveList m_dataDrives;
};

} // namespace Schema
