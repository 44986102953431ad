// The school's step with its neighbour cells against the scan of the whole school: the same
// fish, to the last bit, step after step.
#include "Boids/Boid.h"
#include "Boids/SceneConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tavren {
namespace {

struct Spot {
    double X, Y;
};

// Fish random fish are placed within Width by Height. Each draws its view and collision radius
// uniformly between LeastRadius and MostRadius, and a kind below Kinds.
struct SchoolCase {
    const char* Name;
    int Fish;
    double Width, Height;
    int Kinds;
    double LeastRadius, MostRadius;
    // Fish put where the cells do not reach: on the edges, off the area, at no number.
    std::vector<Spot> Placed;
    int Steps;
};

void Fill(TFlock& school, const SchoolCase& test) {
    // The seed depends only on the case, so two separate calls on one case give identical fish,
    // with identical draws in identical order.
    std::mt19937_64 engine(static_cast<uint64_t>(test.Fish) * 7919 + test.Steps);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto add = [&](double x, double y) {
        // unit is below 1, so kind runs from 0 to Kinds - 1.
        const int kind = static_cast<int>(unit(engine) * test.Kinds);
        const auto radius = [&] {
            return test.LeastRadius + (test.MostRadius - test.LeastRadius) * unit(engine);
        };
        const double view = radius();
        const double collision = radius();
        FishTraits traits = SceneFish;
        traits.ViewRadius = view;
        traits.CollisionRadius = collision;
        // The colour is the only trait that differs between kinds: kind 1 has a full first
        // channel, kind 2 a full second, and all others 0.99 throughout.
        traits.Color = {kind == 1 ? 1.0f : 0.99f, kind == 2 ? 1.0f : 0.99f, 0.99f};
        school.AppendBoid(std::make_unique<TBoid>(TBoidGene{.Heading = 2 * M_PI * unit(engine),
                                                            .Speed = 0.5,
                                                            .X = x,
                                                            .Y = y,
                                                            .Traits = traits,
                                                            .School = &school}));
    };
    for (int fish = 0; fish < test.Fish; ++fish) {
        add(test.Width * unit(engine), test.Height * unit(engine));
    }
    for (const Spot& spot : test.Placed) {
        add(spot.X, spot.Y);
    }
}

// Comparing bits lets a NaN coordinate equal itself and tells 0.0 from -0.0, neither of which ==
// does.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(SchoolGrid, StepsEveryFishAsTheScanOfTheWholeSchoolDoes) {
    const double nan = std::nan("");
    const SchoolCase cases[] = {
        {"the scene's largest", 1001, 1000, 1000, 1, 60, 60, {}, 60},
        {"three kinds, radii of their own", 400, 1000, 1000, 3, 10, 90, {}, 80},
        {"a small area, fish on its edges and off it",
         120,
         200,
         200,
         2,
         20,
         60,
         {{0, 200}, {200, 0}, {200, 200}, {1100, 50}, {-350, -10}, {nan, 5}, {50, nan}},
         120},
        {"the fewest fish that use the cells", 32, 1000, 1000, 2, 40, 80, {}, 200},
        {"radii too wide for cells", 60, 1000, 1000, 2, 60, 400, {}, 40},
    };
    for (const SchoolCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // Both flocks get the same arguments and an identically seeded random source, so any
        // difference can only come from how Update steps the fish.
        TFlock stepped(1, test.Height, test.Width, std::make_unique<MersenneRandom>(5));
        TFlock scanned(1, test.Height, test.Width, std::make_unique<MersenneRandom>(5));
        Fill(stepped, test);
        Fill(scanned, test);
        for (int step = 1; step <= test.Steps; ++step) {
            stepped.Update();
            // Each fish scans, steers with the flock's random source, moves and wraps before the
            // next fish scans. Update must keep this order and these random draws to match bit for
            // bit.
            for (const std::unique_ptr<TBoid>& fish : scanned.Fish()) {
                fish->Scan(scanned);
                fish->Steer(scanned.Random());
                fish->Move();
                scanned.Wrap(*fish);
            }
            for (size_t index = 0; index < stepped.Fish().size(); ++index) {
                const TBoid& mine = *stepped.Fish()[index];
                const TBoid& whole = *scanned.Fish()[index];
                // ASSERT ends the test at the first fish that differs, instead of repeating the
                // report for every later step.
                ASSERT_TRUE(SameBits(mine.GetX(), whole.GetX()) &&
                            SameBits(mine.GetY(), whole.GetY()) &&
                            SameBits(mine.GetHeading(), whole.GetHeading()) &&
                            SameBits(mine.GetSpeed(), whole.GetSpeed()))
                    << "fish " << index << " after step " << step;
            }
        }
    }
}

} // namespace
} // namespace tavren
