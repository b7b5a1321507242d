#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "common/StringUtils.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/EnclosureProducts.h"
#include "operations/EnclosureProductId.h"
#include "operations/diagnostics/visits/VisitFrame.h"
#include "schema/DriveCage.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/SEPNames.h"

// Drive cages and storage enclosures: the bus parameters of their boxes and, for the enclosure
// families whose processors report them, the versions of their sub-components.
namespace Operations {

namespace {

namespace SM = Interface::StorageMod;

// The first enclosure processor at or below the enclosure, in the tree's order.
Common::shared_ptr<Core::Device> firstProcessor(Schema::StorageEnclosure& enclosure)
{
    const Common::shared_ptr<Core::Device> self = enclosure.GetSharedThis();
    if (!self)
        return self;
    Core::DeviceFinder finder(self);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, SM::SEP::ATTR_VALUE_TYPE_SEP);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

// Enclosures whose processors keep their sub-component versions in the version buffer.
bool keepsVersionBuffer(const std::string& product)
{
    for (const char* family : {PRODUCT_ID_ORLEN, PRODUCT_ID_MIRADE, PRODUCT_ID_CALDERIN})
        if (product == Trim(family))
            return true;
    return false;
}

// Enclosures whose processors report their versions in the enclosure pages.
bool reportsVersionsInPages(const std::string& product)
{
    return product == Trim(PRODUCT_ID_SEFRA);
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::DriveCage& cage)
{
    DiagnosticVisitFrame frame(cage, SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE);
    const unsigned char low = cage.GetIdentifier1();
    const unsigned char high = cage.GetIdentifier2();
    dumpSenseBusParameters(cage, frame.root, high, low);
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::StorageEnclosure& enclosure)
{
    DiagnosticVisitFrame frame(enclosure, SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    const Schema::StorageEnclosure::BoxList& boxes = enclosure.GetBoxes();
    for (Schema::StorageEnclosure::BoxList::const_iterator box = boxes.begin(); box != boxes.end(); ++box)
        dumpSenseBusParameters(enclosure, frame.root, box->second, box->first);

    const Common::shared_ptr<Core::Device> processor = firstProcessor(enclosure);
    if (!processor || !processor->HasAttribute(SM::StorageEnclosure::ATTR_NAME_PRODUCT_ID))
        return frame.result;
    SCSIDevice* scsi = dynamic_cast<SCSIDevice*>(processor.get());
    const std::string product = Trim(getEnclosureProductId(processor));
    if (scsi != nullptr && keepsVersionBuffer(product))
        dumpSubcomponentVersions(*scsi, frame.root);
    else if (scsi != nullptr && reportsVersionsInPages(product))
        dumpSubcomponentVersions2(*scsi, frame.root);
    return frame.result;
}

} // namespace Operations
