// The weather field: where its particles are, how they move, and what a scene may ask.

#include "platform/engine/particles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hr::test {
namespace {

// Checks a particle layout as a pure function of time, ground shift and view size: each fixture
// test fills a field from one kind, slant and speed, then asks for positions and compares them by
// index. Index i must therefore mean the same particle in two layouts. Thresholds such as 350 of
// 400 leave room for particles that wrap round an edge. The last two tests use no fixture and
// cover validation and empty layouts.
constexpr float kW = 1280.0f, kH = 720.0f;

// The slant is in degrees from straight down, positive towards larger x.
struct FieldCase {
    const char* kind;
    float slant;
    float speed;
};

class ParticleFieldTest : public ::testing::TestWithParam<FieldCase> {
  protected:
    void SetUp() override {
        Particles& p = field_;
        p.kind = GetParam().kind;
        p.slant = GetParam().slant;
        p.speed = GetParam().speed;
        // isRain() goes by the kind, so the kind has to be set before the size is chosen.
        p.size = p.isRain() ? 28.0f : 4.0f;
        p.count = 400;
    }
    const Particles& field() const { return field_; }

  private:
    Particles field_;
};

TEST_P(ParticleFieldTest, StaysAroundTheViewAtAnyTimeAndGroundShift) {
    const Particles& p = field();
    std::vector<Particles::Particle> out;
    for (double t : {0.0, 0.5, 17.25, 3600.0}) {
        for (Vec2 ground : {Vec2{0, 0}, Vec2{-5000.0f, 12000.0f}, Vec2{731.0f, -42.0f}}) {
            // The same vector is passed for all twelve layouts, so the size of 400 also shows that
            // each call replaces the old particles instead of adding to them.
            p.layout(t, ground, kW, kH, out);
            ASSERT_EQ(out.size(), 400u);
            int inside = 0;
            for (const auto& q : out) {
                // Within the margin around the view, never far away.
                EXPECT_GT(q.at.x, -kW * 0.1f);
                EXPECT_LT(q.at.x, kW * 1.1f);
                EXPECT_GT(q.at.y, -kH * 0.1f);
                EXPECT_LT(q.at.y, kH * 1.1f);
                inside += q.at.x >= 0 && q.at.x < kW && q.at.y >= 0 && q.at.y < kH ? 1 : 0;
                EXPECT_GE(q.layer, 0);
                EXPECT_LT(q.layer, Particles::kLayers);
            }
            // Spread over the view, not bunched off screen.
            EXPECT_GT(inside, 300);
        }
    }
}

TEST_P(ParticleFieldTest, FallsDownAndAlongItsSlant) {
    const Particles& p = field();
    std::vector<Particles::Particle> before, after;
    const double dt = 1.0 / 60.0;
    p.layout(10.0, {}, kW, kH, before);
    p.layout(10.0 + dt, {}, kW, kH, after);
    ASSERT_EQ(before.size(), after.size());
    double down = 0.0, across = 0.0;
    int moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Vec2 d = after[i].at - before[i].at;
        // A particle that leaves one edge and reappears at the other jumps nearly a whole view.
        // Counting a jump of over 640 across or 360 down would swamp the small true steps in the
        // sums.
        if (std::abs(d.y) > kH * 0.5f || std::abs(d.x) > kW * 0.5f) continue;  // came round
        down += d.y;
        across += d.x;
        ++moved;
    }
    ASSERT_GT(moved, 350);
    EXPECT_GT(down / moved, 0.0) << "canvas y grows downwards";
    // With x given first, atan2 measures from the downward axis: a slant of 20 needs across to be
    // about 0.36 of down. The sums need no division by moved, since only their ratio counts.
    if (std::string(GetParam().kind) == "rain") {
        // Every drop keeps to the slant: its streak is drawn along the way it moves.
        EXPECT_NEAR(std::atan2(across, down) * 180.0 / 3.14159265, GetParam().slant, 1.0);
        for (const auto& q : before)
            EXPECT_NEAR(std::atan2(q.along.x, q.along.y) * 180.0 / 3.14159265, GetParam().slant, 1e-3);
    }
}

TEST_P(ParticleFieldTest, SameTimeSamePictureAndTheGroundCarriesIt) {
    const Particles& p = field();
    std::vector<Particles::Particle> a, b, shifted;
    p.layout(4.0, {}, kW, kH, a);
    p.layout(4.0, {}, kW, kH, b);
    p.layout(4.0, {-6.0f, 3.0f}, kW, kH, shifted);
    int same = 0, left = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        same += a[i].at == b[i].at ? 1 : 0;
        const Vec2 d = shifted[i].at - a[i].at;
        // The shift of -6 may carry a particle at most 7 to the left, and one that wrapped fails
        // these bounds, so not all 400 are required.
        left += d.x < 0.0f && d.y > 0.0f && std::abs(d.x) < 7.0f ? 1 : 0;
    }
    EXPECT_EQ(same, static_cast<int>(a.size()));
    EXPECT_GT(left, 350) << "a camera moving right and up carries the field left and down";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParticleFieldTest,
                         ::testing::Values(FieldCase{"snow", 0.0f, 60.0f}, FieldCase{"snow", 15.0f, 90.0f},
                                           FieldCase{"rain", 20.0f, 900.0f},
                                           FieldCase{"rain", -12.0f, 700.0f}),
                         [](const ::testing::TestParamInfo<FieldCase>& c) {
                             // The index keeps the names unique where a kind repeats: snow0,
                             // snow1, rain2, rain3.
                             return std::string(c.param.kind) + std::to_string(c.index);
                         });

TEST(ParticleFieldCheck, SceneValuesOutsideTheirRangeAreNamed) {
    struct Case {
        const char* kind;
        int count;
        float size;
        float slant;
        const char* mentions;
    };
    // Each faulty row has one value out of range, and the error must contain that field's name;
    // nullptr marks the row that must pass.
    const Case cases[] = {
        {"hail", 100, 4, 0, "kind"}, {"snow", -1, 4, 0, "count"},    {"rain", 100000, 4, 0, "count"},
        {"snow", 100, 0, 0, "size"}, {"rain", 100, 20, 85, "slant"}, {"snow", 100, 4, 0, nullptr},
    };
    for (const Case& c : cases) {
        Particles p;
        p.kind = c.kind;
        p.count = c.count;
        p.size = c.size;
        p.slant = c.slant;
        const std::string error = p.validate();
        if (c.mentions == nullptr)
            EXPECT_EQ(error, "") << c.kind;
        else
            EXPECT_NE(error.find(c.mentions), std::string::npos) << c.kind << " " << c.count << ": " << error;
    }
}

TEST(ParticleFieldCheck, AnEmptyFieldOrViewLaysOutNothing) {
    Particles p;
    // Starts with one particle in it, so an empty result proves that layout clears the vector even
    // when the count is zero.
    std::vector<Particles::Particle> out{Particles::Particle{}};
    p.count = 0;
    p.layout(1.0, {}, kW, kH, out);
    EXPECT_TRUE(out.empty());
    // A count above zero leaves the zero width as the only reason for an empty result.
    p.count = 10;
    p.layout(1.0, {}, 0.0f, kH, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace hr::test
