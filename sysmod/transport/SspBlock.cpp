/*
 * Fills and reads a CSMI SSP pass-through block whose fields sit at control-node offsets shifted
 * by its carrier's header size. putRequest writes the request before sending. copySense and
 * responseLength read the reply from the same block afterwards.
 */
#include "sysmod/transport/SspBlock.h"

#include "sysmod/transport/BlockBytes.h"

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;
namespace Ssp = CsmiLayout::SspPassThrough;

namespace {

const uint8_t RESPONSE_DATA_PRESENT = 2;

bool sendsData(uint32_t direction)
{
    return direction == DIRECTION_OUT || direction == DIRECTION_BOTH;
}

} // namespace

uint32_t SspBlock::flags(uint32_t direction)
{
    switch (direction) {
    case DIRECTION_IN:
        return READ;
    case DIRECTION_OUT:
        return WRITE;
    case DIRECTION_BOTH:
        return READ | WRITE;
    case DIRECTION_NONE:
        return UNSPECIFIED;
    // A direction not listed gives flags 0.
    default:
        return 0;
    }
}

void SspBlock::putRequest(const SCSIRequest& request, uint32_t flags) const
{
    *field(Ssp::CDB_LENGTH) = request.cdbLength;
    // At most 16 CDB bytes are copied, even though CDB_LENGTH records the full cdbLength.
    if (request.cdb != nullptr)
        std::memcpy(field(Ssp::CDB), request.cdb, std::min<size_t>(request.cdbLength, 16));
    BlockBytes::putLittle32(field(Ssp::FLAGS), flags);
    BlockBytes::putLittle32(field(Ssp::DATA_LENGTH), request.dataLength);
    // Data is copied in only for requests that send it.
    if (sendsData(request.direction) && request.data != nullptr)
        std::memcpy(field(Ssp::DATA), request.data, request.dataLength);
}

uint32_t SspBlock::copySense(const SCSIRequest& request, uint32_t length) const
{
    // Sense is copied only when the data-present byte is 2. For example, length 32 with a request
    // room of 18 copies 18, subject also to the response area's size.
    if (*field(Ssp::DATA_PRESENT) != RESPONSE_DATA_PRESENT || request.sense == nullptr || request.senseLength == 0)
        return 0;
    const uint32_t copied = static_cast<uint32_t>(std::min<size_t>({length, request.senseLength, Ssp::RESPONSE_AREA}));
    std::memcpy(request.sense, field(Ssp::RESPONSE), copied);
    return copied;
}

uint32_t SspBlock::responseLength() const
{
    return BlockBytes::big16(field(Ssp::RESPONSE_LENGTH));
}
