#include "tests/e2e/DummyMonitors.h"

#include <stdexcept>

namespace tavren::e2e {

TwoMonitorServer::TwoMonitorServer(const std::filesystem::path& sources, bool rightIsPrimary)
    : Server(sources / "dummy-randr.conf") {
    std::vector<std::string> layout = {"--fb",      "3200x1080", "--output", "DUMMY0",   "--mode",
                                       "1280x1024", "--pos",     "0x0",      "--output", "DUMMY1",
                                       "--mode",    "1920x1080", "--pos",    "1280x0"};
    layout.insert(rightIsPrimary ? layout.end() : layout.begin() + 8, "--primary");
    // The last query polls the driver: until a client does, the server answers those that ask
    // for its current resources without polling (Wine) with the outputs as they were before.
    if (Xrandr({"--addmode", "DUMMY1", "1920x1080"}) != 0 || Xrandr(layout) != 0 ||
        Xrandr({"--query"}) != 0) {
        throw std::runtime_error("xrandr could not lay out the dummy monitors on " + DisplayName());
    }
}

ProcessEnvironment TwoMonitorServer::Environment() const {
    return ProcessEnvironment::Inherited().Set("DISPLAY", DisplayName()).Unset("WAYLAND_DISPLAY");
}

int TwoMonitorServer::Xrandr(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xrandr");
    return RunCommand(arguments, Environment()).ExitCode;
}

RgbaPicture Crop(const RgbaPicture& picture, const Rectangle& area) {
    RgbaPicture crop{area.Width, area.Height, {}};
    for (int row = area.Y; row < area.Y + area.Height; ++row) {
        const auto start =
            picture.Pixels.begin() + (static_cast<ptrdiff_t>(row) * picture.Width + area.X) * 4;
        crop.Pixels.insert(crop.Pixels.end(), start, start + area.Width * 4);
    }
    return crop;
}

} // namespace tavren::e2e
