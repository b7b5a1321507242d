#pragma once

// Registers the storage module's operations under their device kinds, once per process,
// and the SCSI sense statuses that belong to them.
void registerBaseOperations();
