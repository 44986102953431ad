#include "Boids/Backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavren {
namespace {

// Half the width of the view, in the strip's units, at the strip's depth of 13 under the
// 45 degree field of view.
double HalfViewWidth(double aspect) {
    return 13 * std::tan(22.5 * std::numbers::pi / 180) * aspect;
}

TEST(BackdropTest, AtFourToThreeAndNarrowerOnlyThePictureIsInView) {
    for (const double aspect : {4.0 / 3, 5.0 / 4, 1.0, 3.0 / 4}) {
        const double half = HalfViewWidth(aspect);
        EXPECT_GT(8, half) << aspect;
        for (size_t quad = 1; quad < BackdropQuads.size(); ++quad) {
            for (const BackdropCorner& corner : BackdropQuads[quad]) {
                EXPECT_GE(std::abs(corner.X), half) << aspect << " quad " << quad;
            }
        }
    }
}

TEST(BackdropTest, TheContinuationsMeetThePictureAndReachPast32To9) {
    float left = 0;
    float right = 0;
    float bottom = 0;
    for (const BackdropQuad& quad : BackdropQuads) {
        for (const BackdropCorner& corner : quad) {
            left = std::min(left, corner.X);
            right = std::max(right, corner.X);
            bottom = std::min(bottom, corner.Y);
        }
    }
    EXPECT_GT(right, HalfViewWidth(32.0 / 9));
    EXPECT_LT(left, -HalfViewWidth(32.0 / 9));
    // The bottom of the view at that depth, in the strip's frame (its middle is 2 above the eye).
    EXPECT_LT(bottom, -HalfViewWidth(1) - 2);
    // The continuations take one column of the picture's calm edge, on the side they continue.
    for (size_t quad = 1; quad < BackdropQuads.size(); ++quad) {
        for (const BackdropCorner& corner : BackdropQuads[quad]) {
            EXPECT_FLOAT_EQ(corner.S, corner.X > 0 ? BackdropEdgeS : 1 - BackdropEdgeS);
        }
    }
}

} // namespace
} // namespace tavren
