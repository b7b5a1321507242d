#include "sysmod/discovery/PciNames.h"

#include "common/StringUtils.h"
#include "sysmod/discovery/FileEntry.h"

namespace {

const char* const DATABASE = "/usr/share/hwdata/pci.ids";
const char* const FALLBACK_DATABASE = "/usr/share/pci.ids";
const std::string::size_type VENDOR_NAME_START = 5;
const std::string::size_type DEVICE_NAME_START = 6;

std::string NameFrom(const std::string& line, std::string::size_type start)
{
    return line.size() > start ? Trim(line.substr(start)) : std::string();
}

// Device lines, their sub-entries and comments belong to the vendor above them; any other
// line starts the next section.
bool InVendorSection(const std::string& line)
{
    return line.empty() || line[0] == '\t' || line[0] == '#' || line[0] == '\n';
}

bool EndsLine(const std::string& piece)
{
    return !piece.empty() && piece[piece.size() - 1] == '\n';
}

// Reads on from the vendor's line to the device's line within the vendor's own section; a
// line longer than a piece goes on in the next pieces, which start no line.
bool FindDeviceLine(FileEntry& database, const std::string& device, bool atLineStart, std::string& line)
{
    if (device.size() != 4)
        return false;
    const std::string prefix = "\t" + device;
    std::string piece;
    while (database.ReadPiece(piece)) {
        if (atLineStart) {
            if (piece.compare(0, prefix.size(), prefix) == 0) {
                line = piece;
                return true;
            }
            if (!InVendorSection(piece))
                return false;
        }
        atLineStart = EndsLine(piece);
    }
    return false;
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

std::string GetPciAdapterName(const std::string& ids)
{
    FileEntry database(DATABASE);
    if (!database.IsRegularFile())
        database = FileEntry(FALLBACK_DATABASE);
    if (!database.Open())
        return std::string();
    std::string name;
    std::string line;
    if (database.FindLine(ids.substr(0, 4), line, 0)) {
        const std::string vendor = NameFrom(line, VENDOR_NAME_START);
        const std::string device = ids.size() > 4 ? ids.substr(4, 4) : std::string();
        name = FindDeviceLine(database, device, EndsLine(line), line) ? NameFrom(line, DEVICE_NAME_START)
                                                                       : "Adapter: " + vendor;
    }
    database.Close();
    return name;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
