/*
 * Registers, in a fixed order, the proxies for the catalogue's basic type names: unsigned number
 * types from BYTE to QWORD and their array forms, string proxies for "char" and "char []", and
 * null proxies for the two RESERVED names.
 */
#pragma once

#include "common/SharedPtr.h"
#include "structures/TypeProxyFactory.h"

// The proxies the diagnostic engine registers at start-up, in its order.
inline void registerStandardTypeProxies()
{
    TypeProxyFactory factory;
    // Each proxy is created with new and wrapped in a Common::shared_ptr at once; the names are
    // the same strings catalogue members carry as typeName, such as "BYTE []" or "RESERVED []".
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new NumberTypeProxy<unsigned char, true>("BYTE")));
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new NumberTypeProxy<unsigned short, true>("WORD")));
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new NumberTypeProxy<unsigned int, true>("DWORD")));
    factory.addTypeProxy(
        Common::shared_ptr<TypeProxy>(new NumberTypeProxy<unsigned long long, true>("QWORD")));
    factory.addTypeProxy(
        Common::shared_ptr<TypeProxy>(new NumberArrayTypeProxy<unsigned char, true>("BYTE []")));
    factory.addTypeProxy(
        Common::shared_ptr<TypeProxy>(new NumberArrayTypeProxy<unsigned short, true>("WORD []")));
    factory.addTypeProxy(
        Common::shared_ptr<TypeProxy>(new NumberArrayTypeProxy<unsigned int, true>("DWORD []")));
    factory.addTypeProxy(
        Common::shared_ptr<TypeProxy>(new NumberArrayTypeProxy<unsigned long long, true>("QWORD []")));
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new StringTypeProxy("char")));
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new StringTypeProxy("char []")));
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new NullTypeProxy("RESERVED")));
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new NullTypeProxy("RESERVED []")));
}
