#pragma once

#include "common/SharedPtr.h"
#include "common/Thread.h"
#include "core/AttributePublisher.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

#include <cstdint>
#include <string>

namespace Schema {
class SEP;
}

// One worker per enclosure processor: it pauses the processor's background activity, downloads
// the image with WRITE BUFFER in its product's mode, and for the products that need it resets
// the processor and finds it again behind its controller. Whatever happens lands in the
// worker's own result. A worker may run its download on a thread of its own; everything else
// runs on the caller's thread, after that thread has been joined.
namespace Operations {

class SEPFlashThreadable : public Common::Synchronization::Threadable, public Core::AttributePublisher {
public:
    ~SEPFlashThreadable() override;

    // The thread body: the download.
    void operator()() override { flash(); }

    // CSMI pause and resume of a processor behind a host-bus adapter; nothing behind an array
    // controller, whose activity the caller pauses.
    virtual void pauseActivity();
    virtual void flash() = 0;
    virtual void reset() {}
    virtual void rediscover() {}
    virtual void resumeActivity();

    // Read only once the worker's thread, if any, has been joined.
    const Core::OperationReturn& result() const { return m_result; }

protected:
    SEPFlashThreadable(const Common::shared_ptr<Core::Device>& device, const std::string& productKey,
                       const std::uint8_t* image, std::uint32_t imageLength, bool viaArrayController);

    // The download in pieces of the given size with the mode, and the processor's unique id
    // in the result either way.
    void download(std::uint32_t mode, std::uint32_t chunkSize);
    Schema::SEP* sep() const;

    Core::OperationReturn m_result;
    Common::shared_ptr<Core::Device> m_device;
    std::string m_productKey;
    const std::uint8_t* m_image;
    std::uint32_t m_imageLength;
    bool m_viaArrayController;

private:
    void sendActivity(std::uint8_t action);
};

// WRITE BUFFER mode 7 in pieces of 4 KiB.
class Mode7SEPFlashThreadable : public SEPFlashThreadable {
public:
    Mode7SEPFlashThreadable(const Common::shared_ptr<Core::Device>& device, const std::string& productKey,
                            const std::uint8_t* image, std::uint32_t imageLength, bool viaArrayController);
    void flash() override;
};

// WRITE BUFFER mode 0x0E in pieces of the product's size.
class ModeESEPFlashThreadable : public SEPFlashThreadable {
public:
    ModeESEPFlashThreadable(const Common::shared_ptr<Core::Device>& device, const std::string& productKey,
                            const std::uint8_t* image, std::uint32_t imageLength, bool viaArrayController,
                            std::uint32_t chunkSize);
    void flash() override;

private:
    std::uint32_t m_chunkSize;
};

// Mode 0x0E (raw or S-record text), then the mode 0x0F reset, then a search for the processor
// among the controller's devices by world-wide id, product text or location.
class ModeEFSEPFlashThreadable : public SEPFlashThreadable {
public:
    // Behind an array controller it asks the controller for the processor's identity (one
    // IDENTIFY PHYSICAL DRIVE, whose failure leaves the identity blank).
    ModeEFSEPFlashThreadable(const Common::shared_ptr<Core::Device>& device, const std::string& productKey,
                             const std::uint8_t* image, std::uint32_t imageLength, bool viaArrayController);

    void operator()() override;
    void flash() override;
    void reset() override;
    void rediscover() override;

    // "port:box" of the log lines, each part falling back to the redundant path's.
    std::string location() const;

private:
    void identifyThroughController();
    void identifyFromAttributes();

    Schema::SEP* m_sep;
    std::string m_wwid;
    float m_firmwareRevision;
    std::string m_port;
    std::string m_alternatePort;
    std::uint8_t m_box;
    std::uint8_t m_alternateBox;
};

} // namespace Operations
