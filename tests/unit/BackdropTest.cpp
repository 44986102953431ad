// The view for every shape of screen, the background strip around it, and which copies of the
// school's wrapped area a view can show.
#include "Boids/Backdrop.h"
#include "Boids/SceneView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tavren {
namespace {

struct Shape {
    int32_t Width;
    int32_t Height;
};

constexpr Shape Screens[] = {{1080, 1920}, {768, 1024},  {1280, 1024}, {1024, 768},
                             {1920, 1080}, {2560, 1080}, {3840, 1080}, {7680, 1080}};

TEST(SceneViewTest, ViewsFrom4To3UpKeepTheVerticalAngleAndNarrowerOnesTheWidth) {
    const ViewAngles fourToThree = ViewAnglesFor(1024, 768);
    EXPECT_DOUBLE_EQ(fourToThree.FovY, 45.0);
    for (const Shape& screen : Screens) {
        const ViewAngles view = ViewAnglesFor(screen.Width, screen.Height);
        EXPECT_NEAR(view.HalfWidth / view.HalfHeight, view.Aspect, 1e-12);
        EXPECT_NEAR(std::tan(view.FovY / 2 * std::numbers::pi / 180), view.HalfHeight, 1e-12);
        if (view.Aspect >= 4.0 / 3) {
            EXPECT_DOUBLE_EQ(view.FovY, 45.0) << screen.Width << "x" << screen.Height;
        } else {
            EXPECT_NEAR(view.HalfWidth, fourToThree.HalfWidth, 1e-12)
                << screen.Width << "x" << screen.Height;
        }
    }
    // A height of 0 counts as 1.
    EXPECT_DOUBLE_EQ(ViewAnglesFor(800, 0).Aspect, 800.0);
}

// The strip's frame in eye space: its middle 2 above the eye at depth 13.
float EyeX(const BackdropCorner& corner) {
    return corner.X;
}
float EyeY(const BackdropCorner& corner) {
    return corner.Y + 2;
}

TEST(BackdropTest, AtFourToThreeOnlyThePictureIsInView) {
    const ViewAngles view = ViewAnglesFor(1024, 768);
    const double halfWidth = BackdropDepth * view.HalfWidth;
    const double halfHeight = BackdropDepth * view.HalfHeight;
    EXPECT_GT(8, halfWidth);
    for (size_t quad = 1; quad < BackdropQuads.size(); ++quad) {
        for (const BackdropCorner& corner : BackdropQuads[quad]) {
            EXPECT_TRUE(std::abs(EyeX(corner)) >= halfWidth || EyeY(corner) >= halfHeight)
                << "quad " << quad;
        }
    }
}

TEST(BackdropTest, TheContinuationsReachPastEveryScreenAndCarryTheCalmEdges) {
    float left = 0;
    float right = 0;
    float top = 0;
    for (const BackdropQuad& quad : BackdropQuads) {
        for (const BackdropCorner& corner : quad) {
            left = std::min(left, EyeX(corner));
            right = std::max(right, EyeX(corner));
            top = std::max(top, EyeY(corner));
        }
    }
    for (const Shape& screen : Screens) {
        const ViewAngles view = ViewAnglesFor(screen.Width, screen.Height);
        EXPECT_GT(right, BackdropDepth * view.HalfWidth) << screen.Width << "x" << screen.Height;
        EXPECT_LT(left, -BackdropDepth * view.HalfWidth) << screen.Width << "x" << screen.Height;
        EXPECT_GT(top, BackdropDepth * view.HalfHeight) << screen.Width << "x" << screen.Height;
    }
    // To the sides the calm column of that side; above, the top row.
    for (size_t quad = 1; quad < BackdropQuads.size(); ++quad) {
        for (const BackdropCorner& corner : BackdropQuads[quad]) {
            if (std::abs(corner.X) > 8) {
                EXPECT_FLOAT_EQ(corner.S, corner.X > 0 ? BackdropEdgeS : 1 - BackdropEdgeS);
            }
            if (corner.Y > 4) {
                EXPECT_FLOAT_EQ(corner.T, BackdropTopT);
            }
        }
    }
}

TEST(SceneViewTest, ACopyIsDrawnWhereTheWrappedAreaContinuesIntoTheView) {
    // At 4 : 3 the back of the area is narrower than the view, so both sides' copies show;
    // nothing of a copy three areas to the side does.
    const SchoolView fourToThree(ViewAnglesFor(1024, 768));
    const auto has = [](const SchoolView& view, int32_t across, int32_t back) {
        return std::any_of(
            view.VisibleCopies().begin(), view.VisibleCopies().end(),
            [&](const SchoolCopy& copy) { return copy.Across == across && copy.Back == back; });
    };
    EXPECT_TRUE(has(fourToThree, -1, 0));
    EXPECT_TRUE(has(fourToThree, 1, 0));
    EXPECT_FALSE(has(fourToThree, 3, 0));
    // 32 : 9 sees two copies to each side; a tall view sees the copy in front of the area.
    const SchoolView wide(ViewAnglesFor(3840, 1080));
    EXPECT_TRUE(has(wide, -2, 0));
    EXPECT_TRUE(has(wide, 2, 0));
    EXPECT_TRUE(has(SchoolView(ViewAnglesFor(1080, 1920)), 0, -1));
    EXPECT_TRUE(SchoolView().VisibleCopies().empty());

    // A fish at the back left corner shows at 4 : 3; one just beyond the view's left edge at
    // the front does not, nor one behind the strip.
    EXPECT_TRUE(fourToThree.Shows(0.5f, 9.5f));
    EXPECT_FALSE(fourToThree.Shows(0.5f, 0.5f));
    EXPECT_FALSE(fourToThree.Shows(5.0f, 13.0f));
}

} // namespace
} // namespace tavren
