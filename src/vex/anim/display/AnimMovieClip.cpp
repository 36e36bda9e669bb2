/*
 * Plays a list of frames by rearranging display objects that were made beforehand. The constructor
 * ties each child record to a pool, and showFrame then empties the clip and refills it from those
 * pools. _startFrame and _endFrame bound the playing range: goTo sets them, play rewinds to just
 * before the start, and each update moves one frame on. Being in the frame driver's list is what
 * makes a clip advance, so play and stop work by joining and leaving it.
 */
#include "vex/anim/display/AnimMovieClip.h"

#include <algorithm>

#include "engine/text/TextField.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "vex/anim/AnimUpdateManager.h"

namespace vex::anim::display {

AnimMovieClip::AnimMovieClip(const platform::Json& frames, const platform::Json& labels,
                             Pools displayObjects)
    : _displayObjects(std::move(displayObjects)) {
    _useIndexs.assign(_displayObjects.size(), 0);
    if (frames.is_array()) {
        _frames.reserve(frames.size());
        for (const platform::Json& frame : frames) {
            // The frame is added before its type is checked, so a malformed one becomes an empty
            // frame and later frames keep their numbers.
            std::vector<FrameRecord>& records = _frames.emplace_back();
            if (!frame.is_array()) continue;
            records.reserve(frame.size());
            for (const platform::Json& item : frame) {
                // The name is resolved to a pool index once, so showing a frame compares no
                // strings. An unmatched name keeps -1 and raises an error only when its frame is
                // shown.
                FrameRecord r{ChildRecord::parse(item), -1};
                for (size_t p = 0; p < _displayObjects.size(); ++p) {
                    if (_displayObjects[p].first == r.record.name) {
                        r.pool = static_cast<int32_t>(p);
                        break;
                    }
                }
                records.push_back(std::move(r));
            }
        }
    }
    if (labels.is_array()) {
        for (const platform::Json& entry : labels) {
            Label label;
            if (entry.is_array()) {
                if (entry.size() > 0 && !entry[0].is_null())
                    label.name = platform::toString(entry[0]);
                label.first = entry.size() > 1 ? platform::toInt32(entry[1]) : 0;
                label.last = entry.size() > 2 ? platform::toInt32(entry[2]) : 0;
            }
            _labels.push_back(std::move(label));
        }
    }
    // Must precede play, which puts the clip in the driver with this range. Three frames give the
    // range 0 to 2.
    _endFrame = totalFrames() - 1;
    play();
}

AnimMovieClip::~AnimMovieClip() = default;

// Leaves the range alone, so a playing clip carries on from this frame towards the current
// _endFrame.
void AnimMovieClip::setCurrentFrame(int32_t value) {
    _currentFrame = value;
    showFrame();
}

void AnimMovieClip::showFrame() {
    clearChild();
    if (_currentFrame < 0 || _currentFrame >= totalFrames()) return;
    // Each pool is handed out from its first object again. Two records named "leaf" in one frame
    // take pool[0] and pool[1]; a third needs a pool of at least three.
    std::fill(_useIndexs.begin(), _useIndexs.end(), 0u);
    for (const FrameRecord& r : _frames[_currentFrame]) {
        if (r.pool < 0) {
            throw platform::RangeError("The movie clip has no objects of the symbol '" +
                                       r.record.name + "'.");
        }
        const auto& pool = _displayObjects[r.pool].second;
        const uint32_t k = _useIndexs[r.pool];
        if (k >= pool.size()) {
            throw platform::RangeError("The movie clip has too few objects of the symbol '" +
                                       r.record.name + "'.");
        }
        DisplayObject* object = pool[k].get();
        r.record.applyPlacement(*object);
        addQuiackChild(object);
        if (r.record.kind == "text") {
            // The record's kind and the kind the pool was built with come from separate parts of
            // the data, so the cast checks that the object really is a text field.
            if (auto* field = dynamic_cast<engine::text::TextField*>(object)) {
                r.record.applyText(*field);
            }
        }
        _useIndexs[r.pool] = k + 1;
    }
}

// For the range 0 to 2, play sets -1, three updates show 0, 1 and 2, and the fourth passes the
// end. A looping clip shows frame 0 in that same step, so no frame event is lost between rounds.
void AnimMovieClip::update() {
    _currentFrame += 1;
    if (_currentFrame <= _endFrame) {
        showFrame();
        return;
    }
    // Keeps this clip alive while its callback may dispose it or drop it from the driver.
    platform::Ref<AnimMovieClip> self(this);
    // Runs before _loop and the range are read, so a callback that changes them affects this very
    // step.
    if (_completeFunction) _completeFunction(static_cast<platform::Object*>(this));
    if (_loop) {
        _currentFrame = _startFrame;
        if (_startFrame != _endFrame) {
            showFrame();
        } else {
            // A range of one frame has nothing to advance to, so the clip leaves the driver even
            // though it loops.
            _isPlay = false;
            AnimUpdateManager::removeAnimMovieClip(this);
        }
    } else {
        // The last frame stays on display; only the position is rewound, to just before the start
        // of the range.
        _currentFrame = _startFrame - 1;
        _isPlay = false;
        AnimUpdateManager::removeAnimMovieClip(this);
    }
}

// Shows nothing itself: the first frame of the range appears with the next update. The range set
// by goTo is kept.
void AnimMovieClip::play() {
    _isPlay = true;
    _currentFrame = _startFrame - 1;
    AnimUpdateManager::addAnimMovieClip(this);
    for (auto& [key, pool] : _displayObjects) {
        // rfind with position 0 tests only the start of the name. The name does not prove the
        // type, so the cast below decides, and clips that are not shown at the moment are started
        // too.
        if (key.rfind("mc", 0) != 0) continue;
        for (auto& object : pool) {
            if (auto* clip = dynamic_cast<AnimMovieClip*>(object.get())) clip->play();
        }
    }
}

void AnimMovieClip::stop() {
    _isPlay = false;
    AnimUpdateManager::removeAnimMovieClip(this);
}

void AnimMovieClip::goTo(const std::string& label) {
    const std::optional<Label> entry = getLabelData(label);
    if (!entry) throw platform::ArgumentError("The movie clip has no label '" + label + "'.");
    _currentLabel = entry->name;
    _startFrame = _currentFrame = entry->first;
    _endFrame = entry->last;
    showFrame();
}

void AnimMovieClip::goTo(int32_t frame) {
    _startFrame = 0;
    _endFrame = totalFrames() - 1;
    _currentFrame = frame;
    showFrame();
}

void AnimMovieClip::gotoAndStop(const std::string& label) {
    // Going first means that an unknown label throws before stop, and a playing clip simply plays
    // on.
    goTo(label);
    stop();
}

void AnimMovieClip::gotoAndStop(int32_t frame) {
    goTo(frame);
    stop();
}

void AnimMovieClip::gotoAndPlay(const std::string& label) {
    // For a label starting at 10, goTo shows frame 10, play sets the position to 9, and the next
    // update shows 10 again.
    goTo(label);
    play();
}

void AnimMovieClip::gotoAndPlay(int32_t frame) {
    goTo(frame);
    play();
}

std::optional<AnimMovieClip::Label> AnimMovieClip::getLabelData(const std::string& label) const {
    for (const Label& entry : _labels) {
        if (entry.name == label) return entry;
    }
    return std::nullopt;
}

std::vector<std::string> AnimMovieClip::labels() const {
    std::vector<std::string> names;
    names.reserve(_labels.size());
    for (const Label& entry : _labels) names.push_back(entry.name);
    return names;
}

void AnimMovieClip::dispose() {
    if (_disposed) return;
    // Set before any other work, so that a nested call to dispose returns at once.
    _disposed = true;
    // stop drops the driver's reference, which may be the last one; this one keeps the clip alive
    // to the end of the method.
    platform::Ref<AnimMovieClip> self(this);
    stop();
    // The children are pooled objects: each is disposed once, below, with its pool (a nested
    // clip's dispose takes it and its own nested clips off the driver).
    clearChild();
    // The pools are taken out of the member first, so the loop does not depend on _displayObjects
    // while foreign dispose code runs.
    Pools pools = std::move(_displayObjects);
    _displayObjects.clear();
    _useIndexs.clear();
    for (auto& [key, pool] : pools) {
        for (auto& object : pool) object->dispose();
    }
    Sprite::dispose();
}

}  // namespace vex::anim::display
