#include "FlockDrawing.h"

#include "Animate.h"
#include "ExtOpenGL.h"
#include "OpenGL.h"
#include "SceneConstants.h"

#include <cmath>

namespace tavren {

namespace {

// The animated model player in a school's slot.
class AnimatedFishPlayer final : public SchoolModelPlayer {
public:
    AnimatedFishPlayer(std::unique_ptr<TAnimate> player, const GlCapabilities& gl)
        : Player(std::move(player)), Gl(gl) {}
    void Draw() override { Player->Draw(Gl); }
    void DrawAgain() override { Player->DrawAgain(Gl); }
    void MoveOn() override { Player->AdvanceByTimer(); }

private:
    std::unique_ptr<TAnimate> Player;
    const GlCapabilities& Gl;
};

} // namespace

std::unique_ptr<TFlock> CreateFlock(const SchoolSetup& setup, const ModelTextureLoader& loadTexture,
                                    ClockSource& clock, std::unique_ptr<UniformRandom> random,
                                    const GlCapabilities& gl) {
    auto school = std::make_unique<TFlock>(setup.ModelCount, setup.AreaHeight, setup.AreaWidth,
                                           std::move(random));
    school->Players().at(0) = std::make_unique<AnimatedFishPlayer>(
        std::make_unique<TAnimate>(setup.ModelPath, ModelFramesPerSecond, setup.Texturing,
                                   loadTexture, clock),
        gl);
    return school;
}

namespace {

// Where a fish is drawn in the plane, in drawing units, and which way it faces.
struct FishPlace {
    T2DCoord Position;
    float Bearing = 0;
};

FishPlace PlaceOf(const TBoid& fish) {
    const double x = fish.GetX();
    const double y = fish.GetY();
    const double heading = fish.GetHeading();
    const T2DCoord position(static_cast<float>(x / SimulationUnitsPerDrawingUnit),
                            static_cast<float>(y / SimulationUnitsPerDrawingUnit));
    const T2DCoord head(
        static_cast<float>((x + FishHeadAhead * std::cos(heading)) / SimulationUnitsPerDrawingUnit),
        static_cast<float>((y + FishHeadAhead * std::sin(heading)) /
                           SimulationUnitsPerDrawingUnit));
    return {position, TFlock::CompassBearing(position, head)};
}

// Draws a fish at (x, y), through draw.
template <typename Draw> void DrawFish(float x, float y, float bearing, Draw&& draw) {
    const PushedMatrix fishPlace;
    glTranslatef(x, y, 0);
    glScalef(FishScale, FishScale, FishScale);
    glRotatef(-bearing, 0, 0, 1);
    // Fish farther back in the tilted plane are darker.
    const float grey = 1 - y / FishShadingDepth;
    glColor3f(grey, grey, grey);
    draw();
}

// Draws every fish that shows in the view with its slot's player through `first`, then again,
// in the same pose, in each copy of the area where it shows there; then hands the player to
// `after`.
// The fish are closed shells, their fins too: a face turned away from the eye is always behind
// one turned toward it. Those are left out while the school is drawn (a GL that draws with the
// processor is spared a third of a frame), and the culling is switched off again after it, also
// when an error passes through.
class BackFacesCulled {
public:
    BackFacesCulled() { glEnable(GL_CULL_FACE); }
    ~BackFacesCulled() { glDisable(GL_CULL_FACE); }
    BackFacesCulled(const BackFacesCulled&) = delete;
    BackFacesCulled& operator=(const BackFacesCulled&) = delete;
};

template <typename First, typename After>
void DrawEachFish(TFlock& school, const SchoolView& view, First&& first, After&& after) {
    const BackFacesCulled culled;
    std::vector<std::unique_ptr<SchoolModelPlayer>>& players = school.Players();
    for (const std::unique_ptr<TBoid>& fish : school.Fish()) {
        const int32_t slot = fish->GetModelIndex();
        if (slot < 0 || static_cast<size_t>(slot) >= players.size() || !players[slot]) {
            continue;
        }
        std::unique_ptr<SchoolModelPlayer>& player = players[slot];
        const FishPlace place = PlaceOf(*fish);
        // The fish where it is, then where the wrapped area continues into the view, wherever
        // it can show: through `first` for the first, the same pose again for the others. A
        // fish that shows nowhere is left out, and not handed to `after`.
        bool drawn = false;
        const auto drawAt = [&](float x, float y) {
            if (view.Shows(x, y)) {
                DrawFish(x, y, place.Bearing, [&] {
                    drawn ? player->DrawAgain() : first(static_cast<size_t>(slot), *player);
                });
                drawn = true;
            }
        };
        try {
            drawAt(place.Position.X, place.Position.Y);
            for (const SchoolCopy& copy : view.VisibleCopies()) {
                drawAt(SchoolView::CopyX(copy, place.Position.X),
                       SchoolView::CopyY(copy, place.Position.Y));
            }
            if (drawn) {
                after(*player);
            }
        } catch (const ModelError&) {
            player.reset();
            throw;
        }
    }
}

} // namespace

void DrawFlock(TFlock& school, const SchoolView& view) {
    DrawEachFish(
        school, view, [](size_t, SchoolModelPlayer& player) { player.Draw(); },
        [](SchoolModelPlayer& player) { player.MoveOn(); });
}

void DrawFlockAgain(TFlock& school, const SchoolView& view) {
    // Nothing moves on in this view: a slot's model is posed where it is first drawn here, and
    // drawn again in that pose while no other model has been drawn since.
    size_t last = school.Players().size();
    DrawEachFish(
        school, view,
        [&](size_t slot, SchoolModelPlayer& player) {
            if (slot == last) {
                player.DrawAgain();
            } else {
                player.Draw();
                last = slot;
            }
        },
        [](SchoolModelPlayer&) {});
}

} // namespace tavren
