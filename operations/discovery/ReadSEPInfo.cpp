/*
 * Implements an on-request SEP operation that picks its work by enclosure product id. One product
 * reads the expander ASIC revision record; a descriptor id mismatch is reported as a failure. A
 * set of eight products reads two NVRAM areas, the I/O module and backplane 1, and passes each to
 * the record parser. The filter marks the operation not applicable when the product id attribute
 * is missing or names any other product. visit checks the product again and returns plain success
 * when neither path applies. Failed NVRAM reads publish nothing and leave the result as success.
 */
#include "operations/discovery/ReadSEPInfo.h"

#include "commands/EnclosureCommands.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/EnclosureProducts.h"
#include "operations/EnclosureProductId.h"
#include "operations/ExecuteAndReport.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/SEPNvramRecords.h"
#include "schema/SEP.h"
#include "schema/vocabulary/SEPNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::SEP;
namespace Return = Interface::ZOLTMod::OperationReturn;

// Area selectors passed to the NVRAM read command; each picks the sub-component whose area is
// read.
const unsigned char IO_MODULE_AREA = 0x20, BACKPLANE_1_AREA = 0x01;
const std::size_t AREA_BYTES = 256;
const unsigned char REVISION_DESCRIPTOR = 0x11;
// Offsets in the revision record: the descriptor id byte, and the 4-byte word whose low byte holds
// the revision number.
const std::size_t DESCRIPTOR_BYTE = 12, REVISION_WORD = 20;
// Equals 25, the highest revision number that still maps to a letter.
const unsigned LAST_REVISION_LETTER = 'Z' - 'A';

// Listed in NvramNames field order; aggregate initialization assigns them by position.
const NvramNames IO_MODULE_NAMES = {
    Names::ATTR_NAME_IO_MODULE_BOARD_SERIAL_NUMBER,   Names::ATTR_NAME_IO_MODULE_SERIAL_NUMBER,
    Names::ATTR_NAME_IO_MODULE_PART_NUMBER,           Names::ATTR_NAME_IO_MODULE_SPARE_PART_NUMBER,
    Names::ATTR_NAME_IO_MODULE_SYSTEM_SKU,            Names::ATTR_NAME_IO_MODULE_LOG_SERVICE_INFORMATION,
    Names::ATTR_NAME_IO_MODULE_LOG_POST_INFORMATION,  Names::ATTR_NAME_IO_MODULE_LOG_RUNTIME_INFORMATION,
    Names::ATTR_NAME_IO_MODULE_LOG_DIAGNOSTIC_FAILURE_CODE,
    Names::ATTR_NAME_IO_MODULE_LOG_DIAGNOSTIC_FAILURE_DESCRIPTION,
};

const NvramNames BACKPLANE_1_NAMES = {
    Names::ATTR_NAME_BACKPLANE_1_BOARD_SERIAL_NUMBER,   Names::ATTR_NAME_BACKPLANE_1_SERIAL_NUMBER,
    Names::ATTR_NAME_BACKPLANE_1_PART_NUMBER,           Names::ATTR_NAME_BACKPLANE_1_SPARE_PART_NUMBER,
    Names::ATTR_NAME_BACKPLANE_1_SYSTEM_SKU,            Names::ATTR_NAME_BACKPLANE_1_LOG_SERVICE_INFORMATION,
    Names::ATTR_NAME_BACKPLANE_1_LOG_POST_INFORMATION,  Names::ATTR_NAME_BACKPLANE_1_LOG_RUNTIME_INFORMATION,
    Names::ATTR_NAME_BACKPLANE_1_LOG_DIAGNOSTIC_FAILURE_CODE,
    Names::ATTR_NAME_BACKPLANE_1_LOG_DIAGNOSTIC_FAILURE_DESCRIPTION,
};

bool isRecordProduct(const std::string& product)
{
    const char* const products[] = {PRODUCT_ID_VESKAR, PRODUCT_ID_CALDERIN, PRODUCT_ID_SEFRA, PRODUCT_ID_BRASKEL,
                                    PRODUCT_ID_ARVEN,  PRODUCT_ID_DELMOR,   PRODUCT_ID_FENTRA, PRODUCT_ID_GORSEL};
    for (const char* known : products)
        if (product == known)
            return true;
    return false;
}

