#pragma once

#include "sysmod/transport/OsNode.h"
#include "sysmod/transport/PassThrough.h"
#include "sysmod/requests/Requests.h"

// One SCSI request to a node by the route of the target's access code: 0 the controller
// pass-through to a CISS address, 1 aacraid (an SRB to a "SCSI:" address, or a carrier to a
// CISS address behind the "SCSI:" parent), any other code SG_IO (version 4 on a bsg node, else
// version 3). The low-level code of a failure is the node's open error, the ioctl's error, or,
// for an SG_IO the host or driver failed (a time-out included), ETIMEDOUT or EIO.
PassThroughStatus SgioPassThrough(const OsNode& node, const PassThroughTarget& target,
                                  const Interface::SysMod::Command::SCSIRequest& request);
