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
    void Render() override { Player->Render(Gl); }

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

void DrawFlock(TFlock& school) {
    std::vector<std::unique_ptr<SchoolModelPlayer>>& players = school.Players();
    for (const std::unique_ptr<TBoid>& fish : school.Fish()) {
        const double x = fish->GetX();
        const double y = fish->GetY();
        const double heading = fish->GetHeading();
        const T2DCoord position(static_cast<float>(x / SimulationUnitsPerDrawingUnit),
                                static_cast<float>(y / SimulationUnitsPerDrawingUnit));
        const T2DCoord head(static_cast<float>((x + FishHeadAhead * std::cos(heading)) /
                                               SimulationUnitsPerDrawingUnit),
                            static_cast<float>((y + FishHeadAhead * std::sin(heading)) /
                                               SimulationUnitsPerDrawingUnit));
        const float bearing = TFlock::CompassBearing(position, head);

        const int32_t slot = fish->GetModelIndex();
        if (slot < 0 || static_cast<size_t>(slot) >= players.size() || !players[slot]) {
            continue;
        }
        const PushedMatrix fishPlace;
        glTranslatef(position.X, position.Y, 0);
        glScalef(FishScale, FishScale, FishScale);
        glRotatef(-bearing, 0, 0, 1);
        // Fish farther back in the tilted plane are darker.
        const float grey = 1 - position.Y / FishShadingDepth;
        glColor3f(grey, grey, grey);
        try {
            players[slot]->Render();
        } catch (const ModelError&) {
            players[slot].reset();
            throw;
        }
    }
}

} // namespace tavren
