// signedDegrees brings an angle to [-180, 180) with fmod, which is passed over for an angle
// already within a turn of it: the results must be fmod's to the last bit (the traffic's
// turns and the trace depend on them), at the edges of a turn too.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/math.h"

namespace hr::test {
namespace {

/// The angle worked out with fmod whatever it is.
float alwaysByFmod(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees - 180.0f;
}

struct AngleCase {
    float in;
    float out;
};

TEST(SignedDegreesTest, AnglesComeToWithinAHalfTurnAsFmodBringsThem) {
    const AngleCase cases[] = {
        {0.0f, 0.0f},        {-0.0f, 0.0f},      {90.0f, 90.0f},      {-90.0f, -90.0f},  {179.99f, 179.99f},
        {180.0f, -180.0f},   {-180.0f, -180.0f}, {-180.01f, 179.99f}, {181.0f, -179.0f}, {179.0f, 179.0f},
        {-539.0f, -179.0f},  {-540.0f, -180.0f}, {540.0f, -180.0f},   {539.0f, 179.0f},  {1000.25f, -79.75f},
        {-1000.25f, 79.75f}, {720.0f, 0.0f},     {-720.0f, 0.0f},     {359.5f, -0.5f},   {-359.5f, 0.5f},
    };
    for (const AngleCase& c : cases) {
        const float got = signedDegrees(c.in);
        EXPECT_NEAR(got, c.out, 1e-3f) << c.in;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(alwaysByFmod(c.in)))
            << c.in;
    }
    // Every angle a little either side of the edges of a turn, bit for bit.
    for (const float edge : {-540.0f, -360.0f, -180.0f, 0.0f, 180.0f, 360.0f, 540.0f}) {
        float below = edge, above = edge;
        for (int i = 0; i < 64; ++i) {
            below = std::nextafter(below, -1e9f);
            above = std::nextafter(above, 1e9f);
            for (const float a : {below, above, edge})
                EXPECT_EQ(std::bit_cast<std::uint32_t>(signedDegrees(a)),
                          std::bit_cast<std::uint32_t>(alwaysByFmod(a)))
                    << a;
        }
    }
    EXPECT_TRUE(std::isnan(signedDegrees(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(signedDegrees(std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace hr::test
