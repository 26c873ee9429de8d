#pragma once
// A curve through keyframes, evaluated as a cubic Hermite spline between neighbouring keys.
// Used for tuning tables such as engine torque over speed.
#include <cstddef>
#include <vector>

namespace engine {

// A point on the curve with its slope (value per time unit) arriving and leaving.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of several keys at the same time the first is kept and keys with a
    // NaN time are dropped. Their tangents are kept as given.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); one key if the times match.
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A flat line at value from timeStart to timeEnd; one key if the times match.
    static AnimationCurve constant(float timeStart, float timeEnd, float value);

    // Inserts a key in time order and returns its index, or -1 if a key already sits at exactly
    // that time (or time is NaN). The new key gets smooth tangents: the slope through its
    // neighbours, one-sided at either end, flat when alone. Neighbours that were themselves added
    // by addKey are re-smoothed to account for it; other keys keep their tangents.
    int addKey(float time, float value);
    // Replaces key `index` by `key`, tangents as given, and returns its index after re-sorting by
    // time. If another key already sits at key.time, the replaced key keeps its old time instead.
    // Returns -1 and changes nothing if index is out of range or key.time is NaN.
    int moveKey(int index, const Keyframe& key);

    // The curve's value at time: 0 without keys; before the first key and after the last one the
    // value of that end key is held. A segment with an infinite tangent holds its left value (a step).
    float evaluate(float time) const;

    // The number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    std::size_t size() const { return keys_.size(); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    const Keyframe& operator[](std::size_t index) const { return keys_[index]; }

private:
    // Recomputes the tangents of key i as the slope through its neighbours.
    void smoothTangents(std::size_t i);

    std::vector<Keyframe> keys_;        // strictly increasing times
    std::vector<bool> autoTangent_;     // per key: tangents were computed by addKey
};

}  // namespace engine
