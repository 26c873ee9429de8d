#pragma once
// Plays the sound model through OpenAL Soft. Once per frame render() makes OpenAL's
// sources match the model's mix: one OpenAL source per voice (by the voice's id), one
// buffer per clip, shared by every voice that plays it.
//
// What the model decides is not decided again here:
//  - Gains arrive with the master volume and the distance attenuation already applied,
//    so OpenAL's distance model is off (AL_NONE) and the listener's gain stays 1.
//    Positional voices are placed in the world only to be panned and for Doppler.
//  - Paused, muted and silent sounds are not in the mix; their OpenAL sources stop, and a
//    voice that comes back is started again where the model says it is.
//  - Playback time is the model's: a new voice starts at its time, and a playing one is
//    moved only when OpenAL has drifted from it by more than kResyncSeconds.
//  - When more voices play than there are OpenAL sources, the most important win (the
//    mix is ordered by priority).
//
// Doppler: OpenAL shifts the pitch from velocities, which the model does not keep, so
// they are measured here from each voice's and the listener's movement between frames.
// OpenAL's Doppler factor is global; a voice's own Doppler level scales its velocity
// relative to the listener (the listener itself is given no velocity), so level 0 is no
// shift and level 1 is the physical one. Jumps faster than kTeleportSpeed (a recycled car
// moved ahead) count as standing still.
//
// High-pass: OpenAL's EFX high-pass is a shelf at a fixed frequency (about 250 Hz) that
// scales what lies below it by AL_HIGHPASS_GAINLF, and it is strong (the bass comes out
// at about GAINLF squared). The cut-off therefore sets a moderate GAINLF, from 1 at the
// lowest cut-off down to kMinHighPassGainLF at the highest, evenly in octaves. The
// resonance has nothing to drive in a shelf and is not rendered.
//
// OpenAL's axes are right-handed and the engine's left-handed, so z is mirrored on the
// way in: what is on the listener's right is heard on the right.
//
// Without a sound device the output is silent: one log line, then every call does nothing.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"

namespace engine {

class OpenAlOutput {
public:
    static constexpr int kDefaultMaxVoices = 32;
    static constexpr double kResyncSeconds = 0.1;     // of clip time, at pitch 1
    static constexpr float kTeleportSpeed = 300.0f;   // m/s
    static constexpr float kSpeedOfSound = 343.3f;    // m/s
    static constexpr float kMinHighPassGainLF = 0.3f;

    // The system's default device, or the named one.
    OpenAlOutput() : OpenAlOutput(std::string()) {}
    explicit OpenAlOutput(const std::string& deviceName, int maxVoices = kDefaultMaxVoices);
    // A loopback device: mixes only when renderSamples() asks, as fast as the CPU allows,
    // into stereo 16-bit samples at `frequency`. For tests and offline rendering.
    static std::unique_ptr<OpenAlOutput> loopback(int frequency = 44100, int maxVoices = kDefaultMaxVoices);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    // No device: nothing is played.
    bool silent() const;
    bool isLoopback() const;
    int frequency() const;

    // Makes OpenAL play this frame's mix. deltaSeconds is the real time since the last
    // call; it measures velocities for Doppler (0: no Doppler this frame).
    void render(const AudioSystem& audio, float deltaSeconds);

    // While suspended (a minimised window) nothing is heard and render() changes nothing;
    // on resuming the next render() carries on from where the model is.
    void setSuspended(bool suspended);
    bool suspended() const;

    // Loopback only: mixes the next `frames` sample frames, interleaved left/right, -1..1.
    // A silent output gives zeros; a real device gives nothing.
    std::vector<float> renderSamples(int frames);

    // Voices that hold an OpenAL source, and clips that hold a buffer.
    size_t voiceCount() const;
    size_t bufferCount() const;

    // The EFX low-frequency gain that stands for this cut-off (see above).
    static float highPassGainLF(float cutoffFrequency);

private:
    struct State;  // OpenAL's objects, kept out of this header
    explicit OpenAlOutput(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine
