#pragma once

#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Operations {

// The reserved-information areas of a controller's drives, grouped by content. Byte 0 and the
// last two bytes differ from drive to drive and are cleared before grouping. Drives whose area
// could not be located fall in the group of the empty area, which sorts first.
class RISGroups {
public:
    static const std::size_t CREATION_ID_OFFSET = 4192;
    static const std::size_t CREATION_ID_LENGTH = 16;

    // An area as read; one shorter than the creation ID's end goes to the empty group.
    void addArea(std::uint16_t deviceNumber, std::string area);
    // The same for an area in a buffer the caller reads the next drive into: its per-drive
    // bytes are cleared there, and it is copied only when it starts a group.
    void addReadArea(std::uint16_t deviceNumber, std::string& area);
    void addUnlocated(std::uint16_t deviceNumber);

    const std::map<std::uint16_t, std::string>& creationIds() const { return m_creationIds; }
    const std::map<std::string, std::vector<std::uint16_t>>& groups() const { return m_groups; }

    // The CREATED_BY_DATA structure, then one CONFIGURATION_DATA structure per group.
    Common::shared_ptr<Core::AttributeComposite> tree() const;

private:
    std::map<std::uint16_t, std::string> m_creationIds;
    std::map<std::string, std::vector<std::uint16_t>> m_groups;
};

// Whether the first chunk of an area carries one of the three kinds' marks.
bool hasRISMark(const std::uint8_t* chunk, std::size_t length);
// The kind's whole signature text, or "" when the area carries none.
std::string risSignature(const std::string& area);
// The device numbers an identify-controller reply marks present: the 16-byte map for up to 128
// drives, else the extended map at the offset the reply names. Bits past the reply read clear.
std::vector<std::uint16_t> presentDeviceNumbers(const std::uint8_t* identify, std::size_t length,
                                                std::uint16_t maxPhysicalDevices);

// Collects the configuration metadata a controller keeps on its drives (their reserved-
// information areas) as a diagnostic tree, one structure per distinct area.
class ReadConfigurationData : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::AttributeCompositePublisher {
public:
    QV_OPERATION(ReadConfigurationData, Schema::ArrayController);

    QV_OPERATION_FILTER;
};

} // namespace Operations
