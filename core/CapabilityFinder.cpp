/*
 * Searches a capability tree for nodes whose attributes match every criterion, and uses that
 * search to check and complete a device operation's arguments. A finder holds a root and criteria
 * keyed by attribute name; FindChildren tests only the root's direct children, while FindPaths
 * descends until it finds a match and records a path of segments joined by "|". ArgumentCheck
 * walks the capability classes under a node: an argument the operation already holds must equal a
 * listed instance's value, whose own classes are checked next, while a class without an argument
 * gets values added from its instances according to its action.
 */
#include "core/CapabilityFinder.h"

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/vocabulary/Framework.h"

namespace Cap = Interface::ZOLTMod::Capability;

namespace Core {

CapabilityFinder::CapabilityFinder(const Common::shared_ptr<Capability>& root) : m_root(root)
{
}

void CapabilityFinder::AddCriterion(const Common::pair<std::string, Core::AttributeValue>& criterion)
{
    // A map insert keeps an existing key, so a second criterion for the same attribute name is
    // ignored and the first one stays.
    m_criteria.insert(criterion);
}

bool CapabilityFinder::Matches(Capability& node)
{
    for (Common::map<std::string, Core::AttributeValue>::iterator it = m_criteria.begin();
         it != m_criteria.end(); ++it) {
        // Values are compared as text, and every criterion must hold for the node to match.
        if (!node.HasAttributeValue(it->first, it->second.GetText()))
            return false;
    }
    return true;
}

void CapabilityFinder::FindChildren(CapabilityList& found)
{
    if (!m_root)
        return;
    for (Capability::iterator it = m_root->ChildrenBegin(); it != m_root->ChildrenEnd(); ++it) {
        if (*it && Matches(**it))
            found.push_back(*it);
    }
}

Common::shared_ptr<Capability> CapabilityFinder::FindFirst()
{
    CapabilityList found;
    FindChildren(found);
    // Collects all matches, then takes the first; an empty pointer when none match.
    return found.empty() ? Common::shared_ptr<Capability>() : *found.begin();
}

void CapabilityFinder::FindPaths(CapabilityList& found, Common::list<std::string>& paths)
{
    // The root itself is never tested; it only supplies the first path segment.
    if (m_root)
        findPathsBelow(*m_root, segmentOf(*m_root), found, paths);
}

void CapabilityFinder::findPathsBelow(Capability& node, const std::string& path, CapabilityList& found,
                                      Common::list<std::string>& paths)
{
    for (Capability::iterator it = node.ChildrenBegin(); it != node.ChildrenEnd(); ++it) {
        if (!*it)
            continue;
        // For example, a root that is neither class nor instance gives "ROOT", a class child whose
        // attribute-name attribute is "Speed" gives "ROOT|Speed", and below it an instance whose
        // only other attribute holds "Fast" gives "ROOT|Speed|Fast".
        const std::string childPath = path + "|" + segmentOf(**it);
        if (Matches(**it)) {
            found.push_back(*it);
            paths.push_back(childPath);
        } else {
            findPathsBelow(**it, childPath, found, paths);
        }
    }
}

std::string CapabilityFinder::segmentOf(Capability& node)
{
    const std::string name = node.GetName();
    if (name == Cap::ATTR_NAME_CAPABILITY_CLASS)
        return node.GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME);
    // An instance is named by the text of its first attribute, in the node's attribute order, that
    // is neither its current nor its default value; with no such attribute the segment is empty.
    if (name == Cap::ATTR_NAME_CAPABILITY_INSTANCE) {
        Core::AttributeMap::const_iterator it = node.AttributesBegin();
        for (; it != node.AttributesEnd(); ++it) {
            if (it->first != Cap::ATTR_NAME_CURRENT_VALUE && it->first != Cap::ATTR_NAME_DEFAULT_VALUE)
                return it->second.GetText();
        }
        return "";
    }
    // Any other node name, not only the tree's root, yields "ROOT".
    return "ROOT";
}

} // namespace Core

