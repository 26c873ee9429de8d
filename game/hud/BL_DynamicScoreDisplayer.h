#pragma once
// The in-race near-miss pop-ups. The side a near miss happened on is shared by the
// player's scoring and the pop-ups.
namespace game {

class BL_DynamicScoreDisplayer {
public:
    enum class Side { Left = 0, Right = 1, Center = 2 };
};

}  // namespace game
