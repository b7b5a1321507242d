#pragma once

#include <string>

#include "common/List.h"
#include "core/Device.h"

// What parity and mirror groups share: a group names some data drives of one logical drive
// and is known by the text of its number attribute alone.
namespace Schema {

typedef Common::list<unsigned short> DataDriveList;

// The constructor's attributes: the kind's type, then the number as "%u".
void publishGroup(Core::Device& group, const char* type, const char* numberName, unsigned char number);

// The parent's key, the tag and the number text (empty when the number is absent).
std::string groupKey(Core::Device& group, const char* tag, const char* numberName);

} // namespace Schema
