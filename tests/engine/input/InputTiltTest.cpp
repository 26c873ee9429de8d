// The accelerometer: readings relative to the pose the game calls neutral, and the arrow
// keys standing in for the sensor on a desktop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;

namespace {

// Gravity of a device that lies face up, then dips its right edge by `roll` and its top
// edge by `pitch` degrees.
glm::vec3 gravity(float roll, float pitch) {
    const float r = roll * engine::math::kDegToRad;
    const float p = pitch * engine::math::kDegToRad;
    // The result has length 1 whatever the angles: 0 and 0 give (0, 0, -1), and a pitch of -90
    // gives about (0, -1, 0), the device standing upright.
    return {std::sin(r) * std::cos(p), std::sin(p), -std::cos(r) * std::cos(p)};
}

void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    // One limit on the length of the difference covers the three axes together; for unit vectors
    // 1e-4 is about 0.006 degrees.
    EXPECT_LT(glm::length(a - b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

TEST(InputTilt, ReadingsAreTakenRelativeToTheCapturedNeutralPose) {
    struct Case {
        const char* what;
        float neutralRoll, neutralPitch;
        float roll, pitch;
        glm::vec3 expected;
    };
    // Where the reading differs from the neutral, one angle changes and the other is 0, so the
    // expected pose is a plain difference: pitch from -40 to -25 leaves 15, roll from 20 to 5
    // leaves -15.
    const Case cases[] = {
        {"held in the neutral pose reads flat", 20.0f, 30.0f, 20.0f, 30.0f, {0.0f, 0.0f, -1.0f}},
        {"rolled 10 degrees past a rolled neutral", 20.0f, 0.0f, 30.0f, 0.0f, gravity(10.0f, 0.0f)},
        {"rolled back past the neutral", 20.0f, 0.0f, 5.0f, 0.0f, gravity(-15.0f, 0.0f)},
        {"held up at 40 degrees and tipped 15 further", 0.0f, -40.0f, 0.0f, -25.0f, gravity(0.0f, 15.0f)},
        {"upright portrait as neutral", 0.0f, -90.0f, 0.0f, -90.0f, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        Input input;
        input.accelerometerReading(gravity(c.neutralRoll, c.neutralPitch));
        // The capture takes the pose last read, so it has to stand between the two readings.
        input.captureNeutralPose();
        input.accelerometerReading(gravity(c.roll, c.pitch));
        expectNear(input.acceleration(), c.expected, c.what);
        expectNear(input.accelerometer().raw(), gravity(c.roll, c.pitch), c.what);
    }
}

TEST(InputTilt, SensorReadingsFollowThePictureWhicheverWayTheScreenIsTurned) {
    using engine::ScreenOrientation;
    // Sine and cosine of 30 degrees, so the vectors built from them keep length 1.
    const float s = 0.5f, c = std::sqrt(0.75f);
    struct Case {
        const char* what;
        ScreenOrientation orientation;
        glm::vec3 device;  // the sensor's own portrait frame
        glm::vec3 picture;
    };
    // In landscape the picture's x is the device's -y and its y is the device's x: (0, -s, -c)
    // becomes (s, 0, -c). The z axis, through the screen, is the same in the four orientations.
    const Case cases[] = {
        {"portrait, right edge dipped", ScreenOrientation::Portrait, {s, 0.0f, -c}, {s, 0.0f, -c}},
        {"landscape held upright", ScreenOrientation::Landscape, {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {"landscape, the picture's right edge dipped", ScreenOrientation::Landscape, {0.0f, -s, -c}, {s, 0.0f, -c}},
        {"flipped landscape, the same", ScreenOrientation::LandscapeFlipped, {0.0f, s, -c}, {s, 0.0f, -c}},
        {"upside-down portrait, the same", ScreenOrientation::PortraitFlipped, {-s, 0.0f, -c}, {s, 0.0f, -c}},
    };
    for (const Case& k : cases) {
        Input input;
        input.screenOrientation(k.orientation);
        input.accelerometerReading(k.device);
        expectNear(input.acceleration(), k.picture, k.what);
    }
}

TEST(InputTilt, WithoutASensorTheArrowKeysTiltAFaceUpDevice) {
    Input input;
    input.beginFrame(0.1f);
    expectNear(input.acceleration(), {0.0f, 0.0f, -1.0f}, "at rest");

    input.keyboardKey(KeyCode::RightArrow, true);
    input.beginFrame(0.1f);  // the key is seen in this frame and tilts for its duration
    // 18 degrees in a frame of 0.1 s means that a held key tilts at 180 degrees per second.
    EXPECT_NEAR(input.accelerometer().keyTilt().x, 18.0f, 1e-3f);
    expectNear(input.acceleration(), gravity(18.0f, 0.0f), "right edge dipping");
    // Ten more frames at that rate would add 180 degrees, so the tilt has to stop at its limit.
    for (int i = 0; i < 10; ++i) input.beginFrame(0.1f);
    expectNear(input.acceleration(), gravity(engine::Accelerometer::kMaxKeyTilt, 0.0f), "as far as it goes");

    input.keyboardKey(KeyCode::RightArrow, false);
    input.keyboardKey(KeyCode::UpArrow, true);
    // The two axes move in the same frame: the released roll comes back to 27 degrees without
    // snapping to 0, while the pitch gains its first 18.
    input.beginFrame(0.1f);
    expectNear(input.acceleration(), gravity(27.0f, 18.0f), "levelling out while the top edge dips");

    // The key pose can be neutral too; and a sensor, once heard, replaces the keys.
    input.captureNeutralPose();
    expectNear(input.acceleration(), {0.0f, 0.0f, -1.0f}, "key pose captured");
    input.resetNeutralPose();
    input.accelerometerReading({0.0f, -1.0f, 0.0f});
    // The up arrow is still held, so these frames would go on tilting the pose if the keys still
    // counted after the sensor's reading.
    for (int i = 0; i < 5; ++i) input.beginFrame(0.1f);
    EXPECT_TRUE(input.accelerometer().hasSensor());
    expectNear(input.acceleration(), {0.0f, -1.0f, 0.0f}, "the sensor's reading");
}

}  // namespace
