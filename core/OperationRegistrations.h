#pragma once

#include "common/List.h"
#include "common/NonCopyable.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "core/OperationCreator.h"
#include "core/OperationRegistry.h"

#include <string>

// Which operations each device kind may run, and which of them are switched on.
// Filled once at start-up on the main thread, only read afterwards; nothing here
// reports anything: unknown names, repeats and overflow leave the tables as they were.
class OperationRegistrations {
public:
    enum {
        MAX_DEVICE_TYPES = 30,
        MAX_REGISTRATIONS = 1000,
        NAME_FIELD_SIZE = 100 // a name of NAME_FIELD_SIZE characters or more is refused
    };

    typedef Common::list<Common::shared_ptr<DeviceOperationCreatorBase> > CreatorList;

    OperationRegistrations();

    void registerDeviceType(const std::string& typeName,
                            Core::OperationRegistry::OperationList* operations);
    void registerDeviceType(const std::string& typeName, Core::OperationRegistry* registry);
    void registerOperation(const std::string& typeName,
                           const Common::shared_ptr<DeviceOperationCreatorBase>& creator,
                           bool enabledByDefault);
    void enableOperation(const std::string& typeName, const std::string& operationName);

    int findDeviceType(const char* typeName) const;
    bool isRegistered(const std::string& typeName, const std::string& operationName) const;
    int deviceTypeCount() const { return m_deviceTypeCount; }
    int registrationCount() const { return m_registrationCount; }
    const CreatorList& creators() const { return m_creators; }
    // The kinds' lists that registered device types fill (not those reached through a
    // registry object).
    Common::list<Core::OperationRegistry::OperationList*> kindLists() const;

    // True on the first call with a name, false after: a registration function that must
    // run once per process keeps its flag here, beside what it registered.
    bool firstRun(const std::string& functionName);

    // The process-wide tables behind the free functions below.
    static OperationRegistrations& process();

private:
    friend class ScopedOperationRegistrations;

    struct DeviceTypeRegistration {
        char name[NAME_FIELD_SIZE];
        Core::OperationRegistry::OperationList* operations; // one of the two is set
        Core::OperationRegistry* registry;
    };
    struct OperationRegistration {
        char deviceType[NAME_FIELD_SIZE];
        char operationName[NAME_FIELD_SIZE];
    };

    void addDeviceType(const std::string& typeName,
                       Core::OperationRegistry::OperationList* operations,
                       Core::OperationRegistry* registry);
    bool holdsOperation(const DeviceTypeRegistration& row, const std::string& operationName);
    void append(const DeviceTypeRegistration& row,
                const Common::shared_ptr<Core::DeviceOperation>& operation);
    Common::shared_ptr<DeviceOperationCreatorBase> creatorFor(const std::string& operationName);

    DeviceTypeRegistration m_deviceTypes[MAX_DEVICE_TYPES];
    int m_deviceTypeCount;
    OperationRegistration m_registrations[MAX_REGISTRATIONS];
    int m_registrationCount;
    CreatorList m_creators;
    Common::list<std::string> m_functionsRun;

    static OperationRegistrations* sm_installed; // null: the tables built before main
};

// Gives the process empty registration tables for the lifetime of a scope, as in a fresh
// process: the kinds' lists of the tables before it are emptied, and the registration
// functions run again. At its end the lists its own tables filled are emptied, and the
// tables and lists of before come back. Install and restore on the main thread while
// nothing enumerates.
class ScopedOperationRegistrations : private Common::NonCopyable {
public:
    ScopedOperationRegistrations();
    ~ScopedOperationRegistrations() override;

private:
    typedef Core::OperationRegistry::OperationList OperationList;

    OperationRegistrations* m_previous;
    OperationRegistrations* m_tables;
    Common::list<Common::pair<OperationList*, OperationList> > m_savedLists;
};

void registerDeviceType(const std::string& typeName,
                        Core::OperationRegistry::OperationList* operations);
void registerDeviceType(const std::string& typeName, Core::OperationRegistry* registry);
void registerOperation(const std::string& typeName,
                       const Common::shared_ptr<DeviceOperationCreatorBase>& creator,
                       bool enabledByDefault);
void enableOperation(const std::string& typeName, const std::string& operationName);
