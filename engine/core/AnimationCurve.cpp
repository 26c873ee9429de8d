/*
 * Keeps keyframes in strictly increasing time order and interpolates between them. autoTangent_
 * runs parallel to keys_, so each insert or erase on one is repeated at the same index on the
 * other. addKey() sets the flag, which lets later inserts recompute that key's slope, while the
 * constructor and moveKey() leave it off to preserve the caller's tangents.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

bool earlier(const Keyframe& key, float time) { return key.time < time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // NaN times go first, because they would break the ordering that the sort relies on.
    std::erase_if(keys, [](const Keyframe& k) { return std::isnan(k.time); });
    // Stable, so among equal times the key given first stays in front and is the one unique keeps.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    keys_ = std::move(keys);
    autoTangent_.assign(keys_.size(), false);
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    // Swapped ends work too: both differences change sign, and the constructor sorts the keys.
    // From (0, 0) to (2, 10) the slope is 5.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe{timeStart, valueStart, slope, slope},
                           Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

// Needs at least one key. An end key stands in for its missing neighbour; between (0, 0) and (2,
// 4) the middle key gets slope 2, whatever its own value.
void AnimationCurve::smoothTangents(std::size_t i) {
    const std::size_t last = keys_.size() - 1;
    const Keyframe& before = keys_[i == 0 ? 0 : i - 1];
    const Keyframe& after = keys_[i == last ? last : i + 1];
    const float slope = after.time > before.time ? (after.value - before.value) / (after.time - before.time) : 0.0f;
    keys_[i].inTangent = slope;
    keys_[i].outTangent = slope;
}

int AnimationCurve::addKey(float time, float value) {
    if (std::isnan(time)) return -1;
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), time, earlier);
    if (it != keys_.end() && it->time == time) return -1;
    const auto index = static_cast<std::size_t>(it - keys_.begin());
    keys_.insert(it, Keyframe{time, value, 0.0f, 0.0f});
    autoTangent_.insert(autoTangent_.begin() + static_cast<std::ptrdiff_t>(index), true);

    smoothTangents(index);
    // An insert changes the neighbours of these two keys only, so no others need new slopes.
    if (index > 0 && autoTangent_[index - 1]) smoothTangents(index - 1);
    if (index + 1 < keys_.size() && autoTangent_[index + 1]) smoothTangents(index + 1);
    return static_cast<int>(index);
}

int AnimationCurve::moveKey(int index, const Keyframe& key) {
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size() || std::isnan(key.time)) return -1;
    const auto old = keys_.begin() + index;
    Keyframe placed = key;
    const bool clash = std::any_of(keys_.begin(), keys_.end(), [&](const Keyframe& k) {
        return &k != &*old && k.time == key.time;
    });
    if (clash) placed.time = old->time;

    // Erased before the search, so the position found is already the final index: with times 0, 1,
    // 2, moving key 0 to 1.5 returns 1.
    keys_.erase(old);
    autoTangent_.erase(autoTangent_.begin() + index);
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), placed.time, earlier);
    const auto newIndex = static_cast<std::size_t>(it - keys_.begin());
    keys_.insert(it, placed);
    autoTangent_.insert(autoTangent_.begin() + static_cast<std::ptrdiff_t>(newIndex), false);
    return static_cast<int>(newIndex);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
    // With both ends handled, the search below finds a key with another before it.
    if (time >= keys_.back().time) return keys_.back().value;

    // keys_[i] is the last key at or before time, keys_[i + 1] the first one after it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // An infinite tangent would turn the sum below into infinity or NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per time unit while s runs 0..1, hence the factor dt. Halfway from (0, 0) to
    // (2, 10) with slopes 5: 1.25 + 5 - 1.25 = 5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
