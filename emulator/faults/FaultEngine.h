#pragma once

#include "emulator/faults/FaultEvent.h"
#include "emulator/faults/VirtualClock.h"
#include "emulator/machine/Model.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Emu {

// Makers of the actions a fault rule can take.
namespace FaultActions {
Model::FaultAction errnoValue(int error);
Model::FaultAction check(uint8_t key, uint8_t asc, uint8_t ascq, bool descriptor = false);
Model::FaultAction unitAttention();
Model::FaultAction scsiStatus(uint8_t status);
Model::FaultAction commandStatus(uint16_t status);
Model::FaultAction shortTransfer(uint32_t bytes);
Model::FaultAction set(const std::string& structureMember, uint64_t value);
Model::FaultAction patch(uint32_t offset, const std::vector<uint8_t>& bytes);
Model::FaultAction replace(const std::vector<uint8_t>& bytes);
Model::FaultAction hang(unsigned milliseconds);
Model::FaultAction hangUntil(const std::string& tag);
// Blocks until another call that the match describes reaches the machine (a cancel command).
Model::FaultAction hangUntilCall(const Model::FaultMatch& release);
Model::FaultAction timeout();
Model::FaultAction vanish(const std::string& device = "");
Model::FaultAction appear(const std::string& device);
Model::FaultAction delay(unsigned milliseconds);
} // namespace FaultActions

// The fault rules of a running machine. Every call is offered to every rule in order; each rule
// counts the calls it matches, and the first rule whose trigger says so fires: its action is
// what the call gets. Nothing is random. Safe to use from several threads.
//
//     server.faults().on(match).nth(2).then(FaultActions::errnoValue(EIO));
class FaultEngine {
public:
    class RuleBuilder {
    public:
        RuleBuilder& nth(unsigned occurrence);
        RuleBuilder& from(unsigned occurrence);
        RuleBuilder& count(unsigned firings);
        RuleBuilder& always();
        RuleBuilder& after(const Model::FaultMatch& match, unsigned occurrences);
        RuleBuilder& tag(const std::string& tag);
        void then(const Model::FaultAction& action);

    private:
        friend class FaultEngine;
        RuleBuilder(FaultEngine& engine, const Model::FaultMatch& match) : m_engine(engine) { m_rule.match = match; }
        FaultEngine& m_engine;
        Model::FaultRule m_rule;
    };

    // A rule that fired on a call.
    struct Firing {
        size_t rule = 0;
        Model::FaultAction action;
        std::string tag;
        uint64_t generation = 0;  // of a hang until a tag: releases seen when it fired
    };

    RuleBuilder on(const Model::FaultMatch& match) { return RuleBuilder(*this, match); }
    void add(const Model::FaultRule& rule);
    void clear();
    size_t ruleCount() const;

    // Counts the call against every rule and returns the action of the first that fires.
    std::optional<Firing> evaluate(const FaultEvent& event);

    // Releases every call that hangs until this tag, now or later, until the next hang of it.
    void release(const std::string& tag);
    // Blocks the calling thread until released. When the watchdog runs out first the process
    // stops with a message: a hang nobody releases fails the test that made it.
    bool waitForRelease(const std::string& tag, uint64_t generation);
    // The same for a request that carries a time-out: unreleased, it ends once the clock has
    // moved by that time, as a controller ends a wait that ran its whole time. The clock moves
    // in steps of real milliseconds, so the thread that would release it is not starved.
    bool waitForRelease(const std::string& tag, uint64_t generation, uint32_t timeoutMs, VirtualClock& clock);
    // Blocks until as many calls as given hang on the tag (the test's side of a hang); false
    // when the watchdog runs out first.
    bool awaitHanging(const std::string& tag, unsigned calls = 1);
    unsigned hanging(const std::string& tag) const;

    // Real time a hang may last before the watchdog gives up on it.
    void setWatchdogMilliseconds(unsigned milliseconds);

    // Told of every firing, after the rule's counters moved (for the command log).
    void onFiring(std::function<void(const FaultEvent&, const Firing&)> listener);

private:
    struct State {
        Model::FaultRule rule;
        unsigned seen = 0;        // matching calls since the rule was armed
        unsigned fired = 0;
        unsigned afterSeen = 0;   // calls that matched the "after" match
        bool armed = false;
    };

    bool fires(State& state, const FaultEvent& event);
    static std::string releaseTag(size_t rule);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<State> m_rules;
    std::map<std::string, uint64_t> m_releases;
    std::map<std::string, unsigned> m_hanging;
    unsigned m_watchdogMilliseconds = 30000;
    std::function<void(const FaultEvent&, const Firing&)> m_listener;
};

} // namespace Emu
