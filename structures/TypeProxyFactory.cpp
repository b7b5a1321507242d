/*
 * Proxies live in one static list shared by every TypeProxyFactory object, so callers build a
 * temporary factory for each lookup.
 */
#include "structures/TypeProxyFactory.h"

Common::list<Common::shared_ptr<TypeProxy>> TypeProxyFactory::m_typeProxyList;
std::atomic<unsigned> TypeProxyFactory::sm_registeredCount(0);

Common::shared_ptr<TypeProxy> TypeProxyFactory::getTypeProxy(const std::string& typeName) const
{
    for (const Common::shared_ptr<TypeProxy>& proxy : m_typeProxyList) {
        if (proxy && proxy->name() == typeName)
            return proxy;
    }
    return Common::shared_ptr<TypeProxy>();
}

void TypeProxyFactory::addTypeProxy(const Common::shared_ptr<TypeProxy>& proxy)
{
    if (!proxy || getTypeProxy(proxy->name()))
        return;
    m_typeProxyList.push_back(proxy);
    // The count rises with release only after push_back, pairing with the acquire load in
    // registeredCount.
    sm_registeredCount.fetch_add(1, std::memory_order_release);
}
