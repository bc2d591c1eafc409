#include "platform/Adler32.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <vector>

namespace nilt {
namespace {

// Every loop gives zlib's sum: over lengths about the vector steps and the
// blocks between reductions, of bytes all 255 (the largest sums the lanes
// hold) and of random bytes, begun from 1 and carried on from a sum that
// is not (the largest each half holds).
TEST(Adler32, EveryLoopGivesZlibsSum)
{
    std::mt19937 random(3);
    std::vector<unsigned char> noise(200'000);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    const std::vector<unsigned char> full(noise.size(), 255);
    const std::size_t lengths[] = {0,    1,    15,   16,   17,   31,   32,         33,
                                   5535, 5536, 5537, 5551, 5552, 5553, 11'104 + 7, 200'000};
    const std::vector<unsigned char>* const sources[] = {&full, &noise};
    for (const Adler32Loops loops : {Adler32Loops::widest, Adler32Loops::sse41, Adler32Loops::portable}) {
        for (const std::vector<unsigned char>* bytes : sources) {
            for (const std::size_t length : lengths) {
                for (const std::uint32_t start : {1u, (65520u << 16) | 65520u}) {
                    SCOPED_TRACE(testing::Message() << "loops " << int(loops) << ", " << length << " bytes of "
                                                    << (bytes == &full ? "255" : "noise") << " from " << start);
                    EXPECT_EQ(adler32(start, bytes->data(), length, loops),
                              std::uint32_t(::adler32(start, bytes->data(), uInt(length))));
                }
            }
        }
    }
}

} // namespace
} // namespace nilt
