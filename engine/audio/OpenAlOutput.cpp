/*
 * Turns the voices from AudioSystem::mix() into OpenAL calls. Each render() frees the slots whose
 * voice has left the mix, starts voices that have no slot, updates the others, and finally drops
 * the buffers of dead clips. State holds the OpenAL objects together with the values last sent to
 * them. Its context has to be current before AL functions are called, so the entry points go
 * through makeCurrent() first. A null context is the silent state, and goSilent() leads there from
 * each failed opening.
 */
#include "engine/audio/OpenAlOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/HighPassFilter.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace {

// OpenAL is right-handed with the same x and y as the engine: mirror z.
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// Clip time wrapped into a loop's length; a finished clip stays at its end.
double wrapped(double t, double length) {
    // Zero, negative and NaN lengths all fail this test, so the fmod below is not given a zero
    // divisor.
    if (!(length > 0.0)) return 0.0;
    t = std::fmod(t, length);
    // fmod keeps the sign of t: -0.5 in a 2 s loop stays -0.5 and becomes 1.5 here.
    return t < 0.0 ? t + length : t;
}

// Where OpenAL should be in the clip to be where the model is (inside the clip: OpenAL
// refuses offsets at or past the end).
double startingPoint(const Voice& v) {
    const double length = v.clip->length();
    if (v.loop) return wrapped(v.time, length);
    // A 1 s clip at 10 Hz ends at 0.9. The max on the rate avoids dividing by zero, and the one in
    // the return keeps clamp's upper bound from falling below its lower bound, which would be
    // undefined.
    const double lastSample = length - 1.0 / std::max(1, v.clip->sampleRate);
    return std::clamp(v.time, 0.0, std::max(0.0, lastSample));
}

// Returns interleaved samples. channels has to be the clip's own count or 1, since any other value
// takes the mono branch, which fills one sample per frame.
std::vector<int16_t> toPcm16(const AudioClip& clip, int channels) {
    const int frames = clip.frames();
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    auto convert = [](float s) {
        // A NaN or infinite sample becomes silence, because lround has no defined result for it. 1
        // maps to 32767 and -1 to -32767.
        const float c = std::isfinite(s) ? math::clamp(s, -1.0f, 1.0f) : 0.0f;
        return static_cast<int16_t>(std::lround(c * 32767.0f));
    };
    for (int f = 0; f < frames; ++f) {
        const float* in = clip.samples.data() + static_cast<size_t>(f) * static_cast<size_t>(clip.channels);
        if (channels == clip.channels) {
            for (int c = 0; c < channels; ++c) pcm[static_cast<size_t>(f * channels + c)] = convert(in[c]);
        } else {  // more than two channels: mixed down to mono
            float sum = 0.0f;
            for (int c = 0; c < clip.channels; ++c) sum += in[c];
            // Dividing by the channel count keeps the mix in range: six channels at 0.5 sum to 3
            // and give 0.5, where the bare sum would clip.
            pcm[static_cast<size_t>(f)] = convert(sum / static_cast<float>(clip.channels));
        }
    }
    return pcm;
}

}  // namespace

