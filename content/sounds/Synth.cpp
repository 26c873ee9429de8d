/*
 * Finishes raw sample buffers as clips: loops are only levelled, one-shots are levelled and then
 * faded, and both end in makeClip, which stamps the shared sample rate.
 */
#include "content/sounds/Synth.h"

#include <memory>

namespace content::sounds {

engine::ClipPtr makeClip(std::string name, dsp::Samples samples, int channels) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = dsp::kRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

engine::ClipPtr loopClip(std::string name, dsp::Samples samples, float level, int channels) {
    dsp::normalise(samples, level);
    return makeClip(std::move(name), std::move(samples), channels);
}

engine::ClipPtr oneShotClip(std::string name, dsp::Samples samples, float level, float fadeInSeconds,
                            float fadeOutSeconds) {
    // Fading after levelling means a peak inside a fade window, such as an onset at frame 0, ends
    // up below `level`.
    dsp::normalise(samples, level);
    dsp::fadeEdges(samples, fadeInSeconds, fadeOutSeconds);
    return makeClip(std::move(name), std::move(samples));
}

}  // namespace content::sounds
