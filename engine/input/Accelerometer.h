#pragma once
// The device's accelerometer, in g, in the frame of the picture on the screen: +x towards
// its right edge, +y towards its top edge, +z out of the screen towards the player. A
// sensor measures in the device's own portrait frame; its readings are turned to follow
// the screen's orientation, so a landscape game steers with x whichever way up the phone
// is held. The reading points where gravity pulls: lying face up reads (0, 0, -1), held
// upright (0, -1, 0), and dipping the picture's right edge makes x positive.
//
// Players hold phones at any angle, so readings are taken relative to a neutral pose:
// captureNeutralPose() remembers the present direction of gravity, and from then on the
// reading is the present gravity turned by the rotation that takes the neutral direction
// to face-up. Held in the neutral pose the device reads (0, 0, -1), and tilting it from
// there reads as tilting a phone that lies flat. Until a pose is captured, face-up is
// neutral.
//
// With a sensor the readings come from it. Without one (a desktop) the device is a phone
// lying face up that the arrow keys tilt: Right/Left dip the right/left edge (x goes
// positive/negative), Up/Down dip the top/bottom edge (y goes positive/negative). Held
// keys tilt it at kKeyTiltSpeed up to kMaxKeyTilt; released, it levels out at the same
// speed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// How the picture sits on the device, relative to the device held upright in portrait.
enum class ScreenOrientation {
    Portrait,
    PortraitFlipped,   // upside down
    Landscape,         // turned so that the device's right edge is at the top
    LandscapeFlipped,  // turned so that its left edge is at the top
};

class Accelerometer {
public:
    static constexpr float kMaxKeyTilt = 45.0f;     // degrees
    static constexpr float kKeyTiltSpeed = 180.0f;  // degrees per second

    // A sensor reading in g (gravity-pointing, device portrait frame). From the first
    // reading on, the keys no longer tilt the device. Non-finite readings are ignored.
    void setSensorReading(const glm::vec3& gravity);
    bool hasSensor() const { return hasSensor_; }
    // Sensor readings are turned by this (keys tilt the picture itself). Portrait at first.
    void setScreenOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    ScreenOrientation screenOrientation() const { return orientation_; }

    // Advances the key tilt by `seconds`; roll and pitch are -1, 0 or 1 (which way the keys
    // push: +roll dips the right edge, +pitch dips the top edge).
    void step(float seconds, int roll, int pitch);

    // The present gravity in the picture's frame, not relative to the neutral pose.
    glm::vec3 raw() const;
    // The present gravity relative to the neutral pose (see above).
    glm::vec3 reading() const;

    // Takes the present pose as neutral; ignored while the reading has no direction
    // (free fall). resetNeutralPose() goes back to face-up.
    void captureNeutralPose();
    void resetNeutralPose() { toFlat_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }

    // The key tilt in degrees (roll, pitch), for tests and debug read-outs.
    glm::vec2 keyTilt() const { return {roll_, pitch_}; }

private:
    bool hasSensor_ = false;
    glm::vec3 sensor_{0.0f, 0.0f, -1.0f};  // device frame
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    float roll_ = 0.0f;   // degrees
    float pitch_ = 0.0f;  // degrees
    glm::quat toFlat_{1.0f, 0.0f, 0.0f, 0.0f};  // turns the neutral gravity to face-up
};

}  // namespace engine
