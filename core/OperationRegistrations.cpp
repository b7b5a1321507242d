/*
 * Keeps fixed-size tables of device types, each with an operation list or a registry. It also
 * keeps the (device type, operation name) pairs registered, plus one creator per operation name.
 * Operation names are learned only by building an operation. process() returns the scoped tables
 * while a ScopedOperationRegistrations is installed, and the static tables otherwise. The free
 * functions at the end all route through process().
 */
#include "core/OperationRegistrations.h"

#include <cstring>

namespace {

bool fitsField(const std::string& text)
{
    // The comparison is strict so that a byte is left for the terminator: a name of
    // NAME_FIELD_SIZE - 1 characters fits, and one of NAME_FIELD_SIZE characters does not.
    return text.size() < OperationRegistrations::NAME_FIELD_SIZE;
}

void copyField(char (&field)[OperationRegistrations::NAME_FIELD_SIZE], const std::string& text)
{
    // Zero-filling first leaves the stored name terminated, which fieldEquals relies on through
    // strlen. Callers check fitsField before copying.
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, text.data(), text.size());
}

bool fieldEquals(const char (&field)[OperationRegistrations::NAME_FIELD_SIZE],
                 const std::string& text)
{
    // A text too long for a field can never have been stored, so it is rejected before memcmp
    // could read past the field.
    return fitsField(text) && std::strlen(field) == text.size()
           && std::memcmp(field, text.data(), text.size()) == 0;
}

std::string operationNameOf(DeviceOperationCreatorBase& creator)
{
    // This builds a throwaway operation on every call.
    return creator.create()->name();
}

} // namespace

OperationRegistrations::OperationRegistrations() : m_deviceTypeCount(0), m_registrationCount(0)
{
}

OperationRegistrations* OperationRegistrations::sm_installed = nullptr;

OperationRegistrations& OperationRegistrations::process()
{
    static OperationRegistrations registrations;
    return sm_installed ? *sm_installed : registrations;
}

Common::list<Core::OperationRegistry::OperationList*> OperationRegistrations::kindLists() const
{
    Common::list<Core::OperationRegistry::OperationList*> lists;
    for (int i = 0; i < m_deviceTypeCount; ++i) {
        // Only types registered with a plain list are returned; types registered with a registry
        // are skipped.
        if (m_deviceTypes[i].operations)
            lists.push_back(m_deviceTypes[i].operations);
    }
    return lists;
}

bool OperationRegistrations::firstRun(const std::string& functionName)
{
    for (Common::list<std::string>::const_iterator it = m_functionsRun.begin(); it != m_functionsRun.end(); ++it) {
        if (*it == functionName)
            return false;
    }
    // Returns true only on the first call with a given name for these tables.
    m_functionsRun.push_back(functionName);
    return true;
}

int OperationRegistrations::findDeviceType(const char* typeName) const
{
    // Returns -1 for a null name as well as for an unknown one.
    if (typeName == nullptr)
        return -1;
    const std::string name(typeName);
    for (int i = 0; i < m_deviceTypeCount; ++i) {
        if (fieldEquals(m_deviceTypes[i].name, name))
            return i;
    }
    return -1;
}

bool OperationRegistrations::isRegistered(const std::string& typeName,
                                          const std::string& operationName) const
{
    for (int i = 0; i < m_registrationCount; ++i) {
        if (fieldEquals(m_registrations[i].operationName, operationName)
            && fieldEquals(m_registrations[i].deviceType, typeName))
            return true;
    }
    return false;
}

void OperationRegistrations::registerDeviceType(
    const std::string& typeName, Core::OperationRegistry::OperationList* operations)
{
    // A null list or registry is ignored, so every stored row has exactly one of the two set.
    if (operations != nullptr)
        addDeviceType(typeName, operations, nullptr);
}

void OperationRegistrations::registerDeviceType(const std::string& typeName,
                                                Core::OperationRegistry* registry)
{
    if (registry != nullptr)
        addDeviceType(typeName, nullptr, registry);
}

void OperationRegistrations::addDeviceType(const std::string& typeName,
                                           Core::OperationRegistry::OperationList* operations,
                                           Core::OperationRegistry* registry)
{
    if (findDeviceType(typeName.c_str()) >= 0)
        return; // the first registration keeps its list
    // A full table or an over-long name drops the registration silently.
    if (m_deviceTypeCount >= MAX_DEVICE_TYPES || !fitsField(typeName))
        return;
    DeviceTypeRegistration& row = m_deviceTypes[m_deviceTypeCount];
    copyField(row.name, typeName);
    row.operations = operations;
    row.registry = registry;
    ++m_deviceTypeCount;
}

