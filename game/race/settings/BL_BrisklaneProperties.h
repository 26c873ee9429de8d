#pragma once
// Game-wide tuning of the race and the garage: score thresholds, money multipliers, option
// defaults, music and interface sounds, the siren and explosion templates and the traffic layer.
// One authored instance, "BL_Assets/BL_BrisklaneProperties", read-only at run time. The
// constructor sets nothing beyond zero, false and empty: the authored asset supplies every value.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/Color.h"
#include "engine/core/Layers.h"

namespace engine {
class AssetReader;
}

namespace game {

class BL_BrisklaneProperties {
public:
    int _minimumSpeedForGainScore = 0;  // km/h; driving at or above earns score, near misses count strictly above
    int _minimumSpeedForHighSpeed =
        0;  // km/h; high-speed time accrues at or above; half of it floors opposite-direction time
    int _minimumCollisionForGameOver = 0;  // m/s; hits on traffic below this impact speed are ignored
    engine::Color _defaultBodyColor;       // paint of a car with no stored colour
    bool _defaultBloom = false;
    bool _defaultHQLights = false;
    bool _defaultFlares = false;
    bool _shakeCamera = false;          // nothing acts on it
    bool _tiltCamera = false;           // the first-person race camera rolls against sideways motion
    int _totalDistanceMoneyMP = 0;      // currency per kilometre
    int _totalNearMissMoneyMP = 0;      // currency per near miss
    int _totalOverspeedMoneyMP = 0;     // currency per second at high speed
    int _totalOppositeDirectionMP = 0;  // currency per second on the opposite side
    int toolbarSelectedIndex = 0;       // editing-view bookkeeping
    bool _1MMoneyForTesting = false;    // the main menu sets the currency to 1000000 at every start
    std::vector<engine::TemplateRef> selectablePlayerCars;  // authored list; the game uses BL_PlayerCars
    std::vector<engine::TemplateRef> upgradableWheels;      // authored list; the game uses BL_Wheels
    engine::TemplateRef attachableSiren;
    engine::TemplateRef explosionEffect;
    engine::TemplateRef exhaustGas;  // not read at run time
    std::vector<engine::ClipRef> mainMenuClips;
    std::vector<engine::ClipRef> gameplayClips;
    engine::ClipRef buttonClickAudioClip;
    engine::ClipRef nearMissAudioClip;
    engine::ClipRef labelSlideAudioClip;
    engine::ClipRef countingPointsAudioClip;
    engine::ClipRef bombTimerAudioClip;
    engine::ClipRef sirenAudioClip;
    // Exactly one layer: the one traffic vehicles are put on, and the only one near-miss rays hit.
    // Authored as a list of layer names ["TrafficCars"], resolved when the asset loads, so the
    // content must name its layers (content::registerContent) before the first Instance(); an
    // unknown name or a mask of other than one layer fails the load with one error line.
    engine::LayerMask trafficCarsLayer;

    friend bool operator==(const BL_BrisklaneProperties&, const BL_BrisklaneProperties&) = default;

    static constexpr std::string_view kAssetType = "BL_BrisklaneProperties";
    static constexpr std::string_view kResourcePath = "BL_Assets/BL_BrisklaneProperties";

    // The shared instance, loaded on first access; null while the asset is missing or of
    // another type (each access then tries again).
    static BL_BrisklaneProperties* Instance();
    // Tests only: the next Instance() loads afresh (earlier pointers stay valid).
    static void ResetInstanceForTests();
    static std::shared_ptr<BL_BrisklaneProperties> readAsset(engine::AssetReader& reader);
};

}  // namespace game
