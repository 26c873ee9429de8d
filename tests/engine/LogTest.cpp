/*
 * Nests one log capture inside another and checks that each records just the lines logged while it
 * is alive: three for the outer, one for the inner.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CapturesSeeEveryLineWhileAliveAndNestedOnesToo) {
    LogCapture outer;
    engine::log::error("first");
    {
        LogCapture inner;
        engine::log::warning("second");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    engine::log::info("third");
    ASSERT_EQ(outer.lines().size(), 3u);
    EXPECT_EQ(outer.errors(), std::vector<std::string>{"first"});
    EXPECT_EQ(outer.count(LogLevel::Warning), 1);
    EXPECT_TRUE(outer.contains("thi"));
}
