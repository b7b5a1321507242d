/*
 * Turns the reply to a sense of one controller bus into a storage enclosure under the controller.
 * discoverBusEnclosure senses the bus and builds an identifier from the chassis serial number (or
 * the controller's unique id) and the two indexes. With a new identifier it makes an enclosure;
 * with one already made in this visit, it adds the box to that enclosure and merges the statuses.
 * The BusVisit carries state across the calls for one controller: seenIdentifiers records each
 * identifier made so far, and existing loses each device a newly made enclosure matches. The alarm
 * bits of the reply become fan, power supply and temperature texts, and the order tables rank them
 * when two boxes merge.
 */
#include "operations/discovery/BusEnclosure.h"

#include "common/StringUtils.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/ConnectorPort.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/EnclosureBuses.h"
#include "operations/discovery/EnclosureMarketingName.h"
#include "operations/MultiDomainPaths.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "structures/ByteOrder.h"

#include <algorithm>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::StorageEnclosure;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

// Masks of bValidAlarmBits; the next line masks bAlarmStatus and the one after masks bTempStatus,
// so equal values such as FAN_FAILED and TEMPERATURE_WARNING test different bytes.
const unsigned char VALID_FAN = 0x01, VALID_TEMPERATURE = 0x02, VALID_POWER_SUPPLY = 0x08;
const unsigned char FAN_FAILED = 0x01, POWER_SUPPLY_DEGRADED = 0x08, FAN_DEGRADED = 0x10;
const unsigned char TEMPERATURE_WARNING = 0x01, TEMPERATURE_CRITICAL = 0x02;
// Masks of wConnectionFlags: the first marks an external box, the second the cabling that
// multiDomainStatus reports as not recommended.
const unsigned short EXTERNAL_CONNECTION = 0x0001, CABLING_NOT_RECOMMENDED = 0x6000;
// Bit of dwYetMoreControllerFlags in the identify controller reply that lets the multi-domain
// paths be published.
const std::uint32_t MULTI_DOMAIN_PATHS_FLAG = 1u << 17;
// Bytes of sChassisSerialNumber read; FieldText stops earlier at a NUL.
const std::size_t SERIAL_NUMBER_CHARACTERS = 24;
// At most this many bSEPDeviceTypes entries are searched, whatever bSEPCount says; a SEP type of 5
// marks a backplane PIC.
const unsigned SEP_TYPE_ENTRIES = 16;
const unsigned char SEP_TYPE_BACKPLANE_PIC = 5;
// Returned by overallStatus when nothing is critical or degraded.
const char* const OVERALL_OK = "ATTR_VALUE_STATUS_OK";

// Each status list runs from the least to the most serious; the empty text reports nothing.
const char* const FAN_ORDER[] = {"", Names::ATTR_VALUE_FAN_STATUS_OK, Names::ATTR_VALUE_FAN_STATUS_DEGRADED,
                                 Names::ATTR_VALUE_FAN_STATUS_FAILURE};
const char* const TEMPERATURE_ORDER[] = {"", Names::ATTR_VALUE_TEMPERATURE_STATUS_OK,
                                         Names::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION,
                                         Names::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION};
const char* const POWER_SUPPLY_ORDER[] = {"", Names::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT,
                                          Names::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT,
                                          Names::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED};

// Ranks each text by its last position in the list; a text found nowhere ranks 0, level with the
// empty text, and a tie keeps a. Example with FAN_ORDER: a is OK (rank 1) and b is FAILURE (rank
// 3), so b is returned; DEGRADED against an unlisted text keeps DEGRADED. The result refers to one
// of the arguments, so worseStatus copies it into the BoxStatus it builds.
template <std::size_t N>
const std::string& worse(const char* const (&order)[N], const std::string& a, const std::string& b)
{
    std::size_t rankA = 0, rankB = 0;
    for (std::size_t i = 0; i < N; ++i) {
        rankA = a == order[i] ? i : rankA;
        rankB = b == order[i] ? i : rankB;
    }
    return rankB > rankA ? b : a;
}

// Empty when the fan bit is not valid. The degraded bit is tested before the failed bit, so with
// both set the result is degraded.
std::string fanStatus(const _ALARM_STRUCTURE& alarm)
{
    if ((alarm.bValidAlarmBits & VALID_FAN) == 0)
        return std::string();
    if ((alarm.bAlarmStatus & FAN_DEGRADED) != 0)
        return Names::ATTR_VALUE_FAN_STATUS_DEGRADED;
    return (alarm.bAlarmStatus & FAN_FAILED) != 0 ? Names::ATTR_VALUE_FAN_STATUS_FAILURE : Names::ATTR_VALUE_FAN_STATUS_OK;
}

