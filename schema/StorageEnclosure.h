#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/List.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"

namespace Schema {

// A disk enclosure that an array controller or a host-bus adapter reaches. Each box entry is
// the low and the high byte of the bus selector of the controller's bus-parameter command
// (selector = second * 256 + first); one drive cage is made per entry.
class StorageEnclosure
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      StorageEnclosure>,
      public BMICForwardDevice,
      public DeviceOperationRegistry<StorageEnclosure> {
public:
    typedef Common::pair<unsigned char, unsigned char> Box;
    typedef Common::list<Box> BoxList;
    typedef Common::list<std::string> AddressList;

    // The serial number is published, not kept.
    StorageEnclosure(unsigned char box, const std::string& serialNumber,
                     const std::string& identifier, const unsigned char& scsiBusTarget);
    ~StorageEnclosure() override;

    // The same enclosure when the identifiers are equal.
    bool IsSameDevice(const Core::Device* other) override;
    // Takes the new discovery's identifier, boxes (replacing, not merging), bus/target byte
    // and processor; the drive addresses stay as first found.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override;
    // The owning controller's key and the identifier.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    const std::string& GetIdentifier() const;
    const BoxList& GetBoxes() const;
    // Appends the entry, also when an equal one is already there.
    void AddBox(const Box& box);
    unsigned char GetSCSIBusTarget() const;

    // Behind a host-bus adapter: the enclosure's processor, shared (not copied) by clones,
    // and the address records of the adapter's drives. Set before the enclosure joins the tree.
    Common::shared_ptr<Core::Device> GetProcessor() const;
    void SetProcessor(const Common::shared_ptr<Core::Device>& processor);
    const AddressList& GetDriveAddresses() const;
    void SetDriveAddresses(const AddressList& addresses);

private:
    std::string m_identifier;
    BoxList m_boxes;
    unsigned char m_scsiBusTarget;
    Common::shared_ptr<Core::Device> m_processor;
    AddressList m_driveAddresses;
};

} // namespace Schema
