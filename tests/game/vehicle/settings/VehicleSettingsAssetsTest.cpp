// The three vehicle assets: the shipped files, the defaults of a fresh asset, and the checks
// that keep a broken ground-material table from loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TempAssetRoot.h"
#include "engine/core/Log.h"
#include "game/race/settings/FreshSettingsAssets.h"

using engine::KeyCode;
using engine::LogCapture;
using game::VX_ChangableWheels;
using game::VX_GroundMaterials;
using game::VX_Settings;

namespace {

using testsupport::names;

// The asset root is set just before the four Instance() calls and cleared right after them, ahead
// of the first assertion. A failed ASSERT returns from the test at once, so clearing it later
// could leave the shipped directory set for the tests that follow.
TEST(VehicleSettingsAssets, ShippedFilesLoadCompletelyWithTheirContent) {
    testsupport::FreshSettingsAssets fresh;
    engine::Resources::setRoot(BRISKLANE_ASSET_DIR);
    LogCapture log;
    VX_Settings* s = VX_Settings::Instance();
    const VX_GroundMaterials* ground = VX_GroundMaterials::Instance();
    const VX_ChangableWheels* wheels = VX_ChangableWheels::Instance();
    const game::BL_Wheels* shopWheels = game::BL_Wheels::Instance();
    engine::Resources::setRoot({});
    ASSERT_NE(s, nullptr);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(wheels, nullptr);
    ASSERT_NE(shopWheels, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list. A single logged line of any level fails the test, even if all four assets
    // loaded.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;

    // A fresh asset has Keyboard here, so Mobile can only have come from the shipped file.
    EXPECT_EQ(s->controllerType, VX_Settings::ControllerType::Mobile);
    EXPECT_EQ(s->behaviorType, VX_Settings::BehaviorType::Brisklane);
    EXPECT_TRUE(s->overrideFixedTimeStep);
    EXPECT_EQ(s->fixedTimeStep, 0.02f);
    EXPECT_EQ(s->handbrakeKB, KeyCode::Space);
    EXPECT_EQ(s->shiftGearUp, KeyCode::LeftShift);
    EXPECT_EQ(s->contactParticles.name, "ContactSparks");
    EXPECT_EQ(s->chassisJoint.name, "ChassisJoint");
    EXPECT_EQ(s->skidmarksManager.name, "Skidmarks");
    EXPECT_EQ(s->projector.name, "HeadlightProjector");
    // Whole lists are compared, so the order and number of the clips count as well as their names.
    EXPECT_EQ(names(s->gearShiftingClips), (std::vector<std::string>{"Gear_Shift_1", "Gear_Shift_2"}));
    EXPECT_EQ(names(s->crashClips), (std::vector<std::string>{"Crash_1", "Crash_2", "Crash_3"}));
    EXPECT_EQ(names(s->blowoutClip), (std::vector<std::string>{"BlowOff_1", "BlowOff_2"}));
    EXPECT_EQ(names(s->exhaustFlameClips), (std::vector<std::string>{"Exhaust_Pop_1", "Exhaust_Pop_2"}));
    for (const engine::ClipRef* clip :
         {&s->reversingClip, &s->windClip, &s->brakeClip, &s->indicatorClip, &s->NOSClip, &s->turboClip})
        EXPECT_FALSE(clip->empty());

    const std::vector<std::string> surfaces{"Asphalt", "Shoulder", "Grass"};
    // The loop below indexes frictions by the expected surfaces, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(ground->frictions.size(), surfaces.size());
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const VX_GroundMaterials::GroundMaterialFrictions& f = ground->frictions[i];
        EXPECT_EQ(f.groundMaterial, surfaces[i]);
        EXPECT_EQ(f.groundParticles.name, "Dust_" + surfaces[i]);
        EXPECT_FALSE(f.groundSound.empty()) << surfaces[i];
        // Each surface is compared with the one before it, and the first has none. Shoulder must
        // be strictly below Asphalt and Grass strictly below Shoulder, so equal stiffness fails
        // too.
        if (i > 0) {
            EXPECT_LT(f.sidewaysStiffness, ground->frictions[i - 1].sidewaysStiffness) << "grip falls off the road";
        }
    }
    EXPECT_EQ(ground->frictions[0].groundSound.name, "Skid_Asphalt");

    // The garage's wheel numbers and the swappable wheel numbers are the same list.
    ASSERT_EQ(wheels->wheels.size(), shopWheels->wheels.size());
    // The sizes were asserted equal above, so one index is valid in both lists. Wheels are matched
    // by position: the same wheels in another order fail.
    for (size_t i = 0; i < wheels->wheels.size(); ++i) EXPECT_EQ(wheels->wheels[i].wheel, shopWheels->wheels[i].wheel);

    // The three run-time flags change the one shared object and nothing else.
    s->useAutomaticGear = false;
    // The value was written through s and is read back through a new Instance() call, which works
    // only if both reach the same object.
    EXPECT_FALSE(VX_Settings::Instance()->useAutomaticGear);
}

// The object is built directly, with no asset root and no Instance() call, so these values come
// from the type's own initialisers and not from a file.
TEST(VehicleSettingsAssets, AFreshSettingsAssetHasTheDesignedDefaults) {
    const VX_Settings s;
    EXPECT_EQ(s.toolbarSelectedIndex, 0);
    EXPECT_TRUE(s.overrideFixedTimeStep);
    EXPECT_EQ(s.fixedTimeStep, 0.02f);
    EXPECT_EQ(s.maxAngularVelocity, 6.0f);
    EXPECT_EQ(s.behaviorType, VX_Settings::BehaviorType::Brisklane);
    EXPECT_EQ(s.controllerType, VX_Settings::ControllerType::Keyboard);
    EXPECT_EQ(s.verticalInput, "Vertical");
    EXPECT_EQ(s.horizontalInput, "Horizontal");
    // Each row pairs the actual key with the expected one. E appears twice, for the right
    // indicator and for entering or leaving a vehicle, so the keys are not unique across the
    // table.
    const std::pair<KeyCode, KeyCode> keys[] = {
        {s.handbrakeKB, KeyCode::Space},
        {s.startEngineKB, KeyCode::I},
        {s.lowBeamHeadlightsKB, KeyCode::L},
        {s.highBeamHeadlightsKB, KeyCode::K},
        {s.rightIndicatorKB, KeyCode::E},
        {s.leftIndicatorKB, KeyCode::Q},
        {s.hazardIndicatorKB, KeyCode::Z},
        {s.shiftGearUp, KeyCode::LeftShift},
        {s.shiftGearDown, KeyCode::LeftControl},
        {s.NGear, KeyCode::N},
        {s.boostKB, KeyCode::F},
        {s.slowMotionKB, KeyCode::G},
        {s.changeCameraKB, KeyCode::C},
        {s.enterExitVehicleKB, KeyCode::E},
    };
    // The message gives the zero-based row: "key binding 4" is rightIndicatorKB. Adding a row in
    // the middle shifts the numbers after it.
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(keys[i].first, keys[i].second) << "key binding " << i;
    const std::pair<bool, bool> flags[] = {
        {s.useFixedWheelColliders, true},
        {s.useAutomaticGear, true},
        {s.runEngineAtAwake, true},
        {s.keepEnginesAlive, true},
        {s.autoReverse, true},
        {s.autoReset, true},
        {s.useTelemetry, false},
        {s.useAccelerometerForSteering, false},
        {s.useSteeringWheelForSteering, false},
        {s.useLightsAsVertexLights, true},
        {s.useLightProjectorForLightingEffect, false},
        {s.setTagsAndLayers, false},
        {s.tagAllChildrenGameobjects, false},
        {s.dontUseAnyParticleEffects, false},
        {s.dontUseChassisJoint, false},
        {s.dontUseSkidmarks, false},
        {s.useSharedAudioSources, true},
        {s.foldGeneralSettings, false},
        {s.foldControllerSettings, false},
        {s.foldUISettings, false},
        {s.foldWheelPhysics, false},
        {s.foldSFX, false},
        {s.foldOptimization, false},
        {s.foldTagsAndLayers, false},
    };
    // Rows count from zero here too, so "flag 6" means useTelemetry.
    for (size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(flags[i].first, flags[i].second) << "flag " << i;
    EXPECT_EQ(s.units, VX_Settings::Units::KMH);
    EXPECT_EQ(s.uiType, VX_Settings::UIType::UI);
    EXPECT_EQ(s.UIButtonSensitivity, 3.0f);
    EXPECT_EQ(s.UIButtonGravity, 5.0f);
    EXPECT_EQ(s.gyroSensitivity, 2.0f);
    EXPECT_EQ(s.maxGearShiftingSoundVolume, 0.25f);
    EXPECT_EQ(s.maxCrashSoundVolume, 1.0f);
    EXPECT_EQ(s.maxWindSoundVolume, 0.1f);
    EXPECT_EQ(s.maxBrakeSoundVolume, 0.1f);
    EXPECT_EQ(s.projectorIgnoreLayer, engine::LayerMask::none());
    EXPECT_TRUE(s.VXLayer.empty() && s.VXTag.empty());
    EXPECT_TRUE(s.contactParticles.empty() && s.skidmarksManager.empty() && s.VXMainCamera.empty());
    EXPECT_TRUE(s.crashClips.empty() && s.reversingClip.empty());
}

// Two fields are given as numbers and two as names. All four values differ from the defaults of a
// fresh asset, so a field that was skipped while reading would fail its check.
TEST(VehicleSettingsAssets, EnumerationsReadByNameOrNumber) {
    testsupport::FreshSettingsAssets fresh;
    testsupport::TempAssetRoot root;
    root.write(
        VX_Settings::kResourcePath,
        R"({"type": "VX_Settings", "behaviorType": 1, "controllerType": "Custom", "units": "MPH", "uiType": 2})");
    // The file has to be written before this call, because this is where the asset gets loaded.
    const VX_Settings* s = VX_Settings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->behaviorType, VX_Settings::BehaviorType::Custom);
    EXPECT_EQ(s->controllerType, VX_Settings::ControllerType::Custom);
    EXPECT_EQ(s->units, VX_Settings::Units::MPH);
    EXPECT_EQ(s->uiType, VX_Settings::UIType::None);
}

// Every case writes the same two friction entries and changes only the index list, so 0 and 1 are
// the valid indices.
TEST(VehicleSettingsAssets, GroundMaterialEntriesDefaultAndTerrainIndicesMustPointAtThem) {
    struct Case {
        const char* splat;
        const char* error;  // nullptr: loads
    };
    // Repeated indices and an empty list load. In "[0, 2]" the first element is fine and the
    // second equals the entry count, one past the end; the [1] in its message is the position in
    // the list, not the value. A negative and a fractional number are rejected at position 0.
    const std::vector<Case> cases{
        {"[1, 0, 1]", nullptr},
        {"[]", nullptr},
        {"[0, 2]", "field 'terrainSplatMapIndex[1]': entry 2 is not in frictions (2 entries)"},
        {"[-1]", "field 'terrainSplatMapIndex[0]'"},
        {"[0.5]", "field 'terrainSplatMapIndex[0]'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splat);
        // These are created inside the loop so that each case loads its own file instead of
        // getting the asset of the case before.
        testsupport::FreshSettingsAssets fresh;
        testsupport::TempAssetRoot root;
        root.write(VX_GroundMaterials::kResourcePath,
                   std::string(R"({"type": "VX_GroundMaterials", "frictions": [{}, {"groundMaterial": "Grass"}],
                                   "terrainSplatMapIndex": )") +
                       c.splat + "}");
        LogCapture log;
        const VX_GroundMaterials* g = VX_GroundMaterials::Instance();
        // A rejected table gives a null asset and exactly one error. The count is asserted before
        // errors()[0] is read, and the expected text needs only to be contained in the message, so
        // the shorter cases check just the field and position.
        if (c.error) {
            EXPECT_EQ(g, nullptr);
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_NE(log.errors()[0].find(c.error), std::string::npos) << log.errors()[0];
            continue;
        }
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->frictions.size(), 2u);
        // The entry written as {} must equal a default-constructed one. That alone would still
        // pass if a default changed, so the lines below check the actual numbers.
        EXPECT_TRUE(g->frictions[0] == VX_GroundMaterials::GroundMaterialFrictions{});
        const VX_GroundMaterials::GroundMaterialFrictions& f = g->frictions[0];
        EXPECT_TRUE(f.groundMaterial.empty());
        EXPECT_EQ(f.forwardStiffness, 1.0f);
        EXPECT_EQ(f.sidewaysStiffness, 1.0f);
        EXPECT_EQ(f.slip, 0.25f);
        EXPECT_EQ(f.damp, 1.0f);
        EXPECT_TRUE(f.groundParticles.empty() && f.groundSound.empty());
        EXPECT_EQ(g->frictions[1].groundMaterial, "Grass");
        // The file leaves this flag out, and it stays false even when terrain indices are given.
        EXPECT_FALSE(g->useTerrainSplatMapForGroundFrictions);
    }
}

}  // namespace
