// Makes the Wine prefix of a test run and keeps it in the folder named on the command line
// (the CTest fixture e2e_wine_prefix): every Wine test program of the run starts from a copy of
// it instead of making one of its own.
#include "tests/e2e/E2eSupport.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    using namespace tavren::e2e;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::remove_all(folder);
        const XvfbServer bootDisplay(1024, 768);
        const WinePrefix prefix(bootDisplay.DisplayName());
        prefix.Keep(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "no Wine prefix kept in %s: %s\n", folder.c_str(), error.what());
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::printf("Wine prefix kept in %s\n", folder.c_str());
    return 0;
}
