#pragma once

#include "core/DeviceAssociationOperation.h"
#include "schema/DriveGroup.h"

#include <set>

namespace Operations {

// The rule of the mirror and parity groups: a physical drive is a member when its drive number
// is one of the group's data drives. The drives get nothing back from the group.
class DataDriveGroupPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    DataDriveGroupPredicate(const char* name, const Schema::DataDriveList& dataDrives);

    bool IsAssociated(Common::shared_ptr<Core::Device> group, Common::shared_ptr<Core::Device> candidate) override;

private:
    std::set<unsigned short> m_dataDrives;
};

// Associates a group with its data drives below its owning controller.
void associateGroupDrives(Core::DeviceAssociationOperation& operation, Core::Device& group, const char* name,
                          const Schema::DataDriveList& dataDrives);

} // namespace Operations