// Unlike fan and temperature, a power supply whose valid bit is clear still reports a text: not
// redundant.
std::string powerSupplyStatus(const _ALARM_STRUCTURE& alarm)
{
    if ((alarm.bValidAlarmBits & VALID_POWER_SUPPLY) == 0)
        return Names::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT;
    return (alarm.bAlarmStatus & POWER_SUPPLY_DEGRADED) != 0 ? Names::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED
                                                             : Names::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT;
}

// Empty when temperature is not valid. The warning bit is tested first, so with both warning and
// critical set the result is the warning condition.
std::string temperatureStatus(const _ALARM_STRUCTURE& alarm)
{
    if ((alarm.bValidAlarmBits & VALID_TEMPERATURE) == 0)
        return std::string();
    if ((alarm.bTempStatus & TEMPERATURE_WARNING) != 0)
        return Names::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION;
    return (alarm.bTempStatus & TEMPERATURE_CRITICAL) != 0 ? Names::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION
                                                          : Names::ATTR_VALUE_TEMPERATURE_STATUS_OK;
}

// Publishes the three statuses and the overall status derived from them; extendEnclosure calls it
// again with the merged statuses.
void publishStatus(Core::Device& enclosure, const BoxStatus& status)
{
    publish(enclosure, Names::ATTR_NAME_FAN_STATUS, status.fan);
    publish(enclosure, Names::ATTR_NAME_POWER_SUPPLY_STATUS, status.powerSupply);
    publish(enclosure, Names::ATTR_NAME_TEMPERATURE_STATUS, status.temperature);
    publish(enclosure, Names::ATTR_NAME_STATUS, overallStatus(status));
}

// Each inquiry field is read for its full size, up to its first NUL.
void publishInquiry(Core::Device& enclosure, const _BOX_INQUIRY_DATA& inquiry)
{
    publishAlways(enclosure, Names::ATTR_NAME_PRODUCT_ID, FieldText(inquiry.sProductID, sizeof inquiry.sProductID));
    publishAlways(enclosure, Names::ATTR_NAME_VENDOR_ID, FieldText(inquiry.sVendorID, sizeof inquiry.sVendorID));
    publishAlways(enclosure, Names::ATTR_NAME_FIRMWARE_REVISION,
                  FieldText(inquiry.sProductRevision, sizeof inquiry.sProductRevision));
}

// A list of one path is published too: its text is empty, as every map's is, but the path is
// worth reporting.
void publishPaths(Core::Device& enclosure, const _SENSE_BUS_PARAMETERS& reply)
{
    const PathTable table = pathTableOf(reply);
    if (pathCount(table) != 0)
        publishAlways(enclosure, Names::ATTR_NAME_MULTI_DOMAIN_PATHS, pathList(table, PathRecordForm{true, nullptr}));
}

// Fills in a newly made enclosure. Location follows the external connection bit. The multi-domain
// status is published only when it is not empty, inquiry data only when the reply marks it valid,
// and paths only when the controller's identify flags carry MULTI_DOMAIN_PATHS_FLAG.
void describeNewEnclosure(BusVisit& visit, Core::Device& enclosure, const _SENSE_BUS_PARAMETERS& reply,
                          unsigned char bus)
{
    publish(enclosure, Names::ATTR_NAME_LOCATION,
            (reply.wConnectionFlags & EXTERNAL_CONNECTION) != 0 ? Names::ATTR_VALUE_LOCATION_EXTERNAL
                                                               : Names::ATTR_VALUE_LOCATION_INTERNAL);
    publishStatus(enclosure, boxStatus(reply));
    const std::string multiDomain = multiDomainStatus(reply);
    if (!multiDomain.empty())
        publishAlways(enclosure, Names::ATTR_NAME_MULTI_DOMAIN_STATUS, multiDomain);
    publish(enclosure, Names::ATTR_NAME_PORT,
            connectorPortText(visit.controller, reply.bLongConnectorName, reply.sPhysicalPort));
    publishAlways(enclosure, Names::ATTR_NAME_BOX_INDEX, bus);
    if (reply.bInquiryValid != 0)
        publishInquiry(enclosure, reply.boxInquiryData);
    // The flag word is converted from little-endian before the bit test, so the test gives the
    // same result on any host byte order.
    if ((Common::littleEndian32(visit.identify.dwYetMoreControllerFlags) & MULTI_DOMAIN_PATHS_FLAG) != 0)
        publishPaths(enclosure, reply);
    publishBackplanePICInfo(enclosure, reply);
}

