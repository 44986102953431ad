// The school's drawing and the making of a school with its fish player: the GL side of the
// school, kept apart so that the simulation builds without models or GL.
#pragma once

#include "Boid.h"
#include "SceneView.h"
#include "TextureName.h"
#include "Timer.h"

#include <memory>
#include <string>

namespace tavren {

// The school with its fish player in slot 0: the model at modelPath played at 24 animation
// frames per second on clock. The model loader's errors pass to the caller, the school freed.
// Needs a current GL context.
std::unique_ptr<TFlock> CreateFlock(int32_t modelCount, double areaHeight, double areaWidth,
                                    const std::string& modelPath, bool multitexture, bool caustics,
                                    const ModelTextureLoader& loadTexture, ClockSource& clock,
                                    std::unique_ptr<UniformRandom> random);

// Draws every fish into the current modelview matrix, 100 simulation units to one drawing
// unit, with its slot's player, and then again in each copy of the wrapped area that view shows,
// where it shows there. A fish whose slot is empty is not drawn. A player whose model fails
// while playing is taken out of its slot, and its error passes to the caller.
void DrawFlock(TFlock& school, const SchoolView& view = {});

} // namespace tavren
