/*
 * Constructs the animated model player and steps its animation: the model is loaded first, a
 * failed load only shows a message, and then the timer starts, which AdvanceByTimer reads for the
 * real time between advances.
 */
#include "Animate.h"

#include "MessageSink.h"

#include <utility>

namespace tavren {

TAnimate::TAnimate(std::string fileName, double frameRate, ModelTexturing texturing,
                   ModelTextureLoader loadTexture, ClockSource& clock)
    : FileName(std::move(fileName)), FrameRate(frameRate),
      Multitexture(texturing != ModelTexturing::SingleTexture),
      Caustics(texturing == ModelTexturing::MultitextureWithCaustics), Clock(clock) {
    AnimModel = std::make_unique<TModel>(texturing, std::move(loadTexture));
    if (!AnimModel->LoadFromFile(FileName)) {
        RendererMessages().ShowMessage(ModelLoadFailedText, ModelLoadFailedCaption);
    }
    AnimTimer = std::make_unique<TPerfTimer>(Clock);
}

void TAnimate::AdvanceByTimer() {
    const double now = AnimTimer->Elapsed();
    Delta = static_cast<float>(now - LastTime);
    LastTime = now;
    // For example, 0.05 s between calls at a FrameRate of 20 moves the model on one frame.
    AnimModel->Advance(static_cast<float>(Delta * FrameRate));
}

} // namespace tavren
