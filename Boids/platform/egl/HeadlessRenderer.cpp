/*
 * Gives the renderer an OpenGL context with no window. Mesa's surfaceless EGL platform supplies a
 * display, a compatibility-profile context is made current without any surface, and each target is
 * a framebuffer object with colour and depth renderbuffers. Context holds the EGL handles together
 * with the framebuffer entry points fetched through eglGetProcAddress, and its destructor frees
 * them. RenderFrames drives SceneHooks over all targets, target 0 for the main scene and each
 * other target for its view. ReadPixels copies a target back to memory, top row first.
 */
#include "HeadlessRenderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace tavren {

namespace {

// Formats the current EGL error in hexadecimal; it must run right after the failing call, since
// eglGetError reports the last EGL call on the thread.
std::string EglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string("EGL: ") + what + " failed (error " + code + ")";
}

// Every entry point must resolve: a null one throws here rather than being kept and called later.
template <typename Function> Function LoadGl(const char* name) {
    auto function = reinterpret_cast<Function>(eglGetProcAddress(name));
    if (function == nullptr) {
        throw HeadlessError(std::string("EGL: no entry point ") + name);
    }
    return function;
}

EGLDisplay OpenSurfacelessDisplay() {
    // With EGL_NO_DISPLAY the query returns the client extensions, which list the platforms before
    // any display exists.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions == nullptr ||
        std::strstr(extensions, "EGL_MESA_platform_surfaceless") == nullptr) {
        throw HeadlessError("EGL: the surfaceless platform is not available");
    }
    // The platform display function is an extension, so it is fetched by name.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        throw HeadlessError("EGL: no eglGetPlatformDisplayEXT");
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        throw HeadlessError(EglFailure("eglGetPlatformDisplayEXT"));
    }
    return display;
}

} // namespace

struct HeadlessRenderer::Context {
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLContext RenderContext = EGL_NO_CONTEXT;
    // Per target: its framebuffer, and its colour and depth renderbuffers.
    std::vector<GLuint> Framebuffers;
    // Two entries per target: colour at 2t, depth at 2t+1.
    std::vector<GLuint> Renderbuffers;
    // Framebuffer entry points, filled by the constructor before MakeTarget first runs.
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;

    // A framebuffer of 8-bit red, green and blue with no alpha (read back as opaque) and a
    // 16-bit depth buffer, like the window; left bound.
    void MakeTarget(int32_t width, int32_t height) {
        GLuint framebuffer = 0;
        GLuint renderbuffers[2] = {0, 0};
        // Each name is recorded as soon as it is generated, so the destructor frees it even if the
        // completeness check below throws.
        GenFramebuffers(1, &framebuffer);
        Framebuffers.push_back(framebuffer);
        GenRenderbuffers(2, renderbuffers);
        Renderbuffers.insert(Renderbuffers.end(), {renderbuffers[0], renderbuffers[1]});
        BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        BindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        RenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                renderbuffers[0]);
        BindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                renderbuffers[1]);
        // An incomplete framebuffer throws; the objects already made are freed along with the rest
        // when the renderer is destroyed.
        if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw HeadlessError("the offscreen framebuffer is incomplete");
        }
        // A framebuffer object has no back buffer, so drawing and reading are pointed at the
        // colour attachment.
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }

    ~Context() {
        if (RenderContext != EGL_NO_CONTEXT) {
            // The objects are deleted while the context is still current, since GL calls need one;
            // only then is the context released and destroyed.
            if (!Framebuffers.empty()) {
                DeleteFramebuffers(static_cast<GLsizei>(Framebuffers.size()), Framebuffers.data());
                DeleteRenderbuffers(static_cast<GLsizei>(Renderbuffers.size()),
                                    Renderbuffers.data());
            }
            eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(Display, RenderContext);
        }
        // The constructor resets Display when eglInitialize fails, so only an initialised display
        // is terminated here.
        if (Display != EGL_NO_DISPLAY) {
            eglTerminate(Display);
        }
    }
};