struct OpenAlOutput::State {
    // One OpenAL source and what was last set on it, so only changes reach OpenAL.
    struct Slot {
        ALuint source = 0;
        ALuint filter = 0;  // 0 without EFX
        uint64_t voice = 0;  // 0: free
        // Holding the clip here keeps it from expiring while the source plays, so collectBuffers()
        // can't delete a buffer still in use.
        ClipPtr clip;
        // Gain is clamped to 0..1, and relative and loop are 0 or 1, so -1 matches none of them
        // and the first apply() sends them all.
        float gain = -1.0f;
        float pitch = -1.0f;
        int relative = -1;
        int loop = -1;
        // NaN equals no number, which makes the first apply() send position and velocity too.
        glm::vec3 position{NAN};
        glm::vec3 velocity{NAN};
        float gainLF = -1.0f;  // < 0: no filter attached
        // Kept in engine axes, unlike position above: render() takes differences of it, and
        // apply() mirrors the resulting velocity.
        glm::vec3 lastWorldPosition{0.0f};
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool efx = false;
    bool suspended = false;
    int frequency = 44100;
    int maxVoices = kDefaultMaxVoices;
    // Grows on demand up to maxVoices, and a released slot keeps its source for the next voice.
    // Growing can move the slots, so a Slot pointer is good only until the next freeSlot().
    std::vector<Slot> slots;
    struct Buffer {
        // Weak, so the cache doesn't keep clips alive, and so bufferFor() can tell a clip from an
        // older one that had the same address.
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;  // name 0: a clip OpenAL can't play
    glm::vec3 listenerPosition{0.0f};
    // False until a listener is seen and again when there is none, so a velocity is measured only
    // between two consecutive poses.
    bool hasListenerPosition = false;
    // Shared by both messages about too few sources: whichever comes first is the only one logged.
    bool warnedPool = false;

    ~State();
    bool open(const ALCint* attributes);
    void goSilent(const std::string& why);
    bool makeCurrent() const { return context && alcMakeContextCurrent(context) == ALC_TRUE; }