// Removes the first device in existing that IsSameDevice matches with the new enclosure. After the
// visit, existing holds only the devices that no newly made enclosure matched.
void takeFromExisting(BusVisit& visit, Core::Device& enclosure)
{
    for (Common::list<Common::shared_ptr<Core::Device> >::iterator it = visit.existing.begin();
         it != visit.existing.end(); ++it)
        if (enclosure.IsSameDevice(it->get())) {
            visit.existing.erase(it);
            return;
        }
}

// The identifier is recorded first, so a later bus that gives the same identifier goes to
// extendEnclosure instead of making a second enclosure.
void makeEnclosure(BusVisit& visit, const _SENSE_BUS_PARAMETERS& reply, unsigned char bus, unsigned char second,
                   const std::string& identifier)
{
    visit.seenIdentifiers.push_back(identifier);
    // Bus plus one goes in the high nibble and the SCSI target in the low. Example: bus 0, target
    // 3 gives 16 | 3 = 19. The cast keeps the low 8 bits, so bus 15 gives 256, which becomes 0
    // after the target is added; a target above 15 overlaps the bus part.
    const unsigned char address = static_cast<unsigned char>(((bus + 1) * 16) | reply.bSCSITargetID);
    Common::shared_ptr<Core::Device> device(
        new Schema::StorageEnclosure(reply.bPhysicalBox, chassisSerialNumber(reply), identifier, address));
    Schema::StorageEnclosure& enclosure = static_cast<Schema::StorageEnclosure&>(*device);
    // The box entry holds both indexes; extendEnclosure appends further entries for the same
    // enclosure.
    enclosure.AddBox(Schema::StorageEnclosure::Box(bus, second));
    describeNewEnclosure(visit, enclosure, reply, bus);
    takeFromExisting(visit, enclosure);
    publishEnclosureMarketingName(device);
    // Added last, once described. enclosureMadeBefore searches downward from the controller, so a
    // later bus with the same identifier finds the enclosure only through this call.
    visit.controller.AddDevice(device);
}

// Searches the controller's descendants for storage enclosures and returns the first whose
// identifier matches, or null when none does.
Common::shared_ptr<Core::Device> enclosureMadeBefore(BusVisit& visit, const std::string& identifier)
{
    Core::DeviceFinder finder(visit.controller.GetSharedThis());
    finder.AddCriterion(ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    Core::DeviceList enclosures;
    finder.Find(enclosures, Core::DeviceFinder::DIRECTION_DOWN);
    for (Core::DeviceList::iterator it = enclosures.begin(); it != enclosures.end(); ++it) {
        const Schema::StorageEnclosure* enclosure = dynamic_cast<const Schema::StorageEnclosure*>(it->get());
        if (enclosure != nullptr && enclosure->GetIdentifier() == identifier)
            return *it;
    }
    return Common::shared_ptr<Core::Device>();
}

// A second box with the same identifier joins the enclosure: its box entry, the worse of the
// statuses and its bus index.
void extendEnclosure(BusVisit& visit, const _SENSE_BUS_PARAMETERS& reply, unsigned char bus, unsigned char second,
                     const std::string& identifier)
{
    // When no enclosure is found, the box is dropped, yet discoverBusEnclosure still returns true.
    const Common::shared_ptr<Core::Device> device = enclosureMadeBefore(visit, identifier);
    Schema::StorageEnclosure* enclosure = dynamic_cast<Schema::StorageEnclosure*>(device.get());
    if (enclosure == nullptr)
        return;
    enclosure->AddBox(Schema::StorageEnclosure::Box(bus, second));
    // The held statuses are read back from the attributes published earlier for this enclosure.
    const BoxStatus held = {enclosure->GetAttributeString(Names::ATTR_NAME_FAN_STATUS),
                            enclosure->GetAttributeString(Names::ATTR_NAME_POWER_SUPPLY_STATUS),
                            enclosure->GetAttributeString(Names::ATTR_NAME_TEMPERATURE_STATUS)};
    publishStatus(*enclosure, worseStatus(held, boxStatus(reply)));
    // The box index is published again, now with this box's bus.
    publishAlways(*enclosure, Names::ATTR_NAME_BOX_INDEX, bus);
}

} // namespace

BoxStatus boxStatus(const _SENSE_BUS_PARAMETERS& reply)
{
    return {fanStatus(reply.alarmData), powerSupplyStatus(reply.alarmData), temperatureStatus(reply.alarmData)};
}

