#include "ExtOpenGL.h"

#include <cstdio>
#include <string>

namespace tavren {

namespace {

GlProcLoader InstalledLoader = nullptr;

template <typename Function> Function Fetch(const char* name) {
    return InstalledLoader != nullptr ? reinterpret_cast<Function>(InstalledLoader(name)) : nullptr;
}

} // namespace

ActiveTextureFunction glActiveTextureARB = nullptr;
MultiTexCoord2fFunction glMultiTexCoord2fARB = nullptr;
ClientActiveTextureFunction glClientActiveTextureARB = nullptr;
DrawRangeElementsFunction glDrawRangeElementsEXT = nullptr;
GenBuffersFunction glGenBuffersARB = nullptr;
DeleteBuffersFunction glDeleteBuffersARB = nullptr;
BindBufferFunction glBindBufferARB = nullptr;
BufferDataFunction glBufferDataARB = nullptr;

void SetGlProcLoader(GlProcLoader loader) {
    InstalledLoader = loader;
}

void FetchMultitextureEntryPoints() {
    glMultiTexCoord2fARB = Fetch<MultiTexCoord2fFunction>("glMultiTexCoord2fARB");
    glActiveTextureARB = Fetch<ActiveTextureFunction>("glActiveTextureARB");
    glClientActiveTextureARB = Fetch<ClientActiveTextureFunction>("glClientActiveTextureARB");
}

bool ListsExtension(const char* extensions, std::string_view name) {
    if (extensions == nullptr || name.empty()) {
        return false;
    }
    std::string_view rest(extensions);
    while (!rest.empty()) {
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

namespace {

// The version string starts "major.minor" (OpenGL ES contexts never reach here).
bool VersionIsAtLeast(int major, int minor) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int haveMajor = 0;
    int haveMinor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2) {
        return false;
    }
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

void FetchBufferObjects() {
    // A GLX loader answers for any name, so what the context offers decides, not the loader.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool core = VersionIsAtLeast(1, 5);
    const bool extension = ListsExtension(extensions, "GL_ARB_vertex_buffer_object");
    const char* suffix = core ? "" : "ARB";
    auto name = [&](const char* stem) { return std::string(stem) + suffix; };
    if (core || extension) {
        glGenBuffersARB = Fetch<GenBuffersFunction>(name("glGenBuffers").c_str());
        glDeleteBuffersARB = Fetch<DeleteBuffersFunction>(name("glDeleteBuffers").c_str());
        glBindBufferARB = Fetch<BindBufferFunction>(name("glBindBuffer").c_str());
        glBufferDataARB = Fetch<BufferDataFunction>(name("glBufferData").c_str());
    }
    if (!(core || extension) || glGenBuffersARB == nullptr || glDeleteBuffersARB == nullptr ||
        glBindBufferARB == nullptr || glBufferDataARB == nullptr) {
        glGenBuffersARB = nullptr;
        glDeleteBuffersARB = nullptr;
        glBindBufferARB = nullptr;
        glBufferDataARB = nullptr;
    }
}

} // namespace

void FetchArrayDrawingEntryPoints() {
    glDrawRangeElementsEXT = Fetch<DrawRangeElementsFunction>("glDrawRangeElements");
    if (glDrawRangeElementsEXT == nullptr) {
        glDrawRangeElementsEXT = Fetch<DrawRangeElementsFunction>("glDrawRangeElementsEXT");
    }
    FetchBufferObjects();
}

} // namespace tavren
