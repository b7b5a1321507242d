#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/DeviceOperation.h"

#include <string>

namespace Core {

// Marks an operation that produces associations.
class DeviceAssociationPublisher {
public:
    virtual ~DeviceAssociationPublisher() {}
};

// The core of every association operation: find the candidates of a target type below a
// root, ask a predicate about each, and record every accepted pair under the predicate's
// name on the visited device, on the candidate, or on both.
class DeviceAssociationOperation : public DeviceOperation, public DeviceAssociationPublisher {
public:
    // Decides whether a candidate belongs in the device's association.
    class AssociationPredicate {
    public:
        enum {
            RECORD_ON_CANDIDATE = 1, // the candidate's association lists the visited device
            RECORD_ON_DEVICE = 2     // the visited device's association lists the candidate
        };

        AssociationPredicate(const std::string& name, unsigned int flags);
        virtual ~AssociationPredicate();
        virtual bool IsAssociated(Common::shared_ptr<Device> device, Common::shared_ptr<Device> candidate) = 0;

        std::string m_name;
        unsigned int m_flags;
    };

    // An empty target type suits operations that name the type on every call.
    explicit DeviceAssociationOperation(const std::string& targetType);
    ~DeviceAssociationOperation() override;

    int pTypeImpl() const override;

    // With a null root, candidates are searched below the module root above the device.
    // Returns the number of links recorded; a link that existed already counts again.
    int CreateAssociation(Common::shared_ptr<Device> device, AssociationPredicate& predicate,
                          const std::string& targetType, Common::shared_ptr<Device> root);
    int Associate(Common::shared_ptr<Device> device, AssociationPredicate& predicate, const std::string& targetType,
                  Common::shared_ptr<Device> root);
    int associateWith(Common::shared_ptr<Device> device, AssociationPredicate& predicate,
                      Common::shared_ptr<Device> root);
    // Resolves a null root once, writing it back, then every predicate in order.
    int CreateAssociations(Common::shared_ptr<Device> device, const Common::list<AssociationPredicate*>& predicates,
                           Common::shared_ptr<Device>& root);
    void AddToAssociation(const std::string& name, Common::shared_ptr<Device> device, Common::shared_ptr<Device> other);

private:
    static Common::shared_ptr<Device> ModuleRootAbove(const Common::shared_ptr<Device>& device);

    std::string m_targetType;
};

} // namespace Core

// The declarations every association operation class writes alike (inside the class, after
// "public:"): its constructor, its one visit of every device and the name it reports; the type
// code is the base's.
#define QV_ASSOCIATION_OPERATION(Class)                                                            \
    Class();                                                                                       \
    Core::OperationReturn visit(Core::Device& device) override;                                    \
    std::string pNameImpl() const override
