#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/Device.h"

// Device keys. A top-level key is a tag, ":" and an identifier ("AC:" ...). Any other key is
// the key of a reference device, ",", a tag, ":" and an identifier; most kinds take the
// owning controller as reference rather than the parent, so keys do not spell the whole path.
namespace Schema {

enum KeyReference {
    // The nearest array controller from the parent upwards, else host-bus adapter, else
    // failed array controller.
    REFERENCE_OWNING_CONTROLLER,
    // The nearest array controller, else failed array controller.
    REFERENCE_OWNING_ARRAY_CONTROLLER,
    // The nearest storage volume from the parent upwards.
    REFERENCE_STORAGE_VOLUME,
    REFERENCE_PARENT,
};

std::string topLevelKey(const char* tag, const std::string& identifier);

// The key of a device below a reference device. A device without a parent or without its
// reference device above it answers the tail alone (",tag:identifier"): the device model
// never asks for such a key.
std::string childKey(Core::Device& device, KeyReference reference, const char* tag,
                     const std::string& identifier);

// The searches start at the given device itself and climb through present devices; they
// answer null when nothing matches.
Common::shared_ptr<Core::Device> owningController(const Common::shared_ptr<Core::Device>& start);
Common::shared_ptr<Core::Device> owningArrayController(const Common::shared_ptr<Core::Device>& start);
Common::shared_ptr<Core::Device> storageVolumeAbove(const Common::shared_ptr<Core::Device>& start);

} // namespace Schema
