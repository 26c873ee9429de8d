#pragma once
// The vehicle controller: one per drivable car, on its root object. This is the part
// of its public state that the race reads and writes (control grant, engine switch,
// light switches, speed) and its spawn announcement; the drivetrain, aids, damage and
// sound build on it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class VX_CarControllerV3 : public engine::ComponentT<VX_CarControllerV3> {
public:
    // Raised with the controller when a car is enabled and again when it starts.
    static engine::Event<VX_CarControllerV3*> OnVXPlayerSpawned;

    bool canControl = true;      // driver inputs are read; gearbox and clutch run
    bool engineRunning = false;  // engine is running
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    float speed = 0.0f;  // km/h, length of the rigid body's velocity x 3.6

    void StartEngine();
    void KillEngine();
    void KillOrStartEngine();

    void awake() override;
    void onEnable() override;
    void start() override;
};

}  // namespace game
