/*
 * Rebuilds the enclosures behind a CSMI adapter from its device records. csmiTopology files each
 * expander under its parent's key in childExpanders and under its own key in attached. It files
 * each drive and SEP that is not on the adapter under its parent's key in attached.
 * discoverCSMIEnclosures starts a CsmiWalk at each expander hanging off an adapter port and goes
 * outward one depth at a time. At each expander, an answering SEP becomes an enclosure that holds
 * the drive records found there, and the enclosure is added to the adapter.
 */
#include "operations/discovery/CsmiEnclosures.h"

#include "commands/InquiryCommands.h"
#include "common/DebugLog.h"
#include "common/StringUtils.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/EnclosureMarketingName.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/SEPNames.h"
#include "sysmod/requests/DeviceAddress.h"

#include <algorithm>

namespace Operations {

namespace {

namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Processor = Interface::StorageMod::SEP;

// Device type codes as GetDeviceTypeCode returns them; records with any other code are ignored.
const int TYPE_DRIVE = 0, TYPE_EXPANDER = 5, TYPE_SEP = 6;
// The parent SAS address of a record attached directly to the adapter, and the part of an adapter
// port key after its two port digits.
const char* const ON_ADAPTER = "0000000000000000";
const std::size_t PORT_DIGITS = 2;
const std::uint32_t INQUIRY_LENGTH = 96;
// The serial number page is read into 255 bytes, and its data start after a 4-byte header.
const std::size_t VPD_PAGE_LENGTH = 255, VPD_HEADER = 4;
const int SERIAL_NUMBER_TIMEOUT = 15;

typedef Common::map<std::string, Common::list<std::string> > KeyedLists;

// The page's serial number: as many bytes as its length says, never past the page, trimmed.
std::string serialNumberOf(Schema::SEP& sep)
{
    unsigned char page[VPD_PAGE_LENGTH] = {};
    VPDPage80 command(page);
    command.setBypassCache(true);
    command.setTimeout(SERIAL_NUMBER_TIMEOUT);
    if (!command.execute(static_cast<SCSIDevice&>(sep)))
        return std::string();
    // Byte 3 of the page header gives its length; capping it at 251 keeps the read inside the
    // buffer. Example: a length of 12 takes bytes 4 to 15.
    const std::size_t length = std::min<std::size_t>(page[3], VPD_PAGE_LENGTH - VPD_HEADER);
    return Trim(std::string(reinterpret_cast<const char*>(page) + VPD_HEADER, length));
}

// The enclosure a SEP that answers INQUIRY stands for; empty when it does not answer.
Common::shared_ptr<Core::Device> enclosureOfSep(const std::string& record, unsigned depth)
{
    // The SEP device is made from its record before INQUIRY; when INQUIRY fails, the device is
    // dropped and null is returned.
    Common::shared_ptr<Core::Device> device(new Schema::SEP(record));
    Schema::SEP& sep = static_cast<Schema::SEP&>(*device);
    unsigned char inquiry[INQUIRY_LENGTH] = {};
    SCSIIdentify identify(inquiry, INQUIRY_LENGTH);
    identify.setBypassCache(true);
    if (!identify.execute(static_cast<SCSIDevice&>(sep)))
        return Common::shared_ptr<Core::Device>();
    const std::string sasAddress = DeviceAddress::GetAddressHex(record);
    // Standard INQUIRY layout: product id at bytes 16 to 31, revision at 32 to 35. The revision
    // loses its leading blanks, while the product keeps all 16 bytes.
    const std::string revision = TrimLeft(std::string(reinterpret_cast<const char*>(inquiry) + 32, 4));
    const std::string product(reinterpret_cast<const char*>(inquiry) + 16, 16);
    publish(sep, Enclosure::ATTR_NAME_BOX, std::to_string(depth));
    publish(sep, Enclosure::ATTR_NAME_PORT, std::to_string(DeviceAddress::GetCsmiPort(record)));
    publish(sep, Processor::ATTR_NAME_WWID, sasAddress);
    publish(sep, Processor::ATTR_NAME_FIRMWARE_REVISION, revision);
    publish(sep, Processor::ATTR_NAME_PRODUCT_ID, product);

    const std::string serialNumber = serialNumberOf(sep);
    DebugLogPrintf(LOG_DISCOVERY, "CSMI Enclosure Found. Index: %d, SN: %s", static_cast<int>(depth),
                   serialNumber.c_str());
    // The enclosure takes the depth as its box number, the page serial number, and the SAS address
    // as its identifier; the SEP becomes its processor.
    Common::shared_ptr<Core::Device> enclosure(
        new Schema::StorageEnclosure(static_cast<unsigned char>(depth), serialNumber, sasAddress, 0));
    static_cast<Schema::StorageEnclosure&>(*enclosure).SetProcessor(device);
    publish(*enclosure, Enclosure::ATTR_NAME_FIRMWARE_REVISION, revision);
    publish(*enclosure, Enclosure::ATTR_NAME_PRODUCT_ID, product);
    return enclosure;
}

// Depth-first walk over the topology that remembers every expander key it has visited, across all
// the starting points of one discoverCSMIEnclosures call.
class CsmiWalk {
public:
    CsmiWalk(Core::Device& adapter, const CsmiTopology& topology) : m_adapter(adapter), m_topology(topology) {}

