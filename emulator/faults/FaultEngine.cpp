/*
 * Holds fault rules and decides, for each device call event, which rule fires and with what
 * action. It also keeps the per-tag release counters and hang counts that hung calls wait on.
 * RuleBuilder adds a rule only when then() supplies its action. Rules are checked in the order
 * added, under one mutex. Every rule counts every event, but only the first that fires yields a
 * Firing. A hung call waits until its tag's release counter passes the generation recorded at
 * firing; awaitHanging lets a test see that calls are waiting.
 */
#include "emulator/faults/FaultEngine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace Emu {

namespace FaultActions {

namespace {

Model::FaultAction of(Model::FaultAction::Kind kind, unsigned value = 0)
{
    Model::FaultAction action;
    action.kind = kind;
    action.value = value;
    return action;
}

} // namespace

Model::FaultAction errnoValue(int error)
{
    Model::FaultAction action = of(Model::FaultAction::Errno);
    action.error = error;
    return action;
}

Model::FaultAction check(uint8_t key, uint8_t asc, uint8_t ascq, bool descriptor)
{
    Model::FaultAction action = of(Model::FaultAction::Check);
    action.senseKey = key;
    action.asc = asc;
    action.ascq = ascq;
    action.descriptor = descriptor;
    return action;
}

Model::FaultAction unitAttention()
{
    // Sense key 6 (UNIT ATTENTION) with ASC 0x29 and ASCQ 0; the format is left to check's
    // default.
    return check(6, 0x29, 0);
}

Model::FaultAction scsiStatus(uint8_t status)
{
    return of(Model::FaultAction::ScsiStatus, status);
}

Model::FaultAction commandStatus(uint16_t status)
{
    return of(Model::FaultAction::CommandStatus, status);
}

Model::FaultAction shortTransfer(uint32_t bytes)
{
    return of(Model::FaultAction::Short, bytes);
}

Model::FaultAction set(const std::string& structureMember, uint64_t value)
{
    Model::FaultAction action = of(Model::FaultAction::Set);
    action.set[structureMember] = value;
    return action;
}

Model::FaultAction patch(uint32_t offset, const std::vector<uint8_t>& bytes)
{
    Model::FaultAction action = of(Model::FaultAction::Patch);
    action.offset = offset;
    action.bytes = bytes;
    return action;
}

Model::FaultAction replace(const std::vector<uint8_t>& bytes)
{
    Model::FaultAction action = of(Model::FaultAction::Replace);
    action.bytes = bytes;
    return action;
}

Model::FaultAction hang(unsigned milliseconds)
{
    return of(Model::FaultAction::Hang, milliseconds);
}

// Waits for release(tag) after the firing; releases made before it do not count, as evaluate
// records the generation.
Model::FaultAction hangUntil(const std::string& tag)
{
    Model::FaultAction action = of(Model::FaultAction::Hang);
    action.until = tag;
    return action;
}

// The release call's match is checked against every later event; evaluate turns it into the rule's
// private tag.
Model::FaultAction hangUntilCall(const Model::FaultMatch& release)
{
    Model::FaultAction action = of(Model::FaultAction::Hang);
    action.untilCall = release;
    return action;
}

Model::FaultAction timeout()
{
    return of(Model::FaultAction::Timeout);
}

Model::FaultAction vanish(const std::string& device)
{
    Model::FaultAction action = of(Model::FaultAction::Vanish);
    action.device = device;
    return action;
}

Model::FaultAction appear(const std::string& device)
{
    Model::FaultAction action = of(Model::FaultAction::Appear);
    action.device = device;
    return action;
}

Model::FaultAction delay(unsigned milliseconds)
{
    return of(Model::FaultAction::Delay, milliseconds);
}

} // namespace FaultActions

FaultEngine::RuleBuilder& FaultEngine::RuleBuilder::nth(unsigned occurrence)
{
    m_rule.when.nth = occurrence;
    return *this;
}

FaultEngine::RuleBuilder& FaultEngine::RuleBuilder::from(unsigned occurrence)
{
    m_rule.when.from = occurrence;
    return *this;
}

FaultEngine::RuleBuilder& FaultEngine::RuleBuilder::count(unsigned firings)
{
    m_rule.when.count = firings;
    return *this;
}

FaultEngine::RuleBuilder& FaultEngine::RuleBuilder::always()
{
    m_rule.when.always = true;
    return *this;
}

FaultEngine::RuleBuilder& FaultEngine::RuleBuilder::after(const Model::FaultMatch& match, unsigned occurrences)
{
    m_rule.when.after = Model::FaultWhen::After{match, occurrences};
    return *this;
}

FaultEngine::RuleBuilder& FaultEngine::RuleBuilder::tag(const std::string& tag)
{
    m_rule.tag = tag;
    return *this;
}

void FaultEngine::RuleBuilder::then(const Model::FaultAction& action)
{
    // Nothing reaches the engine until this call; add copies the rule, so the builder's own copy
    // is not shared with the engine.
    m_rule.action = action;
    m_engine.add(m_rule);
}

void FaultEngine::add(const Model::FaultRule& rule)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    State state;
    state.rule = rule;
    // A rule with an after condition starts disarmed and counts nothing until it is armed.
    state.armed = !rule.when.after;
    m_rules.push_back(state);
}

void FaultEngine::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.clear();
}

size_t FaultEngine::ruleCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rules.size();
}

