#pragma once

#include "commands/BmicCommand.h"
#include "commands/BmicReplySize.h"
#include "common/CopyPtr.h"

#include <cstdint>

// The part that the controller-addressed and the logical-drive-addressed templates share: the
// payload, the data direction, the block count, and the send that sizes a reply buffer.
//
// The first data-in command of an opcode on a controller starts from the trait's default size and,
// when the trait has a size probe, learns the reply's length from the reply itself; the transport
// remembers one size per opcode, and later commands start with a buffer of that size. Commands of
// one opcode that read other pages share that size, so a reply of a probing trait that states a
// length larger than its buffer is read once more at that length, which is then remembered: a
// remembered size never cuts a reply short of the length it states. Buffers only grow, and never
// past what the CDB can carry.
template <typename Trait>
class BmicPayloadCommand : public BmicCommand {
public:
    typedef typename Trait::Payload Payload;

    // The reply (in host order after a sense) or the data sent; longer than the structure after a
    // probe learnt a larger size.
    Common::copy_ptr<Payload>& getPayload() { return payload; }
    const Common::copy_ptr<Payload>& getPayload() const { return payload; }
    void setBlockCount(const std::uint32_t& count) { blockCount = count; }
    std::uint32_t getDirection() const { return direction; }

protected:
    explicit BmicPayloadCommand(std::uint32_t direction) : payload(), direction(direction), blockCount(0) {}
    BmicPayloadCommand(std::uint32_t direction, const Common::copy_ptr<Payload>& payload)
        : payload(payload), direction(direction), blockCount(0)
    {
    }

    // Whether the first data-in command of the opcode on this controller probes the reply length.
    virtual bool wantsSizeProbe(BMICDevice& device) = 0;
    // Whether a probe whose reply fitted the buffer already was the command itself.
    virtual bool probeEndsSend() const = 0;

    // The end of every send, after the addressing fields are in the request.
    bool sendPayload(BMICDevice& device)
    {
        using Interface::SysMod::Command::DIRECTION_IN;
        using Interface::SysMod::Command::DIRECTION_NONE;
        if (direction != DIRECTION_NONE) {
            bool probeResult = false;
            if (direction == DIRECTION_IN && sizeReplyBuffer(device, probeResult))
                return probeResult;
            offerPayload();
        }
        request.blockCount = blockCount;
        const bool sent = device.sendBMIC(*this);
        if (sent && direction == DIRECTION_IN && growToStatedLength(device))
            return device.sendBMIC(*this);
        return sent;
    }

    void convertPayload(int orderDirection) { Trait::convertByteOrder(payload.get(), payload.byteSize(), orderDirection); }

    Common::copy_ptr<Payload> payload;
    std::uint32_t direction;
    std::uint32_t blockCount;

private:
    void offerPayload()
    {
        request.data = payload.get();
        request.dataLength = payload.byteSize();
    }

    // After a read whose reply states a total length beyond the buffer (the size remembered for
    // the opcode came from a command of another page): the buffer takes that length, which is
    // remembered, and is offered for the read again. False when the reply fitted.
    bool growToStatedLength(BMICDevice& device)
    {
        if (!Trait::hasSizeProbe || !wantsSizeProbe(device))
            return false;
        const std::uint32_t stated =
            BmicReplySize::announced(payload.get(), payload.byteSize(), Trait::sizeProbeOffset);
        if (stated <= payload.byteSize())
            return false;
        device.setTransferSize(Trait::opcode, stated);
        payload = Common::copy_ptr<Payload>(stated);
        offerPayload();
        return true;
    }

    // True when the probe send was the command; its result is then in probeResult.
    bool sizeReplyBuffer(BMICDevice& device, bool& probeResult)
    {
        std::uint32_t size = BmicReplySize::capped(device.getTransferSize(Trait::opcode));
        bool probed = false;
        if (size == 0) {
            size = Trait::defaultTransferSize;
            device.setTransferSize(Trait::opcode, size);
            if (wantsSizeProbe(device)) {
                offerPayload();
                probeResult = device.sendBMIC(*this);
                std::uint32_t announced =
                    BmicReplySize::announced(payload.get(), payload.byteSize(), Trait::sizeProbeOffset);
                if (probeResult && announced != 0)
                    size = announced;
                device.setTransferSize(Trait::opcode, size);
                probed = true;
            }
        }
        if (payload.byteSize() < size) {
            payload = Common::copy_ptr<Payload>(size);
            return false;
        }
        return probed && probeEndsSend();
    }
};
