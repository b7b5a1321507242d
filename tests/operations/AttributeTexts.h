#pragma once

#include "core/AttributeSource.h"

#include <map>
#include <string>

namespace OperationsTest {

typedef std::map<std::string, std::string> AttributeTexts;

// Every attribute of a result as its text, by name.
inline AttributeTexts attributeTexts(const Core::AttributeSource& attributes)
{
    AttributeTexts texts;
    for (Core::AttributeMap::const_iterator it = attributes.AttributesBegin(); it != attributes.AttributesEnd(); ++it)
        texts[it->first] = it->second.GetText();
    return texts;
}

} // namespace OperationsTest
