/*
 * Stateless helpers. roundUp adds through addBlocks, so rounding near the top of the range also
 * saturates.
 */
#include "operations/info/ArrayGeometry.h"

#include <limits>

namespace Operations {

namespace {

const std::uint64_t MOST = std::numeric_limits<std::uint64_t>::max();
const unsigned BLOCK_EXPONENT = 9;

} // namespace

std::uint64_t alignmentBytes(unsigned exponent)
{
    // For example, exponent 3 gives 1 << 12 = 4096 bytes. Exponent 55 would shift by 64, so the
    // result is 0.
    return exponent + BLOCK_EXPONENT < 64 ? std::uint64_t(1) << (exponent + BLOCK_EXPONENT) : 0;
}

std::uint64_t alignmentInBlocks(std::uint64_t bytes, std::uint64_t blockSize)
{
    const std::uint64_t blocks = blockSize != 0 ? bytes / blockSize : 0;
    // 4096 bytes in 512-byte blocks is 8. 256 bytes gives 0, which becomes 1.
    return blocks != 0 ? blocks : 1;
}

std::uint64_t roundUp(std::uint64_t value, std::uint64_t step)
{
    if (step == 0)
        return value;
    const std::uint64_t rest = value % step;
    // For example, value 10 with step 8 leaves a rest of 2, so 6 is added to give 16.
    return rest == 0 ? value : addBlocks(value, step - rest);
}

std::uint64_t addBlocks(std::uint64_t a, std::uint64_t b)
{
    return a > MOST - b ? MOST : a + b;
}

std::uint64_t multiplyBlocks(std::uint64_t a, std::uint64_t b)
{
    // The check runs before multiplying. When b is 0 the product is plainly 0.
    return b != 0 && a > MOST / b ? MOST : a * b;
}

} // namespace Operations
