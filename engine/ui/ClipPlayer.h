#pragma once
// Plays named animation clips on an interface subtree. A clip is a set of tracks, each a
// keyframed curve driving one property of one element: the anchored position (x, y), the
// scale (x, y), the rotation, or the alpha of a canvas group (added to the element when it
// has none). A track's path names a descendant ("Panel/Title", as Transform::find takes
// it); empty means the player's own object. A clip lasts until its last key.
//
// One clip plays at a time: play() applies the clip's first frame at once, update()
// advances it by scaled time or, with useRealTime, by real time (so it runs while the game
// is frozen). At the end the last frame is applied, the clip stops and `finished` is raised
// with its name; a looping clip wraps instead. With playAutomatically the default clip (or
// the first one added) starts when the player starts.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::ui {

enum class ClipProperty { PositionX, PositionY, ScaleX, ScaleY, Rotation, Alpha };

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::PositionX;
    AnimationCurve curve;
};

struct UiClip {
    std::string name;
    std::vector<ClipTrack> tracks;
    bool loop = false;

    // The time of the last key of any track.
    float length() const;
};

class ClipPlayer : public ComponentT<ClipPlayer> {
public:
    bool playAutomatically = false;
    std::string defaultClip;
    bool useRealTime = false;
    float speed = 1.0f;
    WidgetEvent<const std::string&> finished;

    // Adds or replaces the clip of that name.
    void addClip(UiClip clip);
    bool hasClip(std::string_view name) const;
    const UiClip* clip(std::string_view name) const;
    const std::vector<UiClip>& clips() const { return clips_; }

    // Starts a clip from its beginning; an unknown name is refused with a log line.
    bool play(std::string_view name);
    // Stops where it is, without the end event.
    void stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool isPlaying(std::string_view name) const;
    const std::string& currentClip() const;
    float clipTime() const { return time_; }
    // Applies the current clip at a time (seconds from its start).
    void sample(float seconds);

    void start() override;
    void update() override;

private:
    void apply(const UiClip& clip, float t);

    std::vector<UiClip> clips_;
    int playing_ = -1;
    int current_ = -1;
    float time_ = 0.0f;
};

}  // namespace engine::ui
