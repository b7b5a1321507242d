/*
 * Checks how EventDelta compares an old device tree with a new one and reports the differences as
 * events to a subscriber. The fixture builds root R with controllers P (attribute x = "1") and Q
 * under a holder. Each test clones or edits that tree and calls compare. EventRecorder turns each
 * event into a line of text, "QUALIFIER id attribute old>new", and also keeps a copy of the event,
 * so tests can check both the order of events and the fields they carry. A missing old or new
 * value prints as "-".
 */
#include "core/EventDelta.h"
#include "core/vocabulary/ZOLTMod.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

using namespace Test;
namespace Event = Interface::ZOLTMod::Event;
typedef std::vector<std::string> Texts;

namespace {

// Each event as "QUALIFIER unique-id attribute old>new", plus the copies it carries.
class EventRecorder : public Core::EventSubscriber {
public:
    void OnEvent(Core::AttributeSource& event) override
    {
        std::string qualifier = event.GetAttributeString(Event::ATTR_NAME_EVENT_QUALIFIER);
        // Strips the common qualifier prefix, so CHANGED_DEVICE, NEW_DEVICE and DELETED_DEVICE
        // remain.
        qualifier = qualifier.substr(std::string("ATTR_VALUE_EVENT_QUALIFIER_").size());
        std::string line = qualifier + " " + event.GetAttributeString(Event::ATTR_NAME_UNIQUE_ID);
        if (event.HasAttribute(Event::ATTR_NAME_ATTR_NAME))
            line += " " + event.GetAttributeString(Event::ATTR_NAME_ATTR_NAME) + " " +
                    (event.HasAttribute(Event::ATTR_NAME_OLD_VALUE) ? event.GetAttributeString(Event::ATTR_NAME_OLD_VALUE) : "-") +
                    ">" +
                    (event.HasAttribute(Event::ATTR_NAME_NEW_VALUE) ? event.GetAttributeString(Event::ATTR_NAME_NEW_VALUE) : "-");
        lines.push_back(line);
        events.push_back(event);
    }
    Texts lines;
    std::vector<Core::AttributeSource> events;
};

} // namespace

class EventDeltaTest : public ::testing::Test {
protected:
    // R with children P (x = "1") and Q.
    void SetUp() override
    {
        // Clears the per-kind operation registrations before the tree is built.
        clearKindOperations();
        m_holder = device(new Holder());
        m_holder->AddDevice(device(new Root()));
        m_old = child(*m_holder, 0);
        Controller* p = new Controller("P");
        p->SetAttribute(attribute("x", "1"));
        m_old->AddDevice(device(p));
        m_old->AddDevice(device(new Controller("Q")));
    }

    void compare(const Common::shared_ptr<Core::Device>& before, const Common::shared_ptr<Core::Device>& after)
    {
        EventDelta delta;
        // Runs the comparison; every difference is delivered to m_recorder through OnEvent.
        delta.compareDeviceTrees(m_recorder, before, after);
    }

    Common::shared_ptr<Core::Device> m_holder;
    Common::shared_ptr<Core::Device> m_old;
    Common::shared_ptr<EventRecorder> m_recorder{new EventRecorder()};
};

TEST_F(EventDeltaTest, IdenticalTreesYieldNoEvent)
{
    // A cloned tree has equal devices and attributes throughout, so no event is expected.
    compare(m_old, Core::Device::CloneTree(*m_old));
    EXPECT_TRUE(m_recorder->lines.empty());
}

TEST_F(EventDeltaTest, ChangesComeInPreOrder)
{
    Common::shared_ptr<Core::Device> changed = Core::Device::CloneTree(*m_old);
    child(*changed, 0)->SetAttribute(attribute("x", "2"));
    Core::DeviceComposite& root = dynamic_cast<Core::DeviceComposite&>(*changed);
    // Removes Q directly through the composite, so no removal logic of the device runs.
    root.RemoveChild(child(*changed, 1));
    Controller* s = new Controller("S");
    // S is attached with AddChild rather than AddDevice, so its unique id is set by hand; the
    // event takes its id from this attribute.
    s->SetAttribute(attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, "AC:S"));
    root.AddChild(device(s));

    compare(m_old, changed);
    // Events come in pre-order over the old tree, followed by new devices: P's change, then Q's
    // deletion, then S.
    EXPECT_EQ((Texts{"CHANGED_DEVICE AC:P x 1>2", "DELETED_DEVICE AC:Q", "NEW_DEVICE AC:S"}), m_recorder->lines);
    const Core::AttributeSource& deleted = m_recorder->events[1];
    EXPECT_EQ("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", deleted.GetAttributeString(Event::ATTR_NAME_TYPE));
    // A deletion event carries the device's type but no attribute name or values.
    EXPECT_FALSE(deleted.HasAttribute(Event::ATTR_NAME_ATTR_NAME));
    EXPECT_FALSE(deleted.HasAttribute(Event::ATTR_NAME_OLD_VALUE));
    const std::string stamp = deleted.GetAttributeString(Event::ATTR_NAME_EVENT_TIME_STAMP);
    // The time stamp is 19 characters long, with a colon at index 4.
    EXPECT_EQ(19u, stamp.size());
    EXPECT_EQ(':', stamp[4]);
}

