/*
 * Gives the real data folder fixed at build time. HaveRealData returns false rather than throwing
 * when it is absent.
 */
#include "RealData.h"

#include <system_error>

namespace tavren::test {

std::filesystem::path RealDataFolder() {
    return TAVREN_REALDATA;
}

bool HaveRealData() {
    std::error_code error;
    return std::filesystem::is_directory(RealDataFolder(), error);
}

} // namespace tavren::test