namespace {

typedef Core::Capability::iterator Child;

const int ARGUMENTS_VALID = 0;
const int ARGUMENT_MISSING = 1;
const int ARGUMENT_NOT_LISTED = 2;

bool isDefault(Core::Capability& instance)
{
    return instance.HasAttributeValue(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

class ArgumentCheck {
public:
    explicit ArgumentCheck(Core::DeviceOperation& operation)
        : m_operation(operation), m_code(ARGUMENTS_VALID)
    {
    }

    int code() const { return m_code; }

    // Only class children are checked and other nodes are passed over, so the walk goes class,
    // instance, class down the tree.
    void walk(Core::Capability& node)
    {
        for (Child it = node.ChildrenBegin(); it != node.ChildrenEnd(); ++it) {
            if (*it && (*it)->GetName() == Cap::ATTR_NAME_CAPABILITY_CLASS)
                checkClass(**it);
        }
    }

private:
    void checkClass(Core::Capability& capabilityClass)
    {
        const std::string name = capabilityClass.GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME);
        const std::string action = capabilityClass.GetAttributeString(Cap::ATTR_NAME_ACTION);
        // An argument the operation already holds wins; only when it is absent does the class's
        // action decide what gets added.
        if (m_operation.hasArgument(name))
            checkGivenValues(capabilityClass, name);
        else if (action == Cap::ATTR_VALUE_ACTION_ABSOLUTE || action == Cap::ATTR_VALUE_ACTION_BOTH)
            addDefaults(capabilityClass, name);
        else if (action == Cap::ATTR_VALUE_ACTION_RELATIVE)
            addRelativeValues(capabilityClass, name);
        else
            walkDefaults(capabilityClass);
    }

    void checkGivenValues(Core::Capability& capabilityClass, const std::string& name)
    {
        // Taken first: completing nested arguments adds to the list being read.
        Common::list<std::string> given;
        for (Core::DeviceOperation::ArgumentIterator it = m_operation.argumentsBegin();
             it != m_operation.argumentsEnd(); ++it) {
            if (it->second.first == name)
                given.push_back(it->second.second.GetText());
        }
        Common::shared_ptr<Core::Capability> classNode(new Core::Capability(capabilityClass));
        for (Common::list<std::string>::iterator value = given.begin(); value != given.end(); ++value) {
            // A fresh finder for each value: criteria inserted into one finder keep the first
            // value for a name, so a reused finder would only ever match that value.
            Core::CapabilityFinder finder(classNode);
            finder.AddCriterion(Core::Attribute(name, Core::AttributeValue(*value)));
            Common::shared_ptr<Core::Capability> instance = finder.FindFirst();
            // A listed value leads on to that instance's own classes; an unlisted one sets
            // NOT_LISTED, overwriting any earlier code, MISSING included.
            if (instance)
                walk(*instance);
            else
                m_code = ARGUMENT_NOT_LISTED;
        }
    }

    void addDefaults(Core::Capability& capabilityClass, const std::string& name)
    {
        bool hasDefault = false;
        for (Child it = capabilityClass.ChildrenBegin(); it != capabilityClass.ChildrenEnd(); ++it) {
            if (!*it || !isDefault(**it))
                continue;
            hasDefault = true;
            // Each default instance adds an apply argument with its value for this class's name,
            // and its own classes are then checked.
            add(Core::DeviceOperation::ACTION_APPLY, name, (*it)->GetAttributeString(name));
            walk(**it);
        }
        // MISSING is set only over a valid code, so an earlier NOT_LISTED is kept.
        if (!hasDefault && m_code == ARGUMENTS_VALID)
            m_code = ARGUMENT_MISSING;
    }

    void addRelativeValues(Core::Capability& capabilityClass, const std::string& name)
    {
        for (Child it = capabilityClass.ChildrenBegin(); it != capabilityClass.ChildrenEnd(); ++it) {
            if (!*it)
                continue;
            // Every instance is added, with the default one tagged apart, and each is followed by
            // a walk of its own classes.
            add(isDefault(**it) ? Core::DeviceOperation::ACTION_RELATIVE_DEFAULT
                                : Core::DeviceOperation::ACTION_RELATIVE,
                name, (*it)->GetAttributeString(name));
            walk(**it);
        }
    }

    void walkDefaults(Core::Capability& capabilityClass)
    {
        // With no argument and no known action nothing is added, but classes nested under default
        // instances are still checked.
        for (Child it = capabilityClass.ChildrenBegin(); it != capabilityClass.ChildrenEnd(); ++it) {
            if (*it && isDefault(**it))
                walk(**it);
        }
    }

    void add(Core::DeviceOperation::EnAction action, const std::string& name, const std::string& value)
    {
        m_operation.addArgument(
            Core::DeviceOperation::Argument(action, Core::Attribute(name, Core::AttributeValue(value))));
    }

    Core::DeviceOperation& m_operation;
    int m_code;
};

} // namespace

int Core::DeviceOperation::validateArguments(Common::shared_ptr<Device> device)
{
    Common::shared_ptr<Capability> tree = pCapabilityImpl(device);
    // Without a capability tree the arguments count as valid and nothing is added; otherwise the
    // check may add arguments to this operation before it returns the code.
    if (!tree)
        return ARGUMENTS_VALID;
    ArgumentCheck check(*this);
    check.walk(*tree);
    return check.code();
}
