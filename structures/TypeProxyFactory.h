#pragma once

// The process-wide list of type proxies, filled once at start-up and only read afterwards.

#include <atomic>
#include <string>

#include "common/List.h"
#include "common/SharedPtr.h"
#include "structures/TypeProxy.h"

class TypeProxyFactory {
public:
    // The first proxy registered under exactly this name; empty when there is none.
    Common::shared_ptr<TypeProxy> getTypeProxy(const std::string& typeName) const;

    // Appends the proxy unless one of the same name is registered already (the first one wins).
    void addTypeProxy(const Common::shared_ptr<TypeProxy>& proxy);

    // How many proxies are registered: what was learnt from the list stays right while this
    // stays the same.
    static unsigned registeredCount() { return sm_registeredCount.load(std::memory_order_acquire); }

private:
    static Common::list<Common::shared_ptr<TypeProxy>> m_typeProxyList;
    static std::atomic<unsigned> sm_registeredCount;
};