    void render(const AudioSystem& audio, float dt);
    ALuint bufferFor(const ClipPtr& clip);
    Slot* slotOf(uint64_t voice);
    Slot* freeSlot();
    void release(Slot& slot);
    void start(Slot& slot, const Voice& voice);
    void apply(Slot& slot, const Voice& voice, const glm::vec3& velocity);
    void keepInStep(Slot& slot, const Voice& voice);
    void collectBuffers();
};

OpenAlOutput::State::~State() {
    if (!context) {
        if (device) alcCloseDevice(device);
        return;
    }
    makeCurrent();
    // Sources go before buffers because OpenAL refuses to delete a buffer that a source still
    // holds. After that the context is detached, destroyed, and the device closed last.
    for (Slot& s : slots) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
        if (s.filter) alDeleteFilters(1, &s.filter);
    }
    for (auto& [clip, buffer] : buffers)
        if (buffer.name) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// Works from any stage of opening, since it closes only what exists. Clearing both pointers keeps
// the destructor from freeing them a second time.
void OpenAlOutput::State::goSilent(const std::string& why) {
    log::warning("No sound device: running silent (" + why + ")");
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device) {
        alcCloseDevice(device);
        device = nullptr;
    }
}

// Needs device to be open already. On failure goSilent() has closed it again, so callers need no
// clean-up of their own.
bool OpenAlOutput::State::open(const ALCint* attributes) {
    context = alcCreateContext(device, attributes);
    if (!context || !makeCurrent()) {
        goSilent("OpenAL can't make a context");
        return false;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // The device may run at another rate than the one asked for; the earlier value stays if it
    // reports none.
    if (rate > 0) frequency = rate;
    efx = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
    // The model's gains carry the distance attenuation already.
    alDistanceModel(AL_NONE);
    // Velocities and the speed of sound are both in m/s: a source closing at 34.33 m/s sounds
    // 343.3 / (343.3 - 34.33) = 1.11 times higher.
    alDopplerFactor(1.0f);
    alSpeedOfSound(kSpeedOfSound);
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

// Returns the clip's buffer, made on first use, or 0 if it can't be played. Both outcomes are
// cached by the clip's address, so a refused clip isn't converted again each frame.
ALuint OpenAlOutput::State::bufferFor(const ClipPtr& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
        if (it->second.clip.lock() == clip) return it->second.name;  // 0: refused before
        // Another clip now lives where a dead one did; the dead one's buffer is not in use
        // (every playing voice keeps its clip alive), so it can go.
        if (it->second.name) alDeleteBuffers(1, &it->second.name);
        buffers.erase(it);
    }
    auto refuse = [&](const char* why) {
        log::error("Sound clip '" + clip->name + "' can't be played: " + why);
        buffers[clip.get()] = Buffer{clip, 0};  // said once, for as long as the clip lives
        return ALuint{0};
    };
    if (clip->channels <= 0 || clip->sampleRate <= 0 || clip->frames() <= 0)
        return refuse("it has no samples at a usable rate");
    const int channels = clip->channels == 2 ? 2 : 1;
    const std::vector<int16_t> pcm = toPcm16(*clip, channels);
    ALuint name = 0;
    // Clears any older error, so the check below speaks only for the two calls that follow.
    // alBufferData copies the samples, so pcm may go afterwards.
    alGetError();
    alGenBuffers(1, &name);
    alBufferData(name, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        if (name) alDeleteBuffers(1, &name);
        return refuse("OpenAL refused its samples");
    }
    buffers[clip.get()] = Buffer{clip, name};
    return name;
}

OpenAlOutput::State::Slot* OpenAlOutput::State::slotOf(uint64_t voice) {
    for (Slot& s : slots)
        if (s.voice == voice) return &s;
    return nullptr;
}

// Reuses an idle source before making a new one, and returns null at the limit. The caller has to
// fill in the voice id, or the slot still counts as free.
OpenAlOutput::State::Slot* OpenAlOutput::State::freeSlot() {
    for (Slot& s : slots)
        if (s.voice == 0) return &s;
    if (static_cast<int>(slots.size()) >= maxVoices) return nullptr;
    Slot s;
    alGetError();
    alGenSources(1, &s.source);
    if (alGetError() != AL_NO_ERROR) {
        // With 20 slots made, later mixes are cut to 20, so OpenAL isn't asked for another source
        // every frame.
        maxVoices = static_cast<int>(slots.size());  // OpenAL has no more to give
        return nullptr;
    }
    if (efx) {
        alGenFilters(1, &s.filter);
        alFilteri(s.filter, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
        // A source without a filter is still usable: filter 0 makes apply() skip the high-pass for
        // this slot.
        if (alGetError() != AL_NO_ERROR) {
            if (s.filter) alDeleteFilters(1, &s.filter);
            s.filter = 0;
        }
    }
    slots.push_back(s);
    return &slots.back();
}

void OpenAlOutput::State::release(Slot& slot) {
    alSourceStop(slot.source);
    // A source must be stopped before its buffer can be changed, and the buffer let go before it
    // can be deleted.
    alSourcei(slot.source, AL_BUFFER, 0);
    // The reset below puts gainLF back to -1, which reads as no filter attached, so the filter has
    // to come off here for that to hold.
    if (slot.filter) alSourcei(slot.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    const ALuint source = slot.source;
    const ALuint filter = slot.filter;
    slot = Slot{};
    slot.source = source;
    slot.filter = filter;
}

// Sends a property only if it differs from the slot's copy, and updates the copy with it. Setting
// one elsewhere without updating the slot would make later calls skip needed changes.
void OpenAlOutput::State::apply(Slot& s, const Voice& v, const glm::vec3& velocity) {
    const float gain = math::clamp01(v.gain);
    if (gain != s.gain) alSourcef(s.source, AL_GAIN, s.gain = gain);
    if (v.pitch != s.pitch) alSourcef(s.source, AL_PITCH, s.pitch = v.pitch);
    const int loop = v.loop ? 1 : 0;
    if (loop != s.loop) alSourcei(s.source, AL_LOOPING, (s.loop = loop) ? AL_TRUE : AL_FALSE);
    // A non-spatial voice sits at the origin relative to the listener with no velocity, so it
    // follows the listener without panning or Doppler.
    const int relative = v.spatial ? 0 : 1;
    if (relative != s.relative) alSourcei(s.source, AL_SOURCE_RELATIVE, (s.relative = relative) ? AL_TRUE : AL_FALSE);
    const glm::vec3 position = v.spatial ? toAl(v.position) : glm::vec3(0.0f);
    if (position != s.position) alSource3f(s.source, AL_POSITION, position.x, position.y, position.z);
    s.position = position;
    const glm::vec3 vel = v.spatial ? toAl(velocity) : glm::vec3(0.0f);
    if (vel != s.velocity) alSource3f(s.source, AL_VELOCITY, vel.x, vel.y, vel.z);
    s.velocity = vel;

    if (s.filter) {
        const float gainLF = v.highPass ? highPassGainLF(v.highPass->cutoffFrequency) : -1.0f;
        if (gainLF != s.gainLF) {
            if (gainLF < 0.0f) {
                alSourcei(s.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
            } else {
                // A source copies the filter's settings when it is attached: attach again.
                alFilterf(s.filter, AL_HIGHPASS_GAIN, 1.0f);
                alFilterf(s.filter, AL_HIGHPASS_GAINLF, gainLF);
                alSourcei(s.source, AL_DIRECT_FILTER, static_cast<ALint>(s.filter));
            }
            s.gainLF = gainLF;
        }
    }
}

void OpenAlOutput::State::start(Slot& s, const Voice& v) {
    const ALuint buffer = bufferFor(v.clip);
    // The slot stays free here, since its voice id isn't set yet. The voice is tried again next
    // frame, which is cheap because bufferFor() remembers the refusal.
    if (!buffer) return;
    s.voice = v.id;
    s.clip = v.clip;
    alSourceRewind(s.source);
    alSourcei(s.source, AL_BUFFER, static_cast<ALint>(buffer));
    apply(s, v, glm::vec3(0.0f));
    // The offset needs the buffer attached first, and set before playing it makes the very first
    // sample come from the right place.
    alSourcef(s.source, AL_SEC_OFFSET, static_cast<float>(startingPoint(v)));
    alSourcePlay(s.source);
    s.lastWorldPosition = v.position;
}

// Compares where OpenAL is with where the model is, and seeks or restarts only beyond the
// tolerance, since each seek can be heard as a click.
void OpenAlOutput::State::keepInStep(Slot& s, const Voice& v) {
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    const double length = v.clip->length();
    double heard = length;  // a stopped source has played to the end
    if (state != AL_STOPPED) {
        ALfloat offset = 0.0f;
        alGetSourcef(s.source, AL_SEC_OFFSET, &offset);
        heard = offset;
    }
    double drift = v.time - heard;
    if (v.loop && length > 0.0) {
        // Takes the shorter way round the loop. In a 4 s loop with the model at 3.9 and OpenAL at
        // 0.1, the drift of 3.8 becomes -0.2.
        drift = wrapped(drift, length);
        if (drift > length / 2.0) drift -= length;
    }
    // Clip time runs faster at higher pitch: pitch 2 allows 0.2 s, while pitches below 1 keep 0.1
    // s.
    const double allowed = kResyncSeconds * std::max(1.0, static_cast<double>(v.pitch));
    const double target = startingPoint(v);
    if (state == AL_STOPPED || state == AL_INITIAL) {
        // A one-shot that has just finished has almost no drift and stays stopped. If the model
        // was set back to 0.3 in a 2 s clip, the drift is -1.7 and it plays again.
        if (std::abs(drift) > allowed) {
            alSourceRewind(s.source);
            alSourcef(s.source, AL_SEC_OFFSET, static_cast<float>(target));
            alSourcePlay(s.source);
        }
        return;
    }
    if (std::abs(drift) > allowed) alSourcef(s.source, AL_SEC_OFFSET, static_cast<float>(target));
    // setSuspended() paused it. The seek comes first, so it doesn't resume at the old place.
    if (state == AL_PAUSED) alSourcePlay(s.source);
}

void OpenAlOutput::State::collectBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            if (it->second.name) alDeleteBuffers(1, &it->second.name);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlOutput::State::render(const AudioSystem& audio, float dt) {
    if (suspended || !makeCurrent()) return;
    // Velocities divide by dt, so a zero, negative or non-finite step measures none.
    const bool timed = std::isfinite(dt) && dt > 0.0f;

    glm::vec3 listenerVelocity(0.0f);
    if (const std::optional<ListenerPose> ears = audio.listenerPose()) {
        if (timed && hasListenerPosition) {
            listenerVelocity = (ears->position - listenerPosition) / dt;
            // A jump of 10 m in 1/60 s is 600 m/s, above the limit, and counts as no movement.
            if (glm::length(listenerVelocity) > kTeleportSpeed) listenerVelocity = glm::vec3(0.0f);
        }
        listenerPosition = ears->position;
        hasListenerPosition = true;
        const glm::vec3 p = toAl(ears->position);
        const glm::vec3 f = toAl(ears->forward);
        const glm::vec3 u = toAl(ears->up);
        const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListener3f(AL_POSITION, p.x, p.y, p.z);
        alListenerfv(AL_ORIENTATION, orientation);
    } else {
        hasListenerPosition = false;
    }

    std::vector<Voice> voices = audio.mix();
    // Done before the cut below, so voices without a clip don't take places from ones that can be
    // heard.
    std::erase_if(voices, [](const Voice& v) { return !v.clip; });
    if (static_cast<int>(voices.size()) > maxVoices) {
        if (!warnedPool) {
            log::info("More sounds play at once than there are OpenAL sources (" + std::to_string(maxVoices) +
                      "); the least important are not heard");
            warnedPool = true;
        }
        voices.resize(static_cast<size_t>(maxVoices));
    }

    // Voices that left the mix (ended, paused, muted or outranked) give their source back.
    for (Slot& s : slots) {
        if (s.voice == 0) continue;
        const auto it = std::find_if(voices.begin(), voices.end(), [&s](const Voice& v) { return v.id == s.voice; });
        // A voice whose clip was swapped is released as well; the loop below then finds no slot
        // for it and starts it with the new clip. Releasing first also frees sources for this
        // frame's new voices.
        if (it == voices.end() || it->clip != s.clip) release(s);
    }

    for (const Voice& v : voices) {
        Slot* s = slotOf(v.id);
        if (!s) {
            s = freeSlot();
            if (!s) {
                if (!warnedPool) {
                    log::info("OpenAL has no more sources to give; some sounds are not heard");
                    warnedPool = true;
                }
                // Goes on rather than stopping, because later voices may already hold a slot that
                // needs updating.
                continue;
            }
            start(*s, v);
            continue;
        }
        glm::vec3 velocity(0.0f);
        if (timed) {
            glm::vec3 own = (v.position - s->lastWorldPosition) / dt;
            if (glm::length(own) > kTeleportSpeed) own = glm::vec3(0.0f);
            // A voice at 20 m/s and a listener at 5 m/s along the same axis, with level 0.5, give
            // (20 - 5) * 0.5 = 7.5 m/s.
            velocity = (own - listenerVelocity) * v.dopplerLevel;
        }
        // Stored even when the step wasn't timed, so the next velocity covers one frame's movement
        // only.
        s->lastWorldPosition = v.position;
        apply(*s, v, velocity);
        keepInStep(*s, v);
    }
    collectBuffers();
}

// ---------------------------------------------------------------------------------------------

OpenAlOutput::OpenAlOutput(std::unique_ptr<State> state) : state_(std::move(state)) {}

OpenAlOutput::OpenAlOutput(const std::string& deviceName, int maxVoices) : state_(std::make_unique<State>()) {
    state_->maxVoices = std::max(1, maxVoices);
    state_->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!state_->device) {
        state_->goSilent(deviceName.empty() ? "OpenAL can't open the default device"
                                            : "OpenAL can't open the device '" + deviceName + "'");
        return;
    }
    state_->open(nullptr);
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::loopback(int frequency, int maxVoices) {
    auto state = std::make_unique<State>();
    state->loopback = true;
    state->frequency = frequency;
    state->maxVoices = std::max(1, maxVoices);
    // Built before the checks, so each failure below returns a silent output rather than null. The
    // constructor is private, which rules out make_unique.
    std::unique_ptr<OpenAlOutput> output(new OpenAlOutput(std::move(state)));
    State& s = *output->state_;
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        s.goSilent("OpenAL has no loopback device");
        return output;
    }
    s.device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!s.device || frequency <= 0 ||
        alcIsRenderFormatSupportedSOFT(s.device, frequency, ALC_STEREO_SOFT, ALC_SHORT_SOFT) != ALC_TRUE) {
        s.goSilent("OpenAL can't open a stereo 16-bit loopback device at " + std::to_string(frequency) + " Hz");
        return output;
    }
    // No head-related filtering: plain stereo panning, the same on every machine.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
    s.open(attributes);
    return output;
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
OpenAlOutput::~OpenAlOutput() = default;

bool OpenAlOutput::silent() const { return state_->context == nullptr; }
bool OpenAlOutput::isLoopback() const { return state_->loopback; }
int OpenAlOutput::frequency() const { return state_->frequency; }
bool OpenAlOutput::suspended() const { return state_->suspended; }
size_t OpenAlOutput::bufferCount() const {
    return static_cast<size_t>(std::count_if(state_->buffers.begin(), state_->buffers.end(),
                                             [](const auto& entry) { return entry.second.name != 0; }));
}

size_t OpenAlOutput::voiceCount() const {
    return static_cast<size_t>(
        std::count_if(state_->slots.begin(), state_->slots.end(), [](const State::Slot& s) { return s.voice != 0; }));
}

void OpenAlOutput::render(const AudioSystem& audio, float deltaSeconds) { state_->render(audio, deltaSeconds); }

void OpenAlOutput::setSuspended(bool suspended) {
    State& s = *state_;
    if (s.suspended == suspended) return;
    // Set before the context check, so a silent output reports the state as well.
    s.suspended = suspended;
    if (!s.makeCurrent()) return;
    if (suspended) {
        for (State::Slot& slot : s.slots)
            if (slot.voice) alSourcePause(slot.source);
        alListenerf(AL_GAIN, 0.0f);
        // A loopback device mixes only on request, so it isn't paused; the paused sources and zero
        // gain make it render silence.
        if (!s.loopback && alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device") == ALC_TRUE)
            alcDevicePauseSOFT(s.device);
    } else {
        if (!s.loopback && alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device") == ALC_TRUE)
            alcDeviceResumeSOFT(s.device);
        alListenerf(AL_GAIN, 1.0f);
        // Paused sources play on at the next render(), moved to where the model is by then.
    }
}

std::vector<float> OpenAlOutput::renderSamples(int frames) {
    State& s = *state_;
    if (frames <= 0) return {};
    if (!s.context) return std::vector<float>(static_cast<size_t>(frames) * 2, 0.0f);
    if (!s.loopback) return {};
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    s.makeCurrent();
    alcRenderSamplesSOFT(s.device, pcm.data(), frames);
    std::vector<float> out(pcm.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](int16_t v) { return static_cast<float>(v) / 32768.0f; });
    return out;
}

float OpenAlOutput::highPassGainLF(float cutoffFrequency) {
    const float lo = HighPassFilter::kMinCutoff;
    const float hi = HighPassFilter::kMaxCutoff;
    const float c = std::isfinite(cutoffFrequency) ? math::clamp(cutoffFrequency, lo, hi) : lo;
    // The share of the range's octaves below the cut-off, 0..1. About 469 Hz lies halfway between
    // 10 and 22000, giving 1 - 0.5 * 0.7 = 0.65.
    const float octaves = std::log2(c / lo) / std::log2(hi / lo);
    return 1.0f - octaves * (1.0f - kMinHighPassGainLF);
}

}  // namespace engine
