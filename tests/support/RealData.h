// The real test inputs that no one here wrote (see SOURCES.md in their folder). A clone without
// them still has a green suite: the tests that need them are skipped with the reason.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

namespace tavren::test {

// The folder of the real test data, as the build was configured (TAVREN_REALDATA_DIR).
std::filesystem::path RealDataFolder();
bool HaveRealData();

} // namespace tavren::test

// Skips the running test when the real test data is absent, saying where it was looked for.
#define TAVREN_SKIP_WITHOUT_REAL_DATA()                                                            \
    if (!::tavren::test::HaveRealData())                                                           \
    GTEST_SKIP() << "no real test data at " << ::tavren::test::RealDataFolder().string()