bool isChipRevisionProduct(const std::string& product)
{
    return product == PRODUCT_ID_TAMBREL;
}

// At most two lists: the first, and a second one the first names.
void readSEPNVRAMRecords(Schema::SEP& sep, unsigned char area, const NvramNames& names)
{
    // Zero-initialized, so any byte the command leaves unwritten reads as padding to the parser.
    unsigned char bytes[AREA_BYTES] = {};
    ReadSEPSubComponentNVRAM command(area, bytes, AREA_BYTES);
    command.setNoCacheUpdate(true);
    if (!command.execute(static_cast<SCSIDevice&>(sep)))
        return;
    // The first pass returns either the offset of a second list or AREA_BYTES. The second pass's
    // own result is ignored. For example, a second-list item holding bytes 0x80 0x00 starts the
    // second pass at offset 128.
    const std::size_t second = parseSEPNVRAMRecords(bytes, AREA_BYTES, 0, sep, names);
    if (second < AREA_BYTES)
        parseSEPNVRAMRecords(bytes, AREA_BYTES, second, sep, names);
}

// The revision is a letter from A; a number past Z names no letter and is not published.
void readChipRevision(Schema::SEP& sep, Core::OperationReturn& result)
{
    unsigned char record[ReadExpanderAsicRevision::RECORD_LENGTH] = {};
    ReadExpanderAsicRevision command(record);
    // Stops without publishing when the command fails or the result no longer reports success.
    if (!executeAndReport(command, static_cast<SCSIDevice&>(sep), result) || !result.IsSuccess())
        return;
    // A record whose descriptor byte is not the expected id turns the success result into a
    // failure with the invalid-descriptor reason.
    if (record[DESCRIPTOR_BYTE] != REVISION_DESCRIPTOR) {
        result.Assign(Core::OperationReturn(Return::ATTR_VALUE_STATUS_FAILURE));
        result.SetAttribute(Core::Attribute(Return::ATTR_NAME_OPERATION_FAILURE_REASON,
                                            Core::AttributeValue(Names::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID)));
        return;
    }
    std::uint32_t word = 0;
    // memcpy copies the word in host byte order without an aligned read; only its low eight bits
    // are used.
    std::memcpy(&word, record + REVISION_WORD, sizeof word);
    const unsigned revision = word & 0xFF;
    // For example, revision 2 publishes "Rev C"; revision 26 publishes nothing.
    if (revision <= LAST_REVISION_LETTER)
        publish(sep, Names::ATTR_NAME_ASIC_REVISION, std::string("Rev ") + static_cast<char>('A' + revision));
}

class ReadSEPInfoFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const std::string product = getEnclosureProductId(device);
        // Not applicable when the product id attribute is absent, or when the product belongs to
        // neither list visit handles.
        if (!device->HasAttribute(Names::ATTR_NAME_PRODUCT_ID) ||
            (!isChipRevisionProduct(product) && !isRecordProduct(product)))
            verdict.setUnavailable(
                Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

} // namespace

ReadSEPInfo::ReadSEPInfo() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn ReadSEPInfo::visit(Schema::SEP& sep)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    const std::string product = getEnclosureProductId(sep);
    if (isChipRevisionProduct(product)) {
        readChipRevision(sep, result);
    } else if (isRecordProduct(product)) {
        // The two areas are read independently, so a failed I/O module read does not stop the
        // backplane read.
        readSEPNVRAMRecords(sep, IO_MODULE_AREA, IO_MODULE_NAMES);
        readSEPNVRAMRecords(sep, BACKPLANE_1_AREA, BACKPLANE_1_NAMES);
    }
    return result;
}

std::string ReadSEPInfo::pNameImpl() const
{
    return Interface::DiagnosticMod::SEP::OPERATION_READ_SEP_INFO;
}

int ReadSEPInfo::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> ReadSEPInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadSEPInfoFilter());
}

} // namespace Operations
