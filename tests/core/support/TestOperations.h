/*
 * ScriptedOperation implements all three visitor interfaces and sends each kind's visit to run,
 * which records the context and arguments, appends a log entry, then calls the body if one is set.
 * Its filter wraps the accepts callback and marks refused devices unavailable as not applicable.
 * The three fixed operations differ in the visitor interfaces they implement, so dispatch can be
 * checked by which SERVED value comes back.
 */
#pragma once

// An operation whose name, type, mask, filter and work a test chooses, serving all three
// test kinds, and a few fixed-shape operations for the dispatch tests.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/vocabulary/ZOLTMod.h"
#include "tests/core/support/TestKinds.h"

#include <functional>
#include <string>
#include <vector>

namespace Test {

// Entries "name@key", with "^" appended for a run in the bottom-up pass.
typedef std::vector<std::string> RunLog;

// The Device& overload forwards to the base class, while the three kind overloads all go to run.
class ScriptedOperation : public VisitorRoot, public VisitorController, public VisitorDrive, public Core::DeviceOperation {
public:
    typedef std::function<Core::OperationReturn(Core::Device&)> Body;
    typedef std::function<bool(Core::Device&)> Accepts;

    ScriptedOperation(const std::string& name, int type, int mask, RunLog* log = nullptr)
        : Core::DeviceOperation(mask), m_name(name), m_type(type), m_log(log)
    {
    }

    std::string pNameImpl() const override { return m_name; }
    int pTypeImpl() const override { return m_type; }
    // Each call builds a new filter holding a copy of m_accepts as it is then, so setting
    // m_accepts later does not change filters already made.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override
    {
        return Common::shared_ptr<Core::Filter>(new ScriptedFilter(m_accepts));
    }

    Core::OperationReturn visit(Core::Device& device) override { return Core::DeviceOperation::visit(device); }
    Core::OperationReturn visit(Root& root) override { return run(root); }
    Core::OperationReturn visit(Controller& controller) override { return run(controller); }
    Core::OperationReturn visit(Drive& drive) override { return run(drive); }

    // Both are optional: with no body run returns a default result, and with no accepts every
    // device passes the filter.
    Body m_body;
    Accepts m_accepts;
    // The arguments and context seen by the last run.
    std::vector<std::string> m_argumentsSeen;
    Common::shared_ptr<Core::OperationContext> m_contextSeen;

private:
    class ScriptedFilter : public Core::Filter {
    public:
        explicit ScriptedFilter(const Accepts& accepts) : m_accepts(accepts) {}
        Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
        {
            // The default verdict stands unless an accepts callback is set and refuses the device.
            Core::FilterReturn verdict;
            if (m_accepts && !m_accepts(*device))
                verdict.setUnavailable(
                    Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }

    private:
        Accepts m_accepts;
    };

    Core::OperationReturn run(Core::Device& device)
    {
        m_contextSeen = context();
        m_argumentsSeen.clear();
        // Each argument is stored as "name=text"; the vector is cleared first so it holds only the
        // last run's arguments.
        for (ArgumentIterator it = argumentsBegin(); it != argumentsEnd(); ++it)
            m_argumentsSeen.push_back(it->second.first + "=" + it->second.second.GetText());
        if (m_log)
            m_log->push_back(m_name + "@" + device.GetKey() + (m_contextSeen && m_contextSeen->isBottomUp() ? "^" : ""));
        return m_body ? m_body(device) : Core::OperationReturn();
    }

    std::string m_name;
    int m_type;
    // The log is not owned here, and it must outlive the operation whenever one is given.
    RunLog* m_log;
};

inline Common::shared_ptr<ScriptedOperation> scripted(const std::string& name, int type, int mask, RunLog* log = nullptr)
{
    return Common::shared_ptr<ScriptedOperation>(new ScriptedOperation(name, type, mask, log));
}

// Serves controllers only.
class ControllerOperation : public VisitorController, public Core::DeviceOperation {
public:
    ControllerOperation() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}
    std::string pNameImpl() const override { return "OPERATION_CONTROLLER_ONLY"; }
    int pTypeImpl() const override { return TYPE_READ; }
    Core::OperationReturn visit(Core::Device& device) override { return Core::DeviceOperation::visit(device); }
    // Only this controller visit sets SERVED; the Device& overload goes to the base class.
    Core::OperationReturn visit(Controller&) override
    {
        Core::OperationReturn result;
        result.SetAttribute(attribute("SERVED", "controller"));
        return result;
    }
};

// Serves controllers and drives, each with a visit of its own.
class ControllerAndDriveOperation : public VisitorController, public VisitorDrive, public Core::DeviceOperation {
public:
    ControllerAndDriveOperation() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}
    std::string pNameImpl() const override { return "OPERATION_CONTROLLER_AND_DRIVE"; }
    int pTypeImpl() const override { return TYPE_WRITE; }
    Core::OperationReturn visit(Core::Device& device) override { return Core::DeviceOperation::visit(device); }
    Core::OperationReturn visit(Controller&) override { return served("controller"); }
    // Each kind gets its own visit, so SERVED reports which overload ran.
    Core::OperationReturn visit(Drive&) override { return served("drive"); }

private:
    static Core::OperationReturn served(const std::string& kind)
    {
        Core::OperationReturn result;
        result.SetAttribute(attribute("SERVED", kind));
        return result;
    }
};

// Works on a device of any kind without the kinds' dispatch.
class AnyDeviceOperation : public Core::DeviceOperation {
public:
    // Implements no kind visitor interface; its Device& visit reports the device's key as SERVED.
    AnyDeviceOperation() : Core::DeviceOperation(MASK_NO_PASS) {}
    std::string pNameImpl() const override { return "OPERATION_ANY_DEVICE"; }
    int pTypeImpl() const override { return TYPE_WRITE; }
    Core::OperationReturn visit(Core::Device& device) override
    {
        Core::OperationReturn result;
        result.SetAttribute(attribute("SERVED", device.GetKey()));
        return result;
    }
};

} // namespace Test
