#pragma once

// The declarations every operation class writes alike, so that its header holds only what the
// class adds. Inside the class, after "public:":
//
//   QV_OPERATION(Class, Kind...): the constructor, the visits the class inherits by name, one
//       visit per device kind it serves (Kind names the kind, e.g. Schema::ArrayController), and
//       the name and type code it reports;
//   QV_OPERATION_ON_ANY_DEVICE(Class): the same for a class that visits every device alike;
//   QV_OPERATION_FILTER: the filter it replaces (pFilterImpl);
//   QV_OPERATION_CAPABILITY: the argument tree it publishes (pCapabilityImpl).
//
// The members keep their names; each is defined in the class's source as usual.

#define QV_OPERATION(Class, ...)                                                                   \
    Class();                                                                                       \
    using Core::DeviceOperation::visit;                                                            \
    QV_OPERATION_VISITS(__VA_ARGS__)                                                               \
    std::string pNameImpl() const override;                                                        \
    int pTypeImpl() const override

#define QV_OPERATION_ON_ANY_DEVICE(Class)                                                          \
    Class();                                                                                       \
    Core::OperationReturn visit(Core::Device& device) override;                                    \
    std::string pNameImpl() const override;                                                        \
    int pTypeImpl() const override

#define QV_OPERATION_FILTER Common::shared_ptr<Core::Filter> pFilterImpl() const override

#define QV_OPERATION_CAPABILITY                                                                    \
    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override

// One visit declaration per kind named, up to twelve kinds.
#define QV_OPERATION_VISIT(Kind) Core::OperationReturn visit(Kind& device) override;
#define QV_OPERATION_VISITS_1(a) QV_OPERATION_VISIT(a)
#define QV_OPERATION_VISITS_2(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_1(__VA_ARGS__)
#define QV_OPERATION_VISITS_3(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_2(__VA_ARGS__)
#define QV_OPERATION_VISITS_4(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_3(__VA_ARGS__)
#define QV_OPERATION_VISITS_5(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_4(__VA_ARGS__)
#define QV_OPERATION_VISITS_6(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_5(__VA_ARGS__)
#define QV_OPERATION_VISITS_7(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_6(__VA_ARGS__)
#define QV_OPERATION_VISITS_8(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_7(__VA_ARGS__)
#define QV_OPERATION_VISITS_9(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_8(__VA_ARGS__)
#define QV_OPERATION_VISITS_10(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_9(__VA_ARGS__)
#define QV_OPERATION_VISITS_11(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_10(__VA_ARGS__)
#define QV_OPERATION_VISITS_12(a, ...) QV_OPERATION_VISIT(a) QV_OPERATION_VISITS_11(__VA_ARGS__)
#define QV_OPERATION_COUNT(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, count, ...) count
#define QV_OPERATION_JOIN(a, b) a##b
#define QV_OPERATION_EXPAND(a, b) QV_OPERATION_JOIN(a, b)
#define QV_OPERATION_VISITS(...)                                                                   \
    QV_OPERATION_EXPAND(QV_OPERATION_VISITS_,                                                      \
                        QV_OPERATION_COUNT(__VA_ARGS__, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)) \
    (__VA_ARGS__)
