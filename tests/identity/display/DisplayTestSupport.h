#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "schema/DeviceKind.h"
#include "tests/schema/KindTestSupport.h"

namespace DisplayTest {

using SchemaTest::DevicePtr;

typedef std::initializer_list<std::pair<const char*, std::string>> Attributes;

// The device with the given attributes published on top of what its constructor published.
inline DevicePtr with(const DevicePtr& device, Attributes attributes)
{
    for (const auto& attribute : attributes)
        Schema::publishText(*device, attribute.first, attribute.second);
    return device;
}

// The device without the attributes its constructor published, apart from its type.
inline DevicePtr bare(const DevicePtr& device, std::initializer_list<const char*> published)
{
    for (const char* name : published)
        device->RemoveAttribute(name);
    return device;
}

} // namespace DisplayTest
