#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Emu {

// The device call a thread is making through the emulated machine's seam: what the rules can
// know of it before a driver decoded it, and the effects a fired rule leaves for after the call
// (a hang until a tag is released, a device that vanishes), which must run without the
// kernel's lock.
struct CallContext {
    std::string op;
    std::string node;
    unsigned long request = 0;
    std::vector<std::function<void()>> afterwards;

    // The call of this thread, or null outside one.
    static CallContext* current();

    // Makes a call current for its lifetime and runs what it left for afterwards at the end.
    class Scope {
    public:
        Scope(CallContext& call);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CallContext& m_call;
        CallContext* m_previous;
    };
};

} // namespace Emu
