// The school's drawing and the making of a school with its fish player: the GL side of the
// school, kept apart so that the simulation builds without models or GL.
#pragma once

#include "Boid.h"
#include "Model.h"
#include "SceneView.h"
#include "TextureName.h"
#include "Timer.h"

#include <memory>
#include <string>

namespace tavren {

struct GlCapabilities;

// A school: its model slots, its area of simulation units, and the model of slot 0.
struct SchoolSetup {
    int32_t ModelCount = 1;
    double AreaWidth = 0;
    double AreaHeight = 0;
    std::string ModelPath;
    ModelTexturing Texturing = ModelTexturing::SingleTexture;
};

// The school with its fish player in slot 0: the model at setup.ModelPath played at 24
// animation frames per second on clock and drawn with what gl offers (which must outlive the
// school). The model loader's errors pass to the caller, the school freed.
std::unique_ptr<TFlock> CreateFlock(const SchoolSetup& setup, const ModelTextureLoader& loadTexture,
                                    ClockSource& clock, std::unique_ptr<UniformRandom> random,
                                    const GlCapabilities& gl);

// Draws every fish into the current modelview matrix, 100 simulation units to one drawing
// unit, with its slot's player, where view can show it: in the area and in each copy of the
// wrapped area that view shows, in one pose. A fish whose slot is empty is not drawn. A player
// whose model fails while playing is taken out of its slot, and its error passes to the caller.
void DrawFlock(TFlock& school, const SchoolView& view = {});

// Draws the school once more, as another view sees it, after DrawFlock: every fish where it
// is, with its copies, each slot's model in the pose it has now (posed once, for the first fish
// of the slot), moving no animation on.
void DrawFlockAgain(TFlock& school, const SchoolView& view);

} // namespace tavren
