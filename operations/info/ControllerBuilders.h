#pragma once

#include "common/CopyPtr.h"
#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "operations/info/ControllerIdentify.h"
#include "structures/payloads/ControllerParameterPayloads.h"
#include "structures/payloads/SubsystemPayloads.h"
#include "structures/payloads/SurfaceStatusPayloads.h"

#include <string>

namespace Schema {
class ArrayController;
}

// The attribute builders of the controller information read. Each reads the replies it is
// handed and the attributes earlier builders of the same run published, and publishes on the
// controller; none changes the operation's result. Those that send commands of their own keep
// their failures to themselves.
namespace Operations {

typedef Common::copy_ptr<_SUBSYSTEM_PARAMETERS> SubsystemReply;
typedef Common::copy_ptr<_CACHE_CONFIG_STATUS> CacheConfigReply;
typedef Common::copy_ptr<_CONTROLLER_PARAMETERS> ParametersReply;
typedef Common::copy_ptr<_SURFACE_STATUS> SurfaceReply;
typedef Common::copy_ptr<_MNP_STATUS> MnpReply;

// The name the controller is sold under, by its code name; "Veltra" when it has none the
// catalogue knows.
std::string getControllerMarketingName(const Core::Device& controller);

void publishControllerMode(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishConfigurationStatus(Core::Device& controller, const IdentifyReply& identify);
void publishControllerFeatures(Schema::ArrayController& controller, const IdentifyReply& identify);
void publishSubsystemInfo(Schema::ArrayController& controller, const SubsystemReply& subsystem);
void publishCacheConfigStatus(Schema::ArrayController& controller, const CacheConfigReply& cache,
                              const IdentifyReply& identify, const SubsystemReply& subsystem);
void publishCacheSizes(Schema::ArrayController& controller, const CacheConfigReply& cache,
                       const IdentifyReply& identify);
void publishCacheRatio(Core::Device& controller, const IdentifyReply& identify, const CacheConfigReply& cache);
void publishControllerSettings(Schema::ArrayController& controller, const IdentifyReply& identify,
                               const ParametersReply& parameters, const SubsystemReply& subsystem);
void publishSurfaceStatus(Core::Device& controller, const IdentifyReply& identify, const SurfaceReply& surface);
void publishMnpStatus(Core::Device& controller, const IdentifyReply& identify, const MnpReply& mnp);
void publishPowerInfo(Schema::ArrayController& controller, const IdentifyReply& identify);

// The RAID levels and stripe sizes a logical drive on the device's controller may have.
Common::shared_ptr<Core::Capability> buildRaidCapability(const Common::shared_ptr<Core::Device>& device);

} // namespace Operations
