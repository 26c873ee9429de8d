// The three game assets: the shipped files, the catalogue defaults and the traffic layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TempAssetRoot.h"
#include "engine/core/Log.h"
#include "game/race/settings/FreshSettingsAssets.h"

using engine::LayerMask;
using engine::LogCapture;
using game::BL_BrisklaneProperties;
using game::BL_PlayerCars;
using game::BL_Wheels;

namespace {

using testsupport::names;

// Loads the real data rather than text written by the test, so a typo, a renamed asset or an
// unbalanced price in the shipped JSON fails here. The three assets are checked together because
// the properties repeat the names held in the two catalogues.
TEST(GameSettingsAssets, ShippedFilesLoadCompletelyWithTheirTuning) {
    testsupport::FreshSettingsAssets fresh;
    engine::Resources::setRoot(BRISKLANE_ASSET_DIR);
    // Starts before the first Instance() call, as that access is what reads the file and logs its
    // problems.
    LogCapture log;
    const BL_BrisklaneProperties* p = BL_BrisklaneProperties::Instance();
    const BL_PlayerCars* cars = BL_PlayerCars::Instance();
    const BL_Wheels* wheels = BL_Wheels::Instance();
    // Reset before the first ASSERT, since a failing ASSERT leaves the test at once and would keep
    // the shipped directory as the root for the tests after it.
    engine::Resources::setRoot({});
    ASSERT_NE(p, nullptr);
    ASSERT_NE(cars, nullptr);
    ASSERT_NE(wheels, nullptr);
    // No line at all: in particular no unknown member, so every authored value reached a field.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;

    EXPECT_EQ(p->_minimumSpeedForGainScore, 80);
    EXPECT_EQ(p->_minimumSpeedForHighSpeed, 100);
    EXPECT_EQ(p->_minimumCollisionForGameOver, 4);
    EXPECT_EQ(p->trafficCarsLayer, LayerMask::of(testsupport::kTrafficLayer));
    EXPECT_FALSE(p->_1MMoneyForTesting);
    EXPECT_EQ(p->_defaultBodyColor.a, 1.0f);
    EXPECT_EQ(p->attachableSiren.name, "Siren");
    EXPECT_EQ(p->explosionEffect.name, "Explosion");
    EXPECT_EQ(names(p->gameplayClips), (std::vector<std::string>{"Music_Race_1", "Music_Race_2"}));
    EXPECT_EQ(names(p->mainMenuClips), std::vector<std::string>{"Music_Menu_1"});
    EXPECT_EQ(p->bombTimerAudioClip.name, "Bomb_Tick");
    EXPECT_EQ(p->sirenAudioClip.name, "Siren");

    // A good run (8 km, 30 near misses, a minute at high speed, half a minute on the wrong side)
    // should buy the 25,000 car in about five runs.
    const int goodRun = 8 * p->_totalDistanceMoneyMP + 30 * p->_totalNearMissMoneyMP + 60 * p->_totalOverspeedMoneyMP +
                        30 * p->_totalOppositeDirectionMP;
    // Together the two bounds accept a good run worth 4167 to 6250: 4167 * 6 = 25002 just reaches
    // the price in six runs, and 6250 * 4 = 25000 is the most that four runs may earn. The price
    // is that of cars[1], checked below, so the three figures have to change together.
    EXPECT_GE(goodRun * 6, 25000);
    EXPECT_LE(goodRun * 4, 25000);

    // One list serves both the catalogue and selectablePlayerCars, so the two have to agree in
    // order as well as in content.
    const std::vector<std::string> carNames{"Car_Hatchback", "Car_Sedan", "Car_Coupe",
                                            "Car_Muscle",    "Car_SUV",   "Car_Supercar"};
    EXPECT_EQ(cars->bombedVehicleForBombMode.name, "Car_Bomb");
    // An ASSERT because the fixed indices below and carNames[i] rely on exactly six entries.
    ASSERT_EQ(cars->cars.size(), 6u);
    EXPECT_TRUE(cars->cars[0].unlocked);
    EXPECT_EQ(cars->cars[0].price, 0);
    EXPECT_EQ(cars->cars[1].price, 25000);
    // The first car is free and open from the start. Each later one is locked and strictly dearer
    // than the one before it, so two equal prices fail too.
    for (size_t i = 0; i < cars->cars.size(); ++i) {
        EXPECT_EQ(cars->cars[i].playerCar.name, carNames[i]);
        if (i > 0) {
            EXPECT_FALSE(cars->cars[i].unlocked) << i;
            EXPECT_GT(cars->cars[i].price, cars->cars[i - 1].price) << i;
        }
    }
    EXPECT_EQ(names(p->selectablePlayerCars), carNames);

    const std::vector<std::string> wheelNames{"Wheel_Classic", "Wheel_Sport",   "Wheel_Spoke",
                                              "Wheel_Mesh",    "Wheel_Turbine", "Wheel_Split"};
    ASSERT_EQ(wheels->wheels.size(), 6u);
    EXPECT_TRUE(wheels->wheels[0].unlocked);
    EXPECT_EQ(wheels->wheels[0].price, 0);
    // The same ladder as for the cars: entry 0 is free and unlocked, then prices rise strictly.
    for (size_t i = 0; i < wheels->wheels.size(); ++i) {
        EXPECT_EQ(wheels->wheels[i].wheel.name, wheelNames[i]);
        if (i > 0) {
            EXPECT_FALSE(wheels->wheels[i].unlocked) << i;
            EXPECT_GT(wheels->wheels[i].price, wheels->wheels[i - 1].price) << i;
        }
    }
    EXPECT_EQ(names(p->upgradableWheels), wheelNames);
}

// The empty entry shows every default at once. The second entry sets only its name, which shows
// that giving one field leaves the others at their defaults.
TEST(GameSettingsAssets, CatalogueEntriesDefaultTheirAbsentFields) {
    // Declared before the temporary root and therefore destroyed after it. The other tests on
    // temporary files keep the same order.
    testsupport::FreshSettingsAssets fresh;
    testsupport::TempAssetRoot root;
    root.write(BL_PlayerCars::kResourcePath, R"({"type": "BL_PlayerCars", "cars": [{}, {"playerCar": "Car_Sedan"}]})");
    root.write(BL_Wheels::kResourcePath, R"({"type": "BL_Wheels", "wheels": [{}]})");

    const BL_PlayerCars* cars = BL_PlayerCars::Instance();
    ASSERT_NE(cars, nullptr);
    ASSERT_EQ(cars->cars.size(), 2u);
    const BL_PlayerCars::Cars& c = cars->cars[0];
    EXPECT_TRUE(c.playerCar.empty());
    EXPECT_EQ(c.maxSpeed, 200.0f);
    EXPECT_EQ(c.maxHandling, 4.0f);
    EXPECT_EQ(c.maxBraking, 4.0f);
    EXPECT_FALSE(c.unlocked);
    EXPECT_EQ(c.price, 25000);
    EXPECT_EQ(cars->cars[1].playerCar.name, "Car_Sedan");
    EXPECT_EQ(cars->cars[1].price, 25000);

    const BL_Wheels* wheels = BL_Wheels::Instance();
    ASSERT_NE(wheels, nullptr);
    ASSERT_EQ(wheels->wheels.size(), 1u);
    // An entry that says nothing is locked although its price is 0, whereas a car without a price
    // costs 25000.
    EXPECT_FALSE(wheels->wheels[0].unlocked);
    EXPECT_EQ(wheels->wheels[0].price, 0);
}

// The mask may be written as a list of layer names or as a number, and either way has to end up as
// a single bit. 256 is 1 << 8, layer 8 alone, and needs no name to be known; 768 is 256 + 512, two
// layers, and is refused just like an empty list.
TEST(GameSettingsAssets, TheTrafficLayerIsExactlyOneLayerResolvedWhenLoaded) {
    struct Case {
        const char* mask;
        bool nameLayer;     // whether the content has named layer 8 before the asset loads
        const char* error;  // nullptr: loads as layer 8
    };
    const std::vector<Case> cases{
        {R"(["TrafficCars"])", true, nullptr},
        {"256", false, nullptr},
        {R"(["TrafficCars"])", false, "unknown layer \"TrafficCars\""},
        {"[]", true, "exactly one layer"},
        {"768", true, "exactly one layer"},
        {R"(["TrafficCars", "Default"])", true, "exactly one layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        testsupport::FreshSettingsAssets fresh(c.nameLayer);
        testsupport::TempAssetRoot root;
        // The mask text is pasted in unquoted, so each case has to be a complete JSON value by
        // itself.
        root.write(BL_BrisklaneProperties::kResourcePath,
                   std::string(R"({"type": "BL_BrisklaneProperties", "trafficCarsLayer": )") + c.mask + "}");
        LogCapture log;
        const BL_BrisklaneProperties* p = BL_BrisklaneProperties::Instance();
        if (!c.error) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->trafficCarsLayer, LayerMask::of(testsupport::kTrafficLayer));
            EXPECT_TRUE(log.errors().empty());
        } else {
            // A bad layer rejects the whole asset instead of leaving a default mask in it, and the
            // single error gives both the field and the reason.
            EXPECT_EQ(p, nullptr);
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_NE(log.errors()[0].find("field 'trafficCarsLayer'"), std::string::npos) << log.errors()[0];
            EXPECT_NE(log.errors()[0].find(c.error), std::string::npos) << log.errors()[0];
        }
    }
}

}  // namespace
