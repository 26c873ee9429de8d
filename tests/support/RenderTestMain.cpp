#include <gtest/gtest.h>

#include <cstdlib>

// Rendering tests open a real GL context on Mesa's software renderer. Mesa and libdbus
// keep small allocations until exit on purpose, so leak checking is off for this binary
// only (an ASAN_OPTIONS in the environment still wins).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    // Without an X server SDL's offscreen driver gives a GL 3.3 core context through EGL;
    // two llvmpipe threads match the machines the game is measured on.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
