// The controller-type buttons: the stored choice and its effect on the tilt flag.
#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/controls/BL_Controller_Type.h"
#include "game/vehicle/controller/CarFixture.h"

using game::BL_Controller_Type;
using Type = BL_Controller_Type::controllerType;

namespace {

// Adds choice buttons and a settings store to the car world. The store lives in memory, so each
// test starts without a saved choice and leaves nothing behind.
class ControllerTypeButtons : public vehicletest::CarWorld {
protected:
    BL_Controller_Type& makeButton(Type type) {
        engine::SceneObject& o = scene().createObject("Choice");
        // The Button comes first because the controller type component is expected to pick up the
        // Button on its own object as its sprite.
        o.addComponent<engine::ui::Button>();
        auto& b = o.addComponent<BL_Controller_Type>();
        b._controllerType = type;
        return b;
    }
    // This initializer runs while the fixture is being constructed, so the store is registered
    // before a test body creates a car or a button.
    engine::SettingsStore& prefs = engine.setService(engine::SettingsStore::openInMemory());
};

TEST_F(ControllerTypeButtons, AClickStoresTheChoiceAndTiltFollowsInMobileMode) {
    settings().controllerType = game::VX_Settings::ControllerType::Mobile;
    makeCar();
    BL_Controller_Type& keypad = makeButton(Type::keypad);
    BL_Controller_Type& tilt = makeButton(Type::accelerometer);
    frames(1);
    // The fallback of -1 tells a missing entry apart from a stored 0. Keypad is stored as 0 and
    // accelerometer as 1.
    EXPECT_EQ(prefs.getInt("ControllerType", -1), 0) << "a missing choice is stored as buttons";
    EXPECT_EQ(keypad.sprite.get(), keypad.getComponent<engine::ui::Button>());

    // Raising the button's own event proves that the component subscribed to it; the later step
    // calls OnClick directly.
    tilt.sprite->onClick.raise();
    EXPECT_EQ(prefs.getInt("ControllerType", -1), 1);
    EXPECT_TRUE(settings().useAccelerometerForSteering) << "applied at once";
    keypad.OnClick();
    EXPECT_EQ(prefs.getInt("ControllerType", -1), 0);
    EXPECT_FALSE(settings().useAccelerometerForSteering);
}

TEST_F(ControllerTypeButtons, OutsideMobileModeOnlyTheStoredChoiceChanges) {
    settings().controllerType = game::VX_Settings::ControllerType::Keyboard;
    // Storing 0 beforehand means the 1 read later can only come from the click.
    prefs.setInt("ControllerType", 0);
    makeCar();
    BL_Controller_Type& tilt = makeButton(Type::accelerometer);
    frames(1);
    tilt.OnClick();
    EXPECT_EQ(prefs.getInt("ControllerType", -1), 1);
    EXPECT_FALSE(settings().useAccelerometerForSteering);
}

// Starts with 1 already stored and checks that the first frame does not overwrite it: the default
// of 0 fills in only a missing entry.
TEST_F(ControllerTypeButtons, AStoredChoiceIsKeptAtStartAndAppliedWithoutACar) {
    settings().controllerType = game::VX_Settings::ControllerType::Mobile;
    prefs.setInt("ControllerType", 1);
    BL_Controller_Type& keypad = makeButton(Type::keypad);
    frames(1);
    EXPECT_EQ(prefs.getInt("ControllerType", -1), 1);
    keypad.OnClick();  // no car in the scene: nothing to apply it to, nothing fails
    EXPECT_EQ(prefs.getInt("ControllerType", -1), 0);
}

}  // namespace
