#pragma once
// The menu buttons of the three image-effect switches. A click flips the stored switch
// (1 becomes 0 and 0 becomes 1; any other stored value is left alone); the race camera's
// BL_ImageEffects applies it when it is next created. A button that finds its key
// missing before its first frame creates it with its own default: "Bloom" 0,
// "LensFlare" 1, "HQLights" 0.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Button;
}

namespace game {

class BL_ImageEffects;

// What the three buttons share: their key and its default.
class BL_ImageEffectsSwitch : public engine::Component {
public:
    BL_ImageEffectsSwitch(std::string key, int buttonDefault) : key_(std::move(key)), default_(buttonDefault) {}

    engine::Handle<BL_ImageEffects> imageEffects;  // the scene's, if any
    engine::Handle<engine::ui::Button> sprite;     // the button on this object

    void OnClick();
    const std::string& key() const { return key_; }
    // The stored switch is on (reads 1).
    bool isOn() const;

    void start() override;

private:
    std::string key_;
    int default_;
};

class BL_ImageEffects_Bloom : public engine::ComponentT<BL_ImageEffects_Bloom, BL_ImageEffectsSwitch> {
public:
    BL_ImageEffects_Bloom() : ComponentT("Bloom", 0) {}
};

class BL_ImageEffects_LensFlare : public engine::ComponentT<BL_ImageEffects_LensFlare, BL_ImageEffectsSwitch> {
public:
    BL_ImageEffects_LensFlare() : ComponentT("LensFlare", 1) {}
};

class BL_ImageEffects_Lights : public engine::ComponentT<BL_ImageEffects_Lights, BL_ImageEffectsSwitch> {
public:
    BL_ImageEffects_Lights() : ComponentT("HQLights", 0) {}
};

}  // namespace game
