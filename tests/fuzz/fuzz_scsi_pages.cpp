// The other SCSI replies: supported log pages, enclosure configuration and element descriptor
// pages, sub-component records, READ BUFFER images, the revision image, and the controller's host
// reports. A selector byte picks the reply; each decoder reads exactly the bytes given.

#include "FuzzInput.h"

#include "commands/EnclosureVersions.h"
#include "commands/HostAttributes.h"
#include "commands/LogPages.h"
#include "commands/ReadAutoRevNumber.h"
#include "commands/ReadBufferImage.h"
#include "commands/ReadSOB.h"

namespace {

void hostReports(const std::vector<std::uint8_t>& reply)
{
    std::uint32_t held = static_cast<std::uint32_t>(reply.size());
    std::uint8_t flag = 0;
    std::uint32_t headerWord = 0;
    Common::list<AclEntry> entries;
    decodeAclEntries(reply.data(), held, flag, entries);
    Common::list<HostAttributeRecord> records;
    decodeHostAttributes(reply.data(), held, headerWord, records);
    Common::map<unsigned char, std::string> modes;
    decodeHostModes(reply.data(), held, headerWord, modes);
    encodeHostAttributes("host", "second", headerWord, records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::FuzzInput input(data, size);
    std::uint8_t selector = input.byte();
    switch (selector % 6) {
    case 0: {
        std::vector<std::uint8_t> reply = input.rest();
        std::uint8_t bitmap[64] = {};
        markSupportedPages(reply.data(), static_cast<std::uint32_t>(reply.size()), bitmap, sizeof bitmap);
        break;
    }
    case 1: {
        std::vector<std::uint8_t> configuration = input.take(input.byte() * 4u);
        std::vector<std::uint8_t> descriptors = input.rest();
        std::string versions[ELEMENT_TYPE_POSITIONS];
        decodeElementVersions(configuration.data(), static_cast<std::uint32_t>(configuration.size()),
                              descriptors.data(), static_cast<std::uint32_t>(descriptors.size()), versions);
        break;
    }
    case 2: {
        std::vector<std::uint8_t> reply = input.rest();
        std::string versions[COMPONENT_KINDS];
        decodeComponentVersions(reply.data(), static_cast<std::uint32_t>(reply.size()), versions);
        break;
    }
    case 3: {
        std::vector<std::uint8_t> image = input.rest();
        convertMarkedImage(image.data(), static_cast<std::uint32_t>(image.size()));
        std::uint8_t revision = 0;
        findAutoRevision(image.data(), static_cast<std::uint32_t>(image.size()), revision);
        break;
    }
    case 4: {
        // A buffer image read: the first reply names the size, later ones may disagree.
        std::vector<std::uint8_t> first = input.take(1024);
        TestSupport::RecordingScsiDevice device;
        device.script(TestSupport::replyWithData(first));
        device.otherwise = TestSupport::replyWithData(input.rest());
        ReadSOB command;
        command.execute(device);
        break;
    }
    default:
        hostReports(input.rest());
        break;
    }
    return 0;
}
