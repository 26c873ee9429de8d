#include "game/race/settings/BL_BrisklaneProperties.h"

#include <bit>
#include <string>

#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"

namespace game {

BL_BrisklaneProperties* BL_BrisklaneProperties::Instance() {
    return engine::AssetInstance<BL_BrisklaneProperties>::get(kResourcePath);
}

void BL_BrisklaneProperties::ResetInstanceForTests() { engine::AssetInstance<BL_BrisklaneProperties>::resetForTests(); }

std::shared_ptr<BL_BrisklaneProperties> BL_BrisklaneProperties::readAsset(engine::AssetReader& reader) {
    auto a = std::make_shared<BL_BrisklaneProperties>();
    // The JSON member is the field's own name.
#define BL_FIELD(name) reader.field(#name, a->name)
    BL_FIELD(_minimumSpeedForGainScore);
    BL_FIELD(_minimumSpeedForHighSpeed);
    BL_FIELD(_minimumCollisionForGameOver);
    BL_FIELD(_defaultBodyColor);
    BL_FIELD(_defaultBloom);
    BL_FIELD(_defaultHQLights);
    BL_FIELD(_defaultFlares);
    BL_FIELD(_shakeCamera);
    BL_FIELD(_tiltCamera);
    BL_FIELD(_totalDistanceMoneyMP);
    BL_FIELD(_totalNearMissMoneyMP);
    BL_FIELD(_totalOverspeedMoneyMP);
    BL_FIELD(_totalOppositeDirectionMP);
    BL_FIELD(toolbarSelectedIndex);
    BL_FIELD(_1MMoneyForTesting);
    BL_FIELD(selectablePlayerCars);
    BL_FIELD(upgradableWheels);
    BL_FIELD(attachableSiren);
    BL_FIELD(explosionEffect);
    BL_FIELD(exhaustGas);
    BL_FIELD(mainMenuClips);
    BL_FIELD(gameplayClips);
    BL_FIELD(buttonClickAudioClip);
    BL_FIELD(nearMissAudioClip);
    BL_FIELD(labelSlideAudioClip);
    BL_FIELD(countingPointsAudioClip);
    BL_FIELD(bombTimerAudioClip);
    BL_FIELD(sirenAudioClip);
    BL_FIELD(trafficCarsLayer);
#undef BL_FIELD
    // The race puts traffic on "the layer of this mask" and tells traffic from other hits by
    // comparing a layer's bit with the mask, so an authored mask of anything but one layer
    // breaks both. (Absent, it keeps the empty default like every other field.)
    if (!reader.failed() && reader.has("trafficCarsLayer") && std::popcount(a->trafficCarsLayer.bits) != 1)
        reader.fail("trafficCarsLayer",
                    "must name exactly one layer, found mask " + std::to_string(a->trafficCarsLayer.bits));
    return a;
}

}  // namespace game
