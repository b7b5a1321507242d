/*
 * Registers a fixed set of value formatters by name with a type-proxy factory, one object per
 * table row. A flag turns every call after the first into a no-op.
 */
#include "operations/diagnostics/engine/TypeFormatters.h"

#include "structures/TypeProxy.h"
#include "structures/TypeProxyFactory.h"

namespace {

template <typename Proxy>
TypeProxy* make(const char* name)
{
    // The object is created with new and returned bare. The shared pointer built around it during
    // registration takes ownership.
    return new Proxy(name);
}

struct FormatterRow {
    const char* typeName;
    TypeProxy* (*make)(const char*);
};

// Rows that share a proxy class, such as the two char rows or the two RESERVED rows, differ only
// in the name given to the constructor.
const FormatterRow FORMATTERS[] = {
    {"BYTE", make<NumberTypeProxy<unsigned char, true>>},
    {"WORD", make<NumberTypeProxy<unsigned short, true>>},
    {"DWORD", make<NumberTypeProxy<unsigned int, true>>},
    {"QWORD", make<NumberTypeProxy<unsigned long long, true>>},
    {"BYTE []", make<NumberArrayTypeProxy<unsigned char, true>>},
    {"WORD []", make<NumberArrayTypeProxy<unsigned short, true>>},
    {"DWORD []", make<NumberArrayTypeProxy<unsigned int, true>>},
    {"QWORD []", make<NumberArrayTypeProxy<unsigned long long, true>>},
    {"char", make<StringTypeProxy>},
    {"char []", make<StringTypeProxy>},
    {"RESERVED", make<NullTypeProxy>},
    {"RESERVED []", make<NullTypeProxy>},
};

// Read and set on the thread that makes the first diagnostic operation, before any other runs.
bool registered = false;

} // namespace

void registerDiagnosticTypeFormatters()
{
    if (registered)
        return;
    registered = true;
    TypeProxyFactory factory;
    for (const FormatterRow& row : FORMATTERS)
        factory.addTypeProxy(Common::shared_ptr<TypeProxy>(row.make(row.typeName)));
}
