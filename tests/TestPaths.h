// Where the tests find the built program and its assets: the build's own folders, unless
// GOSTOP_TEST_BINARY_DIR or GOSTOP_TEST_ASSET_DIR name copies elsewhere (each ending in '/').
// Included into every test program ahead of its own sources.
#pragma once
#include <cstdlib>

namespace gostop_test {

inline const char* FolderFromEnvironment(const char* variable, const char* built) {
    const char* given = std::getenv(variable);
    return given && *given ? given : built;
}

} // namespace gostop_test

#define GOSTOP_ASSET_DIR ::gostop_test::FolderFromEnvironment("GOSTOP_TEST_ASSET_DIR", GOSTOP_BUILT_ASSET_DIR)
#define GOSTOP_BINARY_DIR ::gostop_test::FolderFromEnvironment("GOSTOP_TEST_BINARY_DIR", GOSTOP_BUILT_BINARY_DIR)
