#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "schema/DeviceKind.h"
#include "tests/schema/KindTestSupport.h"

namespace DisplayTest {

using SchemaTest::DevicePtr;

typedef std::pair<const char*, std::string> Attribute;
typedef std::initializer_list<Attribute> Attributes;

// Makes attributes of one name: with AttributeOf port{ATTR_NAME_PORT}, port("1I").
struct AttributeOf {
    const char* name;
    Attribute operator()(const std::string& value) const { return Attribute(name, value); }
};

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

struct NameCase {
    const char* what;
    DevicePtr device;
    std::string name;
};

template <std::size_t N>
void expectNames(std::string (*displayName)(const DevicePtr&), const NameCase (&cases)[N])
{
    for (const NameCase& test : cases)
        EXPECT_EQ(test.name, displayName(test.device)) << test.what;
}

} // namespace DisplayTest
