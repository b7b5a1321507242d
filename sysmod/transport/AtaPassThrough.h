#pragma once

#include "sysmod/requests/Requests.h"

#include <cstdint>

// ATA commands travel as an ATA PASS-THROUGH (16) CDB; the device returns its registers in the
// sense data of a CHECK CONDITION.

const unsigned ATA_PASS_THROUGH_CDB_LENGTH = 16;

// False for any size but 16.
bool BuildAtaPassThroughCdb(const Interface::SysMod::Command::ATARequest& request, uint8_t* cdb, unsigned size);

// Whether the returned sense reports the ATA command done without ERR: a sense that carries the
// registers must also have the key NO SENSE or RECOVERED ERROR; no sense at all reads as done.
bool AtaStatusOk(const uint8_t* sense, uint32_t senseLength);

// Fills the request's returned registers and response code from the sense.
void DecodeAtaRegisters(const uint8_t* sense, uint32_t senseLength, Interface::SysMod::Command::ATARequest& request);
