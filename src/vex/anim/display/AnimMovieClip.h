#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Sprite.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "vex/anim/ChildRecord.h"

namespace vex::anim::display {

// Shows, frame by frame, the frames of a movie-clip symbol: each frame is a list of child
// records that place display objects from the clip's pools (made once, when the clip is built).
// The frame driver (AnimUpdateManager) steps a playing clip by one frame per native frame.
// Children come and go with the container's event-free operations.
class AnimMovieClip : public engine::display::Sprite {
public:
    static constexpr double ANGLE_TO_RADIAN = ChildRecord::ANGLE_TO_RADIAN;

    // Symbol name -> that symbol's pooled display objects, in the order the pools were made.
    using Pools = std::vector<std::pair<std::string, std::vector<platform::Ref<DisplayObject>>>>;

    // frames: one array of child records per frame; labels: entries [name, first, last]. The
    // clip starts playing (and so do the clips in pools whose name begins with "mc").
    AnimMovieClip(const platform::Json& frames, const platform::Json& labels, Pools displayObjects);
    ~AnimMovieClip() override;
    PLATFORM_CLASS_NAME("vex.anim.display::AnimMovieClip")

    // One step of the frame driver: the next frame of the range, or the end of the range
    // (completion callback, then loop or stop).
    void update();
    int32_t currentFrame() const { return _currentFrame; }
    // Shows that frame. A frame outside the clip has no records and leaves the clip empty.
    // RangeError when a record names a symbol without a pooled object left for it.
    void setCurrentFrame(int32_t value);

    // Restarts the range and registers this clip and its nested clips with the frame driver.
    void play();
    // Leaves the frame driver; nested clips go on; the frame shown stays.
    void stop();
    // A label: its range, and its first frame is shown. ArgumentError for an unknown label,
    // before anything changes.
    void goTo(const std::string& label);
    // A frame number: the whole clip becomes the range and that frame is shown.
    void goTo(int32_t frame);
    void gotoAndStop(const std::string& label);
    void gotoAndStop(int32_t frame);
    void gotoAndPlay(const std::string& label);
    void gotoAndPlay(int32_t frame);

    struct Label {
        std::string name;
        int32_t first = 0;
        int32_t last = 0;
    };
    // The first label entry of that name, or none.
    std::optional<Label> getLabelData(const std::string& label) const;

    bool isPlay() const { return _isPlay; }
    bool loop() const { return _loop; }
    void setLoop(bool value) { _loop = value; }
    // Called with the clip each time it passes the end of its range.
    void setCompleteFunction(platform::Function value) { _completeFunction = std::move(value); }
    int32_t totalFrames() const { return static_cast<int32_t>(_frames.size()); }
    // The label names, in entry order.
    std::vector<std::string> labels() const;
    const std::string& currentLabel() const { return _currentLabel; }
    const Pools& displayObjects() const { return _displayObjects; }

    // Leaves the frame driver, stops and unregisters every nested clip, and disposes every
    // pooled object once (shown or not), then the sprite.
    void dispose() override;

private:
    struct FrameRecord {
        ChildRecord record;
        int32_t pool;  // index into _displayObjects; -1: no pooled objects of that name
    };
    void showFrame();

    std::vector<std::vector<FrameRecord>> _frames;
    std::vector<Label> _labels;
    Pools _displayObjects;
    int32_t _startFrame = 0;
    int32_t _endFrame = 0;
    int32_t _currentFrame = -1;
    std::string _currentLabel;
    bool _isPlay = false;
    bool _loop = true;
    platform::Function _completeFunction;
    // Per pool, how many of its objects the frame being shown has used (kept, not reallocated).
    std::vector<uint32_t> _useIndexs;
    bool _disposed = false;
};

}  // namespace vex::anim::display
