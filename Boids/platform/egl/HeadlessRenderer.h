// An offscreen renderer: an EGL surfaceless context (compatibility profile) drawing into
// framebuffer objects of given sizes, one per view, as the windows of several monitors share
// one context. Tests and tavren-tool run the scene hooks in it.
#pragma once

#include "../../RendererShell.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavren {

class HeadlessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessRenderer {
public:
    // Makes the context current on the calling thread with one target, the first view's, bound.
    // Throws HeadlessError on failure.
    HeadlessRenderer(int32_t width, int32_t height);
    ~HeadlessRenderer();
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    // Another view's target; the first stays bound. Its index, counted from 0 for the first.
    size_t AddTarget(int32_t width, int32_t height);
    // The target the context draws into and reads from.
    void BindTarget(size_t target);
    size_t Targets() const { return Sizes.size(); }

    // The first call sizes every view and sets up the scene; every call then draws the given
    // frames in every view, as the renderer's loop does, and leaves the first target bound.
    void RenderFrames(SceneHooks& scene, int frames);

    // Finds the entry points of the offscreen context.
    static GlProcLoader GlProcedures();

    // A target's pixels as RGBA bytes, top row first; the target bound stays bound.
    std::vector<uint8_t> ReadPixels(size_t target = 0) const;

    int32_t Width(size_t target = 0) const { return Sizes.at(target).Width; }
    int32_t Height(size_t target = 0) const { return Sizes.at(target).Height; }

private:
    struct Context;
    struct TargetSize {
        int32_t Width = 0;
        int32_t Height = 0;
    };
    std::unique_ptr<Context> Egl;
    std::vector<TargetSize> Sizes;
    bool SceneIsSetUp = false;
};

} // namespace tavren
