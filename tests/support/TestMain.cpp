#include <gtest/gtest.h>

// Tests never touch the player's real settings or logs: everything they store goes
// to files they name themselves, and the log stays on stderr.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
