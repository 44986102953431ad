// Two monitors without hardware: Xorg's dummy video driver (the configuration beside this file)
// with its outputs DUMMY0, 1280 x 1024, left of DUMMY1, 1920 x 1080, set up with xrandr.
#pragma once

#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/XClient.h"
#include "tools/PngFile.h"

#include <filesystem>
#include <string>

namespace tavren::e2e {

class TwoMonitorServer {
public:
    // Where the monitors are on the X screen.
    static constexpr Rectangle Left{0, 0, 1280, 1024};
    static constexpr Rectangle Right{1280, 0, 1920, 1080};

    // The configurations lie in `sources`; `rightIsPrimary` makes DUMMY1 the RandR primary
    // (Windows programs then see the left monitor at negative x). Throws std::runtime_error
    // when the server or xrandr fails.
    TwoMonitorServer(const std::filesystem::path& sources, bool rightIsPrimary);

    const std::string& DisplayName() const { return Server.DisplayName(); }
    // The environment of a program on this server.
    ProcessEnvironment Environment() const;
    // Runs xrandr with the arguments on this server; its exit code.
    int Xrandr(std::vector<std::string> arguments) const;

private:
    XorgServer Server;
};

// The part of a picture that `area` covers.
RgbaPicture Crop(const RgbaPicture& picture, const Rectangle& area);

} // namespace tavren::e2e