// The private tag a hang until a call waits on; no machine's tag starts with '#'.
std::string FaultEngine::releaseTag(size_t rule)
{
    // The tag is keyed by the rule's position in m_rules, so rule 3 gets "#call-3".
    return "#call-" + std::to_string(rule);
}

// Counts the call and tells whether the rule fires on it: the nth call only, every call from
// the nth on, at most count times, or every call; counted from the moment an "after" rule is
// armed.
bool FaultEngine::fires(State& s, const FaultEvent& event)
{
    const Model::FaultWhen& when = s.rule.when;
    // Example: after(m, 2) arms on the second event matching m, and that event is not counted for
    // the rule itself. With a count of 0 or 1, the first match arms it.
    if (!s.armed && when.after && faultMatches(when.after->match, event) && ++s.afterSeen >= when.after->count) {
        s.armed = true;
        return false; // the arming call itself is the other rule's business
    }
    if (!s.armed || !faultMatches(s.rule.match, event))
        return false;
    // seen counts only matching calls while armed. nth 3 fires on the third call only; from 2 with
    // count 2 fires on the second and third calls but not the fourth.
    const unsigned n = ++s.seen;
    bool fire = true;
    if (when.nth != 0)
        fire = n == when.nth;
    else if (when.from != 0)
        fire = n >= when.from;
    if (fire && when.count != 0 && s.fired >= when.count)
        fire = false;
    if (fire)
        ++s.fired;
    return fire;
}

std::optional<FaultEngine::Firing> FaultEngine::evaluate(const FaultEvent& event)
{
    std::optional<Firing> firing;
    std::function<void(const FaultEvent&, const Firing&)> listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // fires runs for every rule before the !firing test, so later rules still count this event
        // after an earlier rule has fired.
        for (size_t i = 0; i < m_rules.size(); ++i) {
            const Model::FaultAction& action = m_rules[i].rule.action;
            // A matching event raises this rule's release counter before the rule's own firing
            // test, so one event can both release and fire; the generation read below already
            // includes this release.
            if (action.untilCall && faultMatches(*action.untilCall, event)) {
                ++m_releases[releaseTag(i)];
                m_changed.notify_all();
            }
            if (fires(m_rules[i], event) && !firing) {
                Firing f;
                f.rule = i;
                f.action = action;
                f.tag = m_rules[i].rule.tag;
                if (action.untilCall)
                    f.action.until = releaseTag(i);
                if (!f.action.until.empty())
                    f.generation = m_releases[f.action.until];
                firing = f;
            }
        }
        // The listener is copied under the lock and called after the lock is dropped, so it can
        // call back into the engine without deadlocking on the non-recursive m_mutex.
        listener = m_listener;
    }
    if (firing && listener)
        listener(event, *firing);
    return firing;
}

void FaultEngine::release(const std::string& tag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_releases[tag];
    m_changed.notify_all();
}

bool FaultEngine::waitForRelease(const std::string& tag, uint64_t generation)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counting the hang and notifying before the wait lets awaitHanging see this caller.
    ++m_hanging[tag];
    m_changed.notify_all();
    // The wait is in real time and bounded by the watchdog; expiry aborts the process, so a return
    // always means released.
    const bool released = m_changed.wait_for(lock, std::chrono::milliseconds(m_watchdogMilliseconds),
                                             [&] { return m_releases[tag] > generation; });
    --m_hanging[tag];
    if (!released) {
        // A hang nobody releases is a test that lost its way: stop it loudly rather than hang.
        std::fprintf(stderr, "qvemu: a call hung on \"%s\" for %u ms of real time without release\n", tag.c_str(),
                     m_watchdogMilliseconds);
        std::abort();
    }
    return released;
}

bool FaultEngine::waitForRelease(const std::string& tag, uint64_t generation, uint32_t timeoutMs, VirtualClock& clock)
{
    // A zero timeout falls back to the real-time watchdog wait.
    if (timeoutMs == 0)
        return waitForRelease(tag, generation);
    const unsigned long long StepMs = 1000;
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_hanging[tag];
    m_changed.notify_all();
    bool released = false;
    // Each step waits 1 ms of real time and then moves the virtual clock by up to 1000 ms. A 2500
    // ms timeout advances the clock by 1000, 1000, then 500, and returns false without aborting.
    for (unsigned long long waited = 0; !released && waited < timeoutMs; waited += StepMs) {
        released = m_changed.wait_for(lock, std::chrono::milliseconds(1), [&] { return m_releases[tag] > generation; });
        if (!released)
            clock.advance(std::min<unsigned long long>(StepMs, timeoutMs - waited));
    }
    --m_hanging[tag];
    return released;
}

bool FaultEngine::awaitHanging(const std::string& tag, unsigned calls)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns false if fewer than calls callers hang on the tag when the watchdog runs out.
    return m_changed.wait_for(lock, std::chrono::milliseconds(m_watchdogMilliseconds),
                              [&] { return m_hanging[tag] >= calls; });
}

unsigned FaultEngine::hanging(const std::string& tag) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_hanging.find(tag);
    // Uses find, so querying an unseen tag does not add it.
    return found != m_hanging.end() ? found->second : 0;
}

void FaultEngine::setWatchdogMilliseconds(unsigned milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_watchdogMilliseconds = milliseconds;
}

void FaultEngine::onFiring(std::function<void(const FaultEvent&, const Firing&)> listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listener = std::move(listener);
}

} // namespace Emu