HeadlessRenderer::HeadlessRenderer(int32_t width, int32_t height)
    : Egl(std::make_unique<Context>()) {
    if (width <= 0 || height <= 0) {
        throw HeadlessError("the target size must be positive");
    }
    Egl->Display = OpenSurfacelessDisplay();
    if (!eglInitialize(Egl->Display, nullptr, nullptr)) {
        Egl->Display = EGL_NO_DISPLAY;
        throw HeadlessError(EglFailure("eglInitialize"));
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        // Selects desktop OpenGL rather than OpenGL ES for the context created next.
        throw HeadlessError(EglFailure("eglBindAPI"));
    }
    // A surface type of 0 asks for no window, pixmap or pbuffer support; all drawing goes to
    // framebuffer objects.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // Only the first matching config is taken.
    if (!eglChooseConfig(Egl->Display, configAttributes, &config, 1, &configCount) ||
        configCount == 0) {
        throw HeadlessError(EglFailure("eglChooseConfig"));
    }
    // The compatibility profile keeps fixed-function calls such as glTexEnvi available.
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    Egl->RenderContext = eglCreateContext(Egl->Display, config, EGL_NO_CONTEXT, contextAttributes);
    if (Egl->RenderContext == EGL_NO_CONTEXT) {
        throw HeadlessError(EglFailure("eglCreateContext"));
    }
    // Made current with no surfaces at all; the framebuffer objects made below are the only places
    // drawing can go.
    if (!eglMakeCurrent(Egl->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Egl->RenderContext)) {
        throw HeadlessError(EglFailure("eglMakeCurrent"));
    }

    Egl->GenFramebuffers = LoadGl<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    Egl->BindFramebuffer = LoadGl<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    Egl->GenRenderbuffers = LoadGl<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    Egl->BindRenderbuffer = LoadGl<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    Egl->RenderbufferStorage = LoadGl<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    Egl->FramebufferRenderbuffer =
        LoadGl<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    Egl->CheckFramebufferStatus =
        LoadGl<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    Egl->DeleteFramebuffers = LoadGl<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    Egl->DeleteRenderbuffers = LoadGl<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    Egl->MakeTarget(width, height);
    Sizes.push_back({width, height});
    // The viewport is set for the first target only; AddTarget leaves it as it is.
    glViewport(0, 0, width, height);
    // Cleared to opaque black, so a target read before any drawing reads back black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

size_t HeadlessRenderer::AddTarget(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        throw HeadlessError("the target size must be positive");
    }
    Egl->MakeTarget(width, height);
    Sizes.push_back({width, height});
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // MakeTarget leaves the new target bound; rebinding target 0 leaves the first target bound for
    // DrawScene. The second target made returns index 1.
    BindTarget(0);
    return Sizes.size() - 1;
}

void HeadlessRenderer::BindTarget(size_t target) {
    // at() throws std::out_of_range for an index past the targets made.
    Egl->BindFramebuffer(GL_FRAMEBUFFER, Egl->Framebuffers.at(target));
}

HeadlessRenderer::~HeadlessRenderer() = default;

void HeadlessRenderer::RenderFrames(SceneHooks& scene, int frames) {
    // Sizing and setup happen once, on the first call, so later calls continue the same scene.
    if (!SceneIsSetUp) {
        scene.ResizeScene(Sizes.front().Width, Sizes.front().Height);
        for (size_t view = 1; view < Sizes.size(); ++view) {
            scene.ResizeView(view, Sizes[view].Width, Sizes[view].Height);
        }
        scene.SetUpScene(GlProcedures());
        SceneIsSetUp = true;
    }
    for (int frame = 0; frame < frames; ++frame) {
        // Target 0 is bound on entry, so the main scene is drawn there.
        scene.DrawScene();
        glFlush();
        for (size_t view = 1; view < Sizes.size(); ++view) {
            BindTarget(view);
            scene.DrawView(view);
            glFlush();
        }
        // Target 0 needs rebinding only when other views were drawn, ready for the next frame's
        // DrawScene.
        if (Sizes.size() > 1) {
            BindTarget(0);
        }
    }
    // Waits until all drawing is done, so a ReadPixels afterwards sees finished pixels.
    glFinish();
}

GlProcLoader HeadlessRenderer::GlProcedures() {
    return [](const char* name) { return reinterpret_cast<GlProcedure>(eglGetProcAddress(name)); };
}

std::vector<uint8_t> HeadlessRenderer::ReadPixels(size_t target) const {
    const int32_t width = Width(target);
    const int32_t height = Height(target);
    // Four bytes per pixel, read as RGBA although the colour buffer is RGB8, so alpha reads back
    // as 255.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    GLint bound = 0;
    // The framebuffer bound now is saved and bound again after the read.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    Egl->BindFramebuffer(GL_FRAMEBUFFER, Egl->Framebuffers.at(target));
    // An alignment of 1 packs the rows tightly, matching rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    Egl->BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    std::vector<uint8_t> topDown(bottomUp.size());
    // GL returns the bottom row first; with a height of 3, output row 0 takes GL's row 2.
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(topDown.data() + static_cast<size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    return topDown;
}

} // namespace tavren
