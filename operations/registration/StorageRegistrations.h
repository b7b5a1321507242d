#ifndef OPERATIONS_REGISTRATION_STORAGEREGISTRATIONS_H
#define OPERATIONS_REGISTRATION_STORAGEREGISTRATIONS_H

// Registers the storage module's operations under their device kinds, once per process,
// and the SCSI sense statuses that belong to them.
void registerBaseOperations();

#endif
