#pragma once

#include "commands/SCSIStatus.h"
#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"

// The node that stands in a diagnostic tree for a structure whose command failed: a structure
// node {ATTR_NAME_NAME: the structure name, ATTR_NAME_VARIATION: the variation when one is given}
// appended to the parent, holding error nodes instead of members. With a low-level status, one
// ("i32LowLevelStatus"); otherwise five: the command status, the SCSI status, the sense key, ASC
// and ASCQ, each as "0x" and two upper-case digits per byte of its width. Both texts are held by
// pointer: callers pass literals or vocabulary constants.
void dumpCommandStatus(const SCSIStatus& command, const char* structName,
                       Common::shared_ptr<Core::AttributeComposite> parent, const char* variation = nullptr);
