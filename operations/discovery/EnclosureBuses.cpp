/*
 * Reads a controller's enclosure buses with BMIC SENSE BUS PARAMETERS and turns the replies into
 * drive maps and box-index sets. senseBus issues one command per bus, showsBox decides whether a
 * reply describes a box, and busDrives reads the drive set held in the reply. walkEnclosureBuses
 * runs the loop over buses 0 to 15, and enclosureBusDrives combines these three, merging the
 * drives of each bus that showed a box into one map sized for the controller.
 */
#include "operations/discovery/EnclosureBuses.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "operations/DriveSets.h"
#include "schema/vocabulary/EnclosureNames.h"

#include <cstddef>

namespace Operations {

bool senseBus(BMICDevice& transport, unsigned char bus, unsigned char second, BusReply& reply)
{
    SenseControllerCommand<SenseBusParametersTrait> command;
    // The bus fills the low byte and the second selector the byte above it; for example, bus 3
    // with second 1 gives target 0x103.
    command.setTarget(static_cast<std::uint32_t>(bus) | static_cast<std::uint32_t>(second) << 8);
    if (!command.execute(transport))
        return false;
    // The reply is written only after the command succeeded, so on failure the caller's reply
    // keeps what it held.
    reply = command.getPayload();
    return true;
}

bool showsBox(const _SENSE_BUS_PARAMETERS& reply)
{
    return reply.bInquiryValid != 0 || reply.bBayCount != 0 || reply.bExpanderCount != 0;
}

PhysicalDriveMap busDrives(const BusReply& reply, BMICDevice& transport)
{
    // The drive set is found through two offsets: the fixed big bus map, and the field that holds
    // the offset to the extended bus map. readDriveSet is given the reply's byte size.
    const DriveSetPlace place = {offsetof(_SENSE_BUS_PARAMETERS, pbBigBusMap),
                                 offsetof(_SENSE_BUS_PARAMETERS, wOffsetToExtendedBusMap)};
    return readDriveSet(reply.get(), reply.byteSize(), place, transport);
}

void walkEnclosureBuses(unsigned char boxes, const std::function<bool(unsigned char bus)>& tryBus)
{
    unsigned found = 0;
    // With boxes 2 and boxes on buses 0 and 4, buses 0 to 4 are tried and the walk ends there.
    // With boxes 0, no bus is tried.
    for (unsigned bus = 0; found < boxes && bus <= LAST_BUS; ++bus)
        if (tryBus(static_cast<unsigned char>(bus)))
            ++found;
}

PhysicalDriveMap enclosureBusDrives(BMICDevice& transport, const _IDENTIFY_CONTROLLER& identify)
{
    // The result starts as an empty set sized for this transport, and each bus showing a box
    // merges its drives into it.
    PhysicalDriveMap drives = emptyDriveSet(transport);
    walkEnclosureBuses(identify.bEnclosureCount, [&](unsigned char bus) {
        BusReply reply;
        if (!senseBus(transport, bus, 0, reply) || !showsBox(*reply))
            return false;
        addDrives(drives, busDrives(reply, transport));
        return true;
    });
    return drives;
}

BoxIndexes singleBox(unsigned char boxIndex)
{
    BoxIndexes indexes;
    indexes.set(boxIndex);
    return indexes;
}

BoxIndexes boxIndexesOf(const Schema::StorageEnclosure& enclosure)
{
    const char* const boxIndex = Interface::StorageMod::StorageEnclosure::ATTR_NAME_BOX_INDEX;
    BoxIndexes indexes;
    // The box-index attribute is text parsed to one byte. The enclosure's box keys are added as
    // well, and a key equal to the box index only sets the same bit again.
    if (enclosure.HasAttribute(boxIndex))
        indexes.set(StringToU8(enclosure.GetAttributeString(boxIndex)));
    for (const Schema::StorageEnclosure::Box& box : enclosure.GetBoxes())
        indexes.set(box.first);
    return indexes;
}

} // namespace Operations
