// The GL side of models: the making of a player whose model is drawn with the multitexture
// entry points, which it fetches first. TModel::Draw, TMaterial::Apply and TAnimate::Render
// are defined with the drawing (ModelDrawing.cpp).
#pragma once

#include "Animate.h"
#include "TextureName.h"
#include "Timer.h"

#include <memory>
#include <string>

namespace tavren {

// How TModel::Draw sends a model: from vertex arrays (what the programs use), their corners in
// buffer objects where the GL offers them; from vertex arrays all in our memory (what a GL
// without buffer objects gets); or corner by corner in immediate mode, the drawing the arrays
// must match pixel for pixel.
enum class ModelDrawingPath { Arrays, ClientArrays, Corners };

// Process-wide, like the entry points; Arrays until changed.
void SetModelDrawingPath(ModelDrawingPath path);
ModelDrawingPath CurrentModelDrawingPath();

// A player of the model at fileName. With both switches on it fetches the multitexture entry
// points first, so a rendering context must be current. Errors of the loader go to the caller.
std::unique_ptr<TAnimate> CreateModelPlayer(const std::string& fileName, double frameRate,
                                            bool multitexture, bool caustics,
                                            const ModelTextureLoader& loadTexture,
                                            ClockSource& clock);

} // namespace tavren
