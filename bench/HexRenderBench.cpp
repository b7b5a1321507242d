// Rendering a payload's members as hex text against a plain loop that writes the same
// text with a digit table: the registry's rendering should add little to the formatting.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "structures/StructureProxy.h"
#include "structures/StructureRegistry.h"

namespace {

// 64 members of 4096 bytes make a 262,144-byte payload, and each member renders as 4096 × 5 − 1 =
// 20,479 characters.
const char* const STRUCTURE = "BENCH_HEX_PAYLOAD";
const unsigned MEMBERS = 64;
const unsigned MEMBER_SIZE = 4096;
const int RUNS = 20;

std::string memberName(unsigned index)
{
    return "member" + std::to_string(index);
}

// The members lie back to back at offsets i × 4096, and the declared size is their sum, so the
// payload has no gaps.
void registerPayload()
{
    registerStructure(STRUCTURE);
    for (unsigned i = 0; i < MEMBERS; ++i) {
        const std::uint32_t offset = i * MEMBER_SIZE;
        registerMember(STRUCTURE, memberName(i), offset, MEMBER_SIZE, "VT_BENCH_OPAQUE []");
    }
    setStructureSize(STRUCTURE, MEMBERS * MEMBER_SIZE);
}

// "0x" and two digits per byte, blank-separated: what the byte-wise formatter writes.
std::string plainHex(const unsigned char* bytes, unsigned length)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // Four characters per byte plus a separator: length × 5 is one more than the final length.
    text.reserve(length * 5);
    for (unsigned i = 0; i < length; ++i) {
        if (i > 0)
            text += ' ';
        // High nibble first: the byte 171 gives digits[10] and digits[11], so "0xAB".
        const char element[4] = {'0', 'x', digits[bytes[i] >> 4], digits[bytes[i] & 0x0F]};
        text.append(element, 4);
    }
    return text;
}

} // namespace

int main()
{
    registerPayload();
    std::vector<unsigned char> payload(MEMBERS * MEMBER_SIZE);
    // The bytes are truncated to 8 bits, so neighbouring bytes differ by about 37 and the
    // rendering is not a single repeated digit pair.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<unsigned char>(i * 37 + (i >> 8));
    const StructureProxy proxy(STRUCTURE, payload.data(), static_cast<std::uint32_t>(payload.size()));
    std::vector<std::string> names;
    for (unsigned i = 0; i < MEMBERS; ++i)
        names.push_back(memberName(i));

    size_t rendered = 0, plain = 0;
    // The character totals are kept so the rendering's work is used, and are compared after both
    // timings.
    const double viaRegistry = Bench::bestSeconds(RUNS, [&] {
        rendered = 0;
        for (const std::string& name : names)
            rendered += proxy.getMemberValue(name).size();
    });
    const double viaLoop = Bench::bestSeconds(RUNS, [&] {
        plain = 0;
        for (unsigned i = 0; i < MEMBERS; ++i)
            plain += plainHex(payload.data() + i * MEMBER_SIZE, MEMBER_SIZE).size();
    });
    // Both totals must match, and the text of member 1 (offset 4096) must equal the loop's text;
    // no other member's text is compared.
    if (rendered != plain || proxy.getMemberValue(names[1]) != plainHex(payload.data() + MEMBER_SIZE, MEMBER_SIZE)) {
        std::fprintf(stderr, "the rendering differs from the plain loop's text\n");
        return 1;
    }
    std::printf("%u members of %u bytes rendered: %zu characters\n", MEMBERS, MEMBER_SIZE, rendered);
    return Bench::report("member hex rendering vs plain loop", viaRegistry, viaLoop, 1.5) ? 0 : 1;
}
