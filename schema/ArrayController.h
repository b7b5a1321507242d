#pragma once

#include <cstdint>
#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "identity/ControllerCatalogue.h"
#include "schema/ConcreteTransports.h"
#include "structures/payloads/IdentifyControllerPayload.h"

namespace Schema {

// One working RAID controller of the family. It is the one kind with its own controller
// transport: every kind below it forwards its controller commands up to it. It keeps the
// capability flags of its identify reply and the expansion values of its expansion-ability
// reply, and keeps its arrays last among its children.
class ArrayController
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      ArrayController>,
      public ConcreteBMICDevice,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<ArrayController> {
public:
    // The one-byte argument is not used; its creator passes 0.
    ArrayController(const std::string& address, const unsigned char& unused,
                    const unsigned short& maxLogicalDevices,
                    const unsigned short& maxPhysicalDevices, const std::string& identifier);
    ~ArrayController() override;

    bool IsSameDevice(const Core::Device* other) override;
    // A rediscovered controller carries exactly what the new discovery published.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override;
    std::string BuildKey() override;
    bool AddChild(Common::shared_ptr<Core::Device> child) override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    // Replaces the six capability flags from an identify-controller reply; a null reply
    // leaves them as they are.
    void UpdateIdentifyFlags(_IDENTIFY_CONTROLLER* const& reply);

    bool IsRaid5Supported() const;
    bool IsTripleMirrorSupported() const;
    bool IsExtendedDriveMapSupported() const;
    bool GetMoreControllerFlagsBit7() const;
    bool HasExtendedControllerInfo() const;
    bool IsMirrorPairInfoSupported() const;

    bool GetExpansionAbilityFlag() const;
    void SetExpansionAbilityFlag(bool flag);
    bool HasExpansionAbilityValue() const;
    void SetExpansionAbilityValue(std::uint32_t memorySize);
    std::uint32_t GetExpansionAbilityValue() const;

    // Marks the controller unusable with one of the controller-state texts.
    void SetNotOk(const std::string& state);
    bool IsFirmwareFamilyAstriv() const;

    // The recovery question that marks encryption set up by one-button setup; nothing here writes it.
    static constexpr const char (&WriteSetEncryptionOneButtonSetupQuestion)[256] = OneButtonSetupQuestion;

private:
    std::string m_identifier;
    bool m_raid5Supported;
    bool m_tripleMirrorSupported;
    bool m_extendedDriveMapSupported;
    bool m_moreControllerFlagsBit7;
    bool m_extendedControllerInfo;
    bool m_mirrorPairInfoSupported;
    std::uint32_t m_expansionMemorySize;
    bool m_expansionFlag;
};

// Whether the device is an array (the controller keeps those last among its children).
bool isLogical(Common::shared_ptr<Core::Device> device);

} // namespace Schema
