/*
 * Turns predicates into association links between devices of a tree. CreateAssociation finds the
 * module root above a device when no root is given, takes the candidates of a target type below it
 * and asks the predicate about each. It hands every accepted pair to AddToAssociation, which
 * records the other device under the predicate's name on one side or on both, as the flags say.
 * Associate and associateWith lead straight into it, and CreateAssociations runs a list of
 * predicates against one shared root.
 */
#include "core/DeviceAssociationOperation.h"

#include "core/AssociationPass.h"
#include "core/Device.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Core {

DeviceAssociationOperation::AssociationPredicate::AssociationPredicate(const std::string& name, unsigned int flags)
    : m_name(name), m_flags(flags)
{
}

DeviceAssociationOperation::AssociationPredicate::~AssociationPredicate() {}

DeviceAssociationOperation::DeviceAssociationOperation(const std::string& targetType)
    : DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION), m_targetType(targetType)
{
}

DeviceAssociationOperation::~DeviceAssociationOperation() {}

int DeviceAssociationOperation::pTypeImpl() const { return TYPE_ASSOCIATION; }

// Finds the nearest device whose type attribute marks a module root, starting with the device
// itself, so a module root passed in is its own answer. A null or deleted start, or no such
// ancestor, gives null.
Common::shared_ptr<Device> DeviceAssociationOperation::ModuleRootAbove(const Common::shared_ptr<Device>& device)
{
    DeviceFinder finder(device);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
    return finder.FindFirst(DeviceFinder::DIRECTION_UP);
}

int DeviceAssociationOperation::CreateAssociation(Common::shared_ptr<Device> device, AssociationPredicate& predicate,
                                                  const std::string& targetType, Common::shared_ptr<Device> root)
{
    if (!root)
        root = ModuleRootAbove(device);
    if (!root)
        return 0;
    // In a re-enumeration the phase has the candidates already; a run by name searches itself.
    DeviceList found;
    const DeviceList& candidates = devicesOfKind(root, targetType, found);

    int count = 0;
    for (DeviceList::const_iterator it = candidates.begin(); it != candidates.end(); ++it) {
        if (!predicate.IsAssociated(device, *it))
            continue;
        // The two flags are tested independently: with both set (value 3), each accepted candidate
        // adds two links, so two accepted candidates return 4.
        if (predicate.m_flags & AssociationPredicate::RECORD_ON_DEVICE) {
            AddToAssociation(predicate.m_name, device, *it);
            ++count;
        }
        if (predicate.m_flags & AssociationPredicate::RECORD_ON_CANDIDATE) {
            AddToAssociation(predicate.m_name, *it, device);
            ++count;
        }
    }
    return count;
}

int DeviceAssociationOperation::Associate(Common::shared_ptr<Device> device, AssociationPredicate& predicate,
                                          const std::string& targetType, Common::shared_ptr<Device> root)
{
    // Uses the target type of the call, not the one given at construction.
    return CreateAssociation(device, predicate, targetType, root);
}

int DeviceAssociationOperation::associateWith(Common::shared_ptr<Device> device, AssociationPredicate& predicate,
                                              Common::shared_ptr<Device> root)
{
    // Uses the target type given at construction.
    return CreateAssociation(device, predicate, m_targetType, root);
}

int DeviceAssociationOperation::CreateAssociations(Common::shared_ptr<Device> device,
                                                   const Common::list<AssociationPredicate*>& predicates,
                                                   Common::shared_ptr<Device>& root)
{
    // The resolved root goes back to the caller. When none is found it stays null, and each
    // predicate's call then searches for it again and returns 0.
    if (!root)
        root = ModuleRootAbove(device);
    int count = 0;
    for (Common::list<AssociationPredicate*>::const_iterator it = predicates.begin(); it != predicates.end(); ++it)
        count += CreateAssociation(device, **it, m_targetType, root);
    return count;
}

void DeviceAssociationOperation::AddToAssociation(const std::string& name, Common::shared_ptr<Device> device,
                                                  Common::shared_ptr<Device> other)
{
    // An existing association of that name gains the other device only if it does not already hold
    // that very device, compared by address. Otherwise a new association holding just the other
    // device is made and attached.
    if (device->HasAssociation(name)) {
        Common::shared_ptr<DeviceAssociation> association = device->GetAssociation(name);
        for (DeviceList::iterator it = association->DevicesBegin(); it != association->DevicesEnd(); ++it) {
            if (it->get() == other.get())
                return;
        }
        association->AddDevice(other);
        return;
    }
    Common::shared_ptr<DeviceAssociation> association(new DeviceAssociation(name));
    association->AddDevice(other);
    // Attaches through the DeviceAssociationSubscriber base of Device.
    DeviceAssociationSubscriber& subscriber = *device;
    subscriber.AddAssociation(association);
}

} // namespace Core