    void walk(const std::string& expander, unsigned depth)
    {
        // An expander already walked, from this start or another, is skipped together with its
        // subtree, so loops and shared parents stop here.
        if (!m_walked.insert(expander).second)
            return;
        discoverEnclosure(expander, depth);
        const KeyedLists::const_iterator children = m_topology.childExpanders.find(expander);
        if (children == m_topology.childExpanders.end())
            return;
        for (const std::string& child : children->second)
            walk(child, depth + 1);
    }

private:
    // Of several SEPs on one expander, the last that answers makes the enclosure.
    void discoverEnclosure(const std::string& expander, unsigned depth)
    {
        const KeyedLists::const_iterator attached = m_topology.attached.find(expander);
        if (attached == m_topology.attached.end())
            return;
        Schema::StorageEnclosure::AddressList drives;
        Common::shared_ptr<Core::Device> enclosure;
        for (const std::string& record : attached->second) {
            // The expander's own record, also filed in attached, is neither a drive nor a SEP and
            // is passed over.
            const int type = DeviceAddress::GetDeviceTypeCode(record);
            if (type == TYPE_DRIVE)
                drives.push_back(record);
            else if (type == TYPE_SEP) {
                Common::shared_ptr<Core::Device> found = enclosureOfSep(record, depth);
                if (found)
                    enclosure = found;
            }
        }
        // Without an answering SEP, the drives found on this expander are not reported.
        if (!enclosure)
            return;
        static_cast<Schema::StorageEnclosure&>(*enclosure).SetDriveAddresses(drives);
        publishEnclosureMarketingName(enclosure);
        m_adapter.AddDevice(enclosure);
    }

    Core::Device& m_adapter;
    const CsmiTopology& m_topology;
    std::set<std::string> m_walked;
};

} // namespace

CsmiTopology csmiTopology(UnmaskedDeviceMap::iterator first, UnmaskedDeviceMap::iterator last)
{
    CsmiTopology topology;
    for (UnmaskedDeviceMap::iterator it = first; it != last; ++it) {
        const std::string& record = *it;
        const int type = DeviceAddress::GetDeviceTypeCode(record);
        const bool onAdapter = DeviceAddress::GetParentSasAddress(record) == ON_ADAPTER;
        if (type == TYPE_EXPANDER) {
            const std::string key = DeviceAddress::GetAttachmentKey(record);
            // An expander is linked under its parent's key, whether that key belongs to an
            // expander or to an adapter port, and its own record starts its attached list.
            topology.childExpanders[DeviceAddress::GetParentAttachmentKey(record)].push_back(key);
            topology.attached[key].push_back(record);
        } else if (!onAdapter && (type == TYPE_DRIVE || type == TYPE_SEP)) {
            topology.attached[DeviceAddress::GetParentAttachmentKey(record)].push_back(record);
        }
    }
    return topology;
}

void discoverCSMIEnclosures(Core::Device& adapter, const CsmiTopology& topology)
{
    CsmiWalk walk(adapter, topology);
    for (KeyedLists::const_iterator it = topology.childExpanders.begin(); it != topology.childExpanders.end(); ++it) {
        // Only adapter port keys start a walk: at least two port characters followed by the
        // sixteen zeros. Example: "01" followed by the zeros qualifies, while an expander's key
        // does not.
        if (it->first.size() < PORT_DIGITS || it->first.substr(PORT_DIGITS) != ON_ADAPTER)
            continue;
        for (const std::string& expander : it->second)
            walk.walk(expander, 1);
    }
}

} // namespace Operations
