#pragma once

#include "core/transports/Transports.h"
#include "common/CopyPtr.h"
#include "schema/StorageEnclosure.h"
#include "structures/DriveMap.h"
#include "structures/payloads/BusParameterPayloads.h"
#include "structures/payloads/IdentifyControllerPayload.h"

#include <bitset>
#include <functional>

// The enclosure boxes on a controller's buses, as BMIC SENSE BUS PARAMETERS tells them.
namespace Operations {

typedef Common::copy_ptr<_SENSE_BUS_PARAMETERS> BusReply;

// Bus indexes are 0 to 15.
const unsigned char LAST_BUS = 15;

// The bus parameters of box selector bus | (second << 8); false when the command failed.
bool senseBus(BMICDevice& transport, unsigned char bus, unsigned char second, BusReply& reply);

// Whether the reply shows an enclosure box: its inquiry data is valid, or it has bays or
// expanders.
bool showsBox(const _SENSE_BUS_PARAMETERS& reply);

// The drives on the box's bus, by the controller's physical-device maximum.
PhysicalDriveMap busDrives(const BusReply& reply, BMICDevice& transport);

// Tries bus 0, 1, ... until `boxes` tries returned true, or after bus 15.
void walkEnclosureBuses(unsigned char boxes, const std::function<bool(unsigned char bus)>& tryBus);

// The drives on the buses of the controller's enclosure boxes: one sense per bus walked; a
// failed sense, or a bus without a box, adds nothing and is not counted.
PhysicalDriveMap enclosureBusDrives(BMICDevice& transport, const _IDENTIFY_CONTROLLER& identify);

// The box indexes whose devices belong to a visited device: 255 for the controller itself; for
// an enclosure its box index and the bus index of each of its box entries, so that the devices
// of every box that joined the enclosure stay with it.
typedef std::bitset<256> BoxIndexes;
BoxIndexes singleBox(unsigned char boxIndex);
BoxIndexes boxIndexesOf(const Schema::StorageEnclosure& enclosure);

} // namespace Operations
