#pragma once
// One scripted drive: a fresh engine with a flat asphalt track along +z, a catalogue car at
// its start held on the handbrake until the engine runs, and the recorder of what the
// report needs (gear shifts, sideways acceleration, distance). The script writes the driver
// inputs before each physics step, as the touch controls do every frame.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/drive/DriveTest.h"

namespace engine {
class Engine;
class SceneObject;
class RigidBody;
}  // namespace engine

namespace game {
class VX_CarControllerV3;
}

namespace content::drive {

class DriveSession {
public:
    explicit DriveSession(int carIndex);
    ~DriveSession();
    DriveSession(const DriveSession&) = delete;
    DriveSession& operator=(const DriveSession&) = delete;

    const std::string& error() const { return error_; }
    const std::string& carName() const { return carName_; }
    game::VX_CarControllerV3& car() const { return *controller_; }

    // Driver inputs for the following steps (0..1; steer -1..1).
    void inputs(float gas, float brake, float steer, float handbrake = 0.0f);
    // Steering that cancels the controller's heading correction, so the wheels see `steer`.
    void steerAgainstHeadingCorrection(float steer);
    // Throttle or brake towards a held speed (km/h).
    void holdSpeed(float targetKmh, float steer = 0.0f);
    // One physics step (one frame of the step's length).
    void step();

    float seconds() const { return seconds_; }
    float speedKmh() const;
    glm::vec3 position() const;
    float yawDegrees() const;  // -180..180, positive to the right of +z
    bool upright() const;
    const std::vector<Shift>& shifts() const { return shifts_; }
    // Largest |sideways acceleration| / g since the last reset, smoothed over 0.1 s.
    float peakLateralG() const { return peakLateralG_; }
    void resetPeakLateralG() { peakLateralG_ = 0.0f; }

    FinalState finalState() const;

private:
    void buildTrack();
    bool spawnCar(int carIndex);
    void settle();
    void record();
    int displayGear() const;

    std::unique_ptr<engine::Engine> engine_;
    engine::SceneObject* carObject_ = nullptr;
    game::VX_CarControllerV3* controller_ = nullptr;
    engine::RigidBody* body_ = nullptr;
    std::string carName_;
    std::string error_;
    float seconds_ = 0.0f;
    int lastGear_ = 0;
    glm::vec3 lastVelocity_{0.0f};
    float lateralAccel_ = 0.0f;  // m/s², smoothed
    float peakLateralG_ = 0.0f;
    std::vector<Shift> shifts_;
};

}  // namespace content::drive