// Fan failure or a critical temperature makes the result critical. A degraded fan, a degraded
// redundant supply or a temperature warning makes it degraded. A power supply that is not
// redundant still counts as OK.
const char* overallStatus(const BoxStatus& status)
{
    if (status.fan == Names::ATTR_VALUE_FAN_STATUS_FAILURE ||
        status.temperature == Names::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION)
        return Names::ATTR_VALUE_STATUS_CRITICAL;
    if (status.fan == Names::ATTR_VALUE_FAN_STATUS_DEGRADED ||
        status.powerSupply == Names::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED ||
        status.temperature == Names::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION)
        return Names::ATTR_VALUE_STATUS_DEGRADED;
    return OVERALL_OK;
}

BoxStatus worseStatus(const BoxStatus& first, const BoxStatus& second)
{
    return {worse(FAN_ORDER, first.fan, second.fan), worse(POWER_SUPPLY_ORDER, first.powerSupply, second.powerSupply),
            worse(TEMPERATURE_ORDER, first.temperature, second.temperature)};
}

// Empty when neither path map has a bit set. Any failure bit outranks the cabling flags; otherwise
// any bit of CABLING_NOT_RECOMMENDED gives that status, else OK.
std::string multiDomainStatus(const _SENSE_BUS_PARAMETERS& reply)
{
    if ((reply.bRedundantPathPresentMap | reply.bRedundantPathFailureMap) == 0)
        return std::string();
    if (reply.bRedundantPathFailureMap != 0)
        return Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE;
    return (reply.wConnectionFlags & CABLING_NOT_RECOMMENDED) != 0 ? Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED
                                                                  : Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK;
}

std::string chassisSerialNumber(const _SENSE_BUS_PARAMETERS& reply)
{
    return FieldText(reply.sChassisSerialNumber, SERIAL_NUMBER_CHARACTERS);
}

// Example: serial "  SN1 ", bus 2 and second 0 give "SN120"; a blank serial with controller id
// "C7" gives "C720". The indexes are appended with no separator between them.
std::string enclosureIdentifier(const std::string& serialNumber, const std::string& controllerId, unsigned char bus,
                                unsigned char second)
{
    const std::string trimmed = Trim(serialNumber);
    return (trimmed.empty() ? controllerId : trimmed) + std::to_string(bus) + std::to_string(second);
}

void publishBackplanePICInfo(Core::Device& enclosure, const _SENSE_BUS_PARAMETERS& reply)
{
    // bSEPCount is capped at SEP_TYPE_ENTRIES, so the search reads no more than that many type
    // entries; a count of 0 finds nothing and publishes false.
    const unsigned entries = std::min<unsigned>(reply.bSEPCount, SEP_TYPE_ENTRIES);
    const bool present = std::find(reply.bSEPDeviceTypes, reply.bSEPDeviceTypes + entries, SEP_TYPE_BACKPLANE_PIC) !=
                         reply.bSEPDeviceTypes + entries;
    publish(enclosure, Names::ATTR_NAME_BACKPLANE_PIC_PRESENT,
            present ? Names::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE : Names::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE);
    if (!present)
        return;
    const _KORTH_BACKPLANE_INFO& pic = reply.korthBackplaneInfo;
    publish(enclosure, Names::ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION, pic.bApplicationFWVersion);
    publish(enclosure, Names::ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION, pic.bBootloaderFWVersion);
    // Only the value 1 reads as in bootloader; every other value reads as false.
    publish(enclosure, Names::ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER,
            pic.bPICInBootloader == 1 ? Names::ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE
                                      : Names::ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_FALSE);
    // The product string is taken for its full size, without being cut at a NUL as FieldText would
    // do, and then trimmed.
    publish(enclosure, Names::ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME,
            Trim(std::string(pic.sProductString, sizeof pic.sProductString)));
}

// Returns false when the sense fails or the reply shows no box; nothing is published in that case.
bool discoverBusEnclosure(BusVisit& visit, unsigned char bus, unsigned char second)
{
    BusReply reply;
    if (!senseBus(visit.transport, bus, second, reply) || !showsBox(*reply))
        return false;
    const std::string identifier =
        enclosureIdentifier(chassisSerialNumber(*reply),
                            visit.controller.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID), bus,
                            second);
    // A linear search of the identifiers made so far in this visit decides between making a new
    // enclosure and extending an earlier one.
    if (std::find(visit.seenIdentifiers.begin(), visit.seenIdentifiers.end(), identifier) ==
        visit.seenIdentifiers.end())
        makeEnclosure(visit, *reply, bus, second, identifier);
    else
        extendEnclosure(visit, *reply, bus, second, identifier);
    return true;
}

} // namespace Operations
