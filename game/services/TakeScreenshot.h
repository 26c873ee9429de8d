#pragma once
// A developer key: F9 saves the next frame as "screenshot<N>.png", with N the first
// number from one up whose file does not exist yet, so runs never overwrite each other.
#include <string>

#include "engine/core/Component.h"

namespace game {

class TakeScreenshot : public engine::ComponentT<TakeScreenshot> {
public:
    int screenshotCount = 0;  // the number of the last name tried
    // Where the screen capture writes; empty: the platform's screenshots folder.
    std::string folder;

    void update() override;

    // The next free file name, counting on from screenshotCount.
    std::string NextFileName();
};

}  // namespace game
