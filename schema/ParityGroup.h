#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/DriveGroup.h"

namespace Schema {

// A set of data drives of one logical drive that share parity: a mirrored pair of a RAID 10
// drive, or one parity group of the other levels.
// Its number lives only in its number attribute.
class ParityGroup
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, ParityGroup>,
      public DeviceOperationRegistry<ParityGroup> {
public:
    ParityGroup(const unsigned char& number, const DataDriveList& dataDrives);
    ~ParityGroup() override;

    bool IsSameDevice(const Core::Device* other) override;
    // Takes the new discovery's drive list.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override;
    // The parent's key itself, not the owning controller's.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    // Physical-drive numbers, in the order discovery gave them.
    const DataDriveList& GetDataDrives() const;

private:
    DataDriveList m_dataDrives;
};

} // namespace Schema
