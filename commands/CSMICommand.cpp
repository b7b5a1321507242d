/*
 * Each CSMI request is built in a zeroed 8-byte buffer; pause/resume sets only byte 0.
 */
#include "commands/CSMICommand.h"

CSMICommand::~CSMICommand() = default;

bool CSMICommand::send(CSMIDevice& device)
{
    unsigned char request[REQUEST_LENGTH] = {};
    return transmit(device, request);
}

bool CSMIPauseResumeActivity::transmit(CSMIDevice& device, unsigned char* request)
{
    request[0] = m_action;
    return device.sendCSMI(request[0]);
}
