#pragma once

#include "core/transports/Transports.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "structures/payloads/BusParameterPayloads.h"
#include "structures/payloads/IdentifyControllerPayload.h"

#include <string>

// One enclosure box on a controller bus: what the bus parameters say of it, and the storage
// enclosure made (or extended) from them.
namespace Operations {

// The statuses a box reports; a fan or temperature status is empty when the box does not
// report it.
struct BoxStatus {
    std::string fan;
    std::string powerSupply;
    std::string temperature;
};

BoxStatus boxStatus(const _SENSE_BUS_PARAMETERS& reply);
// CRITICAL before DEGRADED before OK.
const char* overallStatus(const BoxStatus& status);
// The worse of two reports of one enclosure, field by field; an empty fan or temperature
// status gives way to the other, and a power supply reported not redundant to any other report.
BoxStatus worseStatus(const BoxStatus& first, const BoxStatus& second);

// The multi-domain status of a box whose path maps name any path; empty otherwise.
std::string multiDomainStatus(const _SENSE_BUS_PARAMETERS& reply);

// The first 24 characters of the chassis serial number, up to its first NUL, blanks kept.
std::string chassisSerialNumber(const _SENSE_BUS_PARAMETERS& reply);
// The trimmed serial number, or when it is blank the controller's unique id; then the bus index
// and the second index byte in decimal.
std::string enclosureIdentifier(const std::string& serialNumber, const std::string& controllerId, unsigned char bus,
                                unsigned char second);

// Publishes whether a backplane PIC is among the box's SEPs and, when one is, its versions.
void publishBackplanePICInfo(Core::Device& enclosure, const _SENSE_BUS_PARAMETERS& reply);

// What the calls for the buses of one controller visit share.
struct BusVisit {
    Core::Device& controller;
    BMICDevice& transport;
    const _IDENTIFY_CONTROLLER& identify;
    Common::list<std::string> seenIdentifiers;            // made in this visit
    Common::list<Common::shared_ptr<Core::Device> > existing; // not yet made again in this visit
};

// Senses one bus. True when it holds an enclosure box, whether a new enclosure was made or the
// one made earlier in the visit with the same identifier took the box.
bool discoverBusEnclosure(BusVisit& visit, unsigned char bus, unsigned char second);

} // namespace Operations