TEST_F(EventDeltaTest, AttributeChangesAreReportedByNameWithTheirTypes)
{
    Common::shared_ptr<Core::Device> before = child(*m_old, 0);
    before->SetAttribute(attribute("a_removed", "r"));
    before->SetAttribute(attribute("b_number", "5"));
    before->SetAttribute(attribute("c_filled", ""));
    before->SetAttribute(Core::Attribute("d_nothing", Core::AttributeValue::Adopt(nullptr)));
    Common::shared_ptr<Core::Device> after = before->Clone();
    after->RemoveAttribute("a_removed");
    // Same digit, but the type is now unsigned, which counts as a change even though both print as
    // 5.
    after->SetAttribute(Core::Attribute("b_number", Core::AttributeValue(5u)));
    after->SetAttribute(attribute("c_filled", "x"));
    after->SetAttribute(attribute("0_added", "new"));

    compare(before, after);
    // Changes follow the attribute order of the old device, and added attributes come last. An
    // empty old text and the null value carry no value field, so they print as "-"; d_nothing is
    // reported even though both sides hold the same null.
    EXPECT_EQ((Texts{"CHANGED_DEVICE AC:P a_removed r>-", "CHANGED_DEVICE AC:P b_number 5>5",
                     "CHANGED_DEVICE AC:P c_filled ->x", "CHANGED_DEVICE AC:P d_nothing ->-",
                     "CHANGED_DEVICE AC:P 0_added ->new"}),
              m_recorder->lines);
    // The second event is b_number, and its new value keeps the unsigned type.
    EXPECT_TRUE(m_recorder->events[1].GetAttribute(Event::ATTR_NAME_NEW_VALUE) == Core::AttributeValue(5u));
}

TEST_F(EventDeltaTest, AVanishedSubtreeYieldsOneEventPerDeviceParentFirst)
{
    Common::shared_ptr<Core::Device> p = child(*m_old, 0);
    p->AddDevice(device(new Drive(1)));
    p->AddDevice(device(new Drive(2)));
    Common::shared_ptr<Core::Device> changed = Core::Device::CloneTree(*m_old);
    dynamic_cast<Core::DeviceComposite&>(*changed).RemoveChild(child(*changed, 0));

    compare(m_old, changed);
    // One deletion per device, parent first; the parent's event also carries that device's
    // attributes, such as x.
    EXPECT_EQ((Texts{"DELETED_DEVICE AC:P", "DELETED_DEVICE AC:P,PD:1", "DELETED_DEVICE AC:P,PD:2"}), m_recorder->lines);
    EXPECT_EQ("1", m_recorder->events[0].GetAttributeString("x"));

    m_recorder->lines.clear();
    // An empty old tree makes every device in the new one a new device, again parent first.
    compare(Common::shared_ptr<Core::Device>(), p);
    EXPECT_EQ((Texts{"NEW_DEVICE AC:P", "NEW_DEVICE AC:P,PD:1", "NEW_DEVICE AC:P,PD:2"}), m_recorder->lines);
}

TEST_F(EventDeltaTest, AnOldChildTakesTheFirstMatchingNewChild)
{
    Common::shared_ptr<Core::Device> changed = Core::Device::CloneTree(*m_old);
    Controller* twin = new Controller("P");
    twin->SetAttribute(attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, "twin"));
    // twin has the same key as P, so two new children could match the old P.
    dynamic_cast<Core::DeviceComposite&>(*changed).AddChild(device(twin));

    compare(m_old, changed);
    // The old P pairs with the first matching new child, the unchanged clone, so only twin is
    // reported, and as new.
    EXPECT_EQ(Texts{"NEW_DEVICE twin"}, m_recorder->lines);
}
