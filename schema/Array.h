#pragma once

#include <cstdint>
#include <string>

#include "common/Cloneable.h"
#include "common/List.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"
#include "structures/DriveMap.h"

namespace Schema {

// One array of an array controller: the physical drives on which its logical drives are laid
// out, as drive maps, and the logical drives themselves with the addresses they are reached by.
class Array
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Array>,
      public BMICForwardDevice,
      public DeviceOperationRegistry<Array> {
public:
    // (device address, logical-drive number), in ascending number; the address is empty when
    // the controller lists none for that number.
    typedef Common::list<Common::pair<std::string, unsigned short> > LogicalDriveList;

    enum SpareRebuildMode { SPARE_REBUILD_DEDICATED = 0, SPARE_REBUILD_ROAMING = 1 };

    Array(const unsigned short& arrayNumber, const LogicalDriveMap& logicalDriveMap,
          const PhysicalDriveMap& dataDriveMap, const PhysicalDriveMap& transientDataDriveMap,
          const PhysicalDriveMap& spareDriveMap, const PhysicalDriveMap& activeSpareDriveMap,
          const PhysicalDriveMap& failedDriveMap, const LogicalDriveList& logicalDrives,
          const std::uint32_t& spareRebuildMode, const bool& ioBypassEnabled);
    ~Array() override;

    // The same array when its data drives are unchanged byte for byte, or when its logical
    // drives are unchanged and it keeps at least one of its data drives.
    bool IsSameDevice(const Core::Device* other) override;
    // Takes over everything the new discovery computed, the number included.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override;
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    unsigned short GetArrayNumber() const;
    const LogicalDriveMap& GetLogicalDriveMap() const;
    const PhysicalDriveMap& GetDataDriveMap() const;
    const PhysicalDriveMap& GetTransientDataDriveMap() const;
    const PhysicalDriveMap& GetSpareDriveMap() const;
    const PhysicalDriveMap& GetActiveSpareDriveMap() const;
    const PhysicalDriveMap& GetFailedDriveMap() const;
    const LogicalDriveList& GetLogicalDriveList() const;
    std::uint32_t GetSpareRebuildMode() const;
    bool IsIOBypassEnabled() const;
    // A discarded array is dropped by discovery once it holds no logical drive.
    bool IsDiscarded() const;

    // Numbers beyond the logical-drive map change nothing.
    void AddLogicalDrive(unsigned short number);
    void RemoveLogicalDrive(unsigned short number);
    void SetSpareDriveMap(const PhysicalDriveMap& spareDriveMap);
    // The published spare rebuild mode stays as it was.
    void SetSpareRebuildMode(std::uint32_t mode);
    void SetIOBypassEnabled(bool enabled);
    void SetDiscarded(bool discarded);

private:
    LogicalDriveList m_logicalDriveList;
    unsigned short m_arrayNumber;
    LogicalDriveMap m_logicalDriveMap;
    PhysicalDriveMap m_dataDriveMap;
    PhysicalDriveMap m_transientDataDriveMap;
    PhysicalDriveMap m_spareDriveMap;
    PhysicalDriveMap m_activeSpareDriveMap;
    PhysicalDriveMap m_failedDriveMap;
    std::uint32_t m_spareRebuildMode;
    bool m_ioBypassEnabled;
    bool m_discarded;
};

// The text of bDriveTypeMixFlag of a logical-drive configuration.
std::string driveTypeMixingValue(const unsigned char& flag);

} // namespace Schema
