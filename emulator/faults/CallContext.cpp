/*
 * Keeps a per-thread pointer to the current call. Each Scope saves the previous pointer and
 * restores it, so scopes nest. Deferred steps run after the restore.
 */
#include "emulator/faults/CallContext.h"

namespace Emu {

namespace {

thread_local CallContext* t_current = nullptr;

} // namespace

CallContext* CallContext::current()
{
    return t_current;
}

CallContext::Scope::Scope(CallContext& call) : m_call(call), m_previous(t_current)
{
    t_current = &call;
}

CallContext::Scope::~Scope()
{
    t_current = m_previous;
    std::vector<std::function<void()>> work;
    work.swap(m_call.afterwards);
    for (auto& step : work)
        step();
}

} // namespace Emu
