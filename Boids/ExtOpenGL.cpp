/*
 * Finds, once for the current context, the entry points the drawing uses beyond OpenGL 1.1 and
 * gathers them into one GlCapabilities value. FindGlCapabilities fetches the multitexture and
 * range-drawing functions by name through the loader. It then lets FindBufferObjects add the four
 * buffer-object functions, but only when the context's version or extension list offers them and
 * all four are found. ListsExtension matches whole words of the space-separated extension string.
 * A context must be current, because the version and the extensions come from glGetString.
 */
#include "ExtOpenGL.h"

#include <cstdio>
#include <string>

namespace tavren {

namespace {

// The loader's answer is cast to the entry point's own type; with no loader, every entry point
// stays empty.
template <typename Function> Function Fetch(GlProcLoader load, const char* name) {
    return load != nullptr ? reinterpret_cast<Function>(load(name)) : nullptr;
}

// The version string starts "major.minor" (OpenGL ES contexts never reach here).
bool VersionIsAtLeast(int major, int minor) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int haveMajor = 0;
    int haveMinor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2) {
        return false;
    }
    // Example: "2.1 Mesa" reads as 2 and 1, which is at least 1.5. A string from which sscanf
    // cannot read two numbers counts as too old.
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

void FindBufferObjects(GlProcLoader load, GlCapabilities& gl) {
    // A GLX loader answers for any name, so what the context offers decides, not the loader.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool core = VersionIsAtLeast(1, 5);
    if (!core && !ListsExtension(extensions, "GL_ARB_vertex_buffer_object")) {
        return;
    }
    // OpenGL 1.5 names the functions without a suffix, and the extension names them with ARB, for
    // example glGenBuffersARB.
    const char* suffix = core ? "" : "ARB";
    auto name = [&](const char* stem) { return std::string(stem) + suffix; };
    // The functions are filled into a copy that is kept only when all four are found, so
    // HasBufferObjects, which tests GenBuffers alone, answers for all four.
    GlCapabilities found = gl;
    found.GenBuffers = Fetch<GenBuffersFunction>(load, name("glGenBuffers").c_str());
    found.DeleteBuffers = Fetch<DeleteBuffersFunction>(load, name("glDeleteBuffers").c_str());
    found.BindBuffer = Fetch<BindBufferFunction>(load, name("glBindBuffer").c_str());
    found.BufferData = Fetch<BufferDataFunction>(load, name("glBufferData").c_str());
    if (found.GenBuffers != nullptr && found.DeleteBuffers != nullptr &&
        found.BindBuffer != nullptr && found.BufferData != nullptr) {
        gl = found;
    }
}

} // namespace

bool ListsExtension(const char* extensions, std::string_view name) {
    if (extensions == nullptr || name.empty()) {
        return false;
    }
    std::string_view rest(extensions);
    while (!rest.empty()) {
        // Compares one word at a time, so "GL_A" does not match inside "GL_AB". On the last word,
        // find gives npos and substr takes the rest.
        const size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return false;
}

GlCapabilities FindGlCapabilities(GlProcLoader load, ModelDrawingPath path) {
    GlCapabilities gl;
    gl.DrawingPath = path;
    gl.MultiTexCoord2f = Fetch<MultiTexCoord2fFunction>(load, "glMultiTexCoord2fARB");
    gl.ActiveTexture = Fetch<ActiveTextureFunction>(load, "glActiveTextureARB");
    gl.ClientActiveTexture = Fetch<ClientActiveTextureFunction>(load, "glClientActiveTextureARB");
    // The core name is tried first, and the EXT name only when the core one is not found.
    gl.DrawRangeElements = Fetch<DrawRangeElementsFunction>(load, "glDrawRangeElements");
    if (gl.DrawRangeElements == nullptr) {
        gl.DrawRangeElements = Fetch<DrawRangeElementsFunction>(load, "glDrawRangeElementsEXT");
    }
    FindBufferObjects(load, gl);
    return gl;
}

} // namespace tavren