void OperationRegistrations::registerOperation(
    const std::string& typeName, const Common::shared_ptr<DeviceOperationCreatorBase>& creator,
    bool enabledByDefault)
{
    if (!creator)
        return;
    const std::string operationName = operationNameOf(*creator);
    if (isRegistered(typeName, operationName))
        return;
    if (m_registrationCount >= MAX_REGISTRATIONS || !fitsField(typeName)
        || !fitsField(operationName))
        return;

    OperationRegistration& row = m_registrations[m_registrationCount];
    copyField(row.deviceType, typeName);
    copyField(row.operationName, operationName);
    ++m_registrationCount;

    // Creators are kept once per operation name across all types, so a second type reuses the
    // first creator stored.
    if (!creatorFor(operationName))
        m_creators.push_back(creator);

    if (!enabledByDefault)
        return;
    // The operation is added only if its type is already registered at this point. If the type is
    // registered later, the operation has to be added through enableOperation.
    const int type = findDeviceType(typeName.c_str());
    if (type < 0)
        return;
    append(m_deviceTypes[type], creator->create());
}

void OperationRegistrations::enableOperation(const std::string& typeName,
                                             const std::string& operationName)
{
    if (!isRegistered(typeName, operationName))
        return;
    const int type = findDeviceType(typeName.c_str());
    if (type < 0)
        return;
    // Skipping an operation that is already present stops enableOperation from adding a second
    // copy.
    if (holdsOperation(m_deviceTypes[type], operationName))
        return;
    const Common::shared_ptr<DeviceOperationCreatorBase> creator = creatorFor(operationName);
    if (creator)
        append(m_deviceTypes[type], creator->create());
}

Common::shared_ptr<DeviceOperationCreatorBase>
OperationRegistrations::creatorFor(const std::string& operationName)
{
    for (CreatorList::iterator it = m_creators.begin(); it != m_creators.end(); ++it) {
        // Finding a creator builds one operation per stored creator until a name matches.
        if (operationNameOf(**it) == operationName)
            return *it;
    }
    return Common::shared_ptr<DeviceOperationCreatorBase>();
}

bool OperationRegistrations::holdsOperation(const DeviceTypeRegistration& row,
                                            const std::string& operationName)
{
    // The list is used when present and the registry otherwise, matching the single target that
    // addDeviceType stored in the row.
    Core::OperationRegistry::iterator it = row.operations ? row.operations->begin()
                                                          : row.registry->begin();
    const Core::OperationRegistry::iterator end = row.operations ? row.operations->end()
                                                                 : row.registry->end();
    for (; it != end; ++it) {
        if ((*it)->name() == operationName)
            return true;
    }
    return false;
}

void OperationRegistrations::append(const DeviceTypeRegistration& row,
                                    const Common::shared_ptr<Core::DeviceOperation>& operation)
{
    if (row.operations)
        row.operations->push_back(operation);
    else
        row.registry->add(operation);
}

void registerDeviceType(const std::string& typeName,
                        Core::OperationRegistry::OperationList* operations)
{
    OperationRegistrations::process().registerDeviceType(typeName, operations);
}

void registerDeviceType(const std::string& typeName, Core::OperationRegistry* registry)
{
    OperationRegistrations::process().registerDeviceType(typeName, registry);
}

void registerOperation(const std::string& typeName,
                       const Common::shared_ptr<DeviceOperationCreatorBase>& creator,
                       bool enabledByDefault)
{
    OperationRegistrations::process().registerOperation(typeName, creator, enabledByDefault);
}

void enableOperation(const std::string& typeName, const std::string& operationName)
{
    OperationRegistrations::process().enableOperation(typeName, operationName);
}

ScopedOperationRegistrations::ScopedOperationRegistrations()
    : m_previous(OperationRegistrations::sm_installed), m_tables(new OperationRegistrations())
{
    const Common::list<OperationList*> lists = OperationRegistrations::process().kindLists();
    for (Common::list<OperationList*>::const_iterator it = lists.begin(); it != lists.end(); ++it) {
        // Each list's contents are copied before it is cleared, so the scope starts with empty
        // lists while the earlier operations are kept here.
        m_savedLists.push_back(Common::pair<OperationList*, OperationList>(*it, **it));
        (*it)->clear();
    }
    OperationRegistrations::sm_installed = m_tables;
}

ScopedOperationRegistrations::~ScopedOperationRegistrations()
{
    const Common::list<OperationList*> filled = m_tables->kindLists();
    // Lists the scope filled are cleared first and the saved contents are restored last. A list
    // registered both before and inside the scope therefore ends up with exactly its earlier
    // operations.
    for (Common::list<OperationList*>::const_iterator it = filled.begin(); it != filled.end(); ++it)
        (*it)->clear();
    OperationRegistrations::sm_installed = m_previous;
    delete m_tables;
    for (Common::list<Common::pair<OperationList*, OperationList> >::iterator it = m_savedLists.begin();
         it != m_savedLists.end(); ++it)
        *it->first = it->second;
}
