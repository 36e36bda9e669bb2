/*
 * Keeps a native entry field, a hidden measuring field and a snapshot image in step with the
 * editor's properties. Setters store a value and invalidate; draw then runs commit, which pushes
 * styles and text into both fields, the auto-sizing, and layout, which places the field and renews
 * the snapshot. Events of the native field come back through onStageText, which updates the text
 * and the focus state and invalidates again. Focus and selection requests that arrive before the
 * field reports "complete" wait in members until layout ends with doPendingActions. The native
 * objects are created on joining the stage and disposed on leaving it.
 */
#include "toolkit/controls/text/StageTextTextEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/Text16.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "toolkit/core/Numbers.h"

namespace toolkit::controls::text {

using platform::make;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Rounds halves upwards, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3. Positions therefore step evenly across zero.
double nearest(double v) {
    return std::floor(v + 0.5);
}

// May return null, so callers check the result and fall back to a scale of 1 or skip the work.
engine::core::Engine* engineNow() {
    return engine::core::Engine::current();
}

}  // namespace

// The old position starts as NaN, which compares unequal to everything, so it counts as changed
// until a real position has been recorded.
StageTextTextEditor::StageTextTextEditor() : mOldGlobalX(kNaN), mOldGlobalY(kNaN) {
    // Weak: the native field can outlive the editor.
    mStageTextListener = platform::Function::weak(this, &StageTextTextEditor::onStageText);
    // The listener is kept in a member because removing it on leaving the stage needs the same
    // function that was added.
    mFrameListener = platform::Function::weak(this, &StageTextTextEditor::hideWhenNotDrawn);
    addEventListener(engine::events::Event::ADDED_TO_STAGE, [this] {
        engine::core::Engine* e = engineNow();
        // Without an engine or a native stage no field is made; commit and layout then return
        // early on the null mStageText.
        if (!e || !e->nativeStage()) return;
        if (!mMeasureTextField) {
            mMeasureTextField = make<platform::text::TextField>();
            mMeasureTextField->setVisible(false);
            mMeasureTextField->setAutoSize(platform::text::TextField::AUTO_SIZE_LEFT);
            platform::text::TextFormat f(std::nullopt, 11.0, 0x000000u, false, false, false);
            // Only a starting format: refreshStageTextProperties copies it and overwrites colour,
            // size, weight, posture and alignment with the editor's own values.
            mMeasureTextField->setDefaultTextFormat(&f);
        }
        if (!mMeasureTextField->parent()) e->nativeStage()->addChild(mMeasureTextField.get());
        createStageText();
        // The per-frame check runs only while the editor is on the stage; the handler below
        // removes it before the content goes.
        addEventListener(engine::events::Event::ENTER_FRAME, mFrameListener);
    });
    addEventListener(engine::events::Event::REMOVED_FROM_STAGE, [this] {
        removeEventListener(engine::events::Event::ENTER_FRAME, mFrameListener);
        disposeContent();
    });
}

// The measuring field is a child of the native stage, not of the editor, so it has to be taken off
// there explicitly.
StageTextTextEditor::~StageTextTextEditor() {
    if (mMeasureTextField && mMeasureTextField->parent())
        mMeasureTextField->parent()->removeChild(mMeasureTextField.get());
    disposeStageText();
}

// Built once, on the first call, with the table of ToolkitControl as its parent, so inherited
// properties are found too.
const platform::PropertyTable& StageTextTextEditor::propertyTable() {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(&ToolkitControl::propertyTable());
        using C = StageTextTextEditor;
        // Writes by name go through the public setters, so they invalidate the editor just as
        // direct calls do.
        t.add<C>("text", &C::text, &C::setText)
            .add<C>("displayAsPassword", &C::displayAsPassword, &C::setDisplayAsPassword)
            .add<C>("maxChars", &C::maxChars, &C::setMaxChars)
            .add<C>("restrict", &C::restrict, &C::setRestrict)
            .add<C>("isEditable", &C::isEditable, &C::setIsEditable)
            .add<C>("color", &C::color, &C::setColor)
            .add<C>("fontFamily", &C::fontFamily, &C::setFontFamily)
            .add<C>("fontSize", &C::fontSize, &C::setFontSize)
            .add<C>("fontWeight", &C::fontWeight, &C::setFontWeight)
            .add<C>("textAlign", &C::textAlign, &C::setTextAlign)
            .add<C>("multiline", &C::multiline, &C::setMultiline)
            .add<C>("fontPosture", &C::fontPosture, &C::setFontPosture)
            .add<C>("autoCapitalize", &C::autoCapitalize, &C::setAutoCapitalize)
            .add<C>("autoCorrect", &C::autoCorrect, &C::setAutoCorrect)
            .add<C>("locale", &C::locale, &C::setLocale)
            .add<C>("returnKeyLabel", &C::returnKeyLabel, &C::setReturnKeyLabel)
            .add<C>("softKeyboardType", &C::softKeyboardType, &C::setSoftKeyboardType);
        return t;
    }();
    return table;
}

const platform::PropertyTable* StageTextTextEditor::properties() const {
    return &propertyTable();
}

// An equal value stops here, so text that comes back unchanged raises no second "change". The
// event goes out at once, before the next commit has put the new text into the native field.
void StageTextTextEditor::setText(std::string value) {
    if (value == mText) return;
    mText = std::move(value);
    invalidate(INVALIDATION_FLAG_DATA);
    dispatchEventWith("change");
}

// Each generated setter ignores an equal value and otherwise only marks the styles invalid.
// Several changes in a row thus reach the native fields together, in one
// refreshStageTextProperties.
#define STYLE_SETTER(Name, Type, field)          \
    void StageTextTextEditor::Name(Type value) { \
        if (field == value) return;              \
        field = std::move(value);                \
        invalidate(INVALIDATION_FLAG_STYLES);    \
    }
STYLE_SETTER(setDisplayAsPassword, bool, mDisplayAsPassword)
STYLE_SETTER(setMaxChars, int32_t, mMaxChars)
STYLE_SETTER(setRestrict, std::string, mRestrict)
STYLE_SETTER(setIsEditable, bool, mIsEditable)
STYLE_SETTER(setColor, uint32_t, mColor)
STYLE_SETTER(setFontFamily, std::string, mFontFamily)
STYLE_SETTER(setFontSize, int32_t, mFontSize)
STYLE_SETTER(setFontWeight, std::string, mFontWeight)
STYLE_SETTER(setTextAlign, std::string, mTextAlign)
STYLE_SETTER(setMultiline, bool, mMultiline)
STYLE_SETTER(setFontPosture, std::string, mFontPosture)
STYLE_SETTER(setAutoCapitalize, std::string, mAutoCapitalize)
STYLE_SETTER(setAutoCorrect, bool, mAutoCorrect)
STYLE_SETTER(setLocale, std::string, mLocale)
STYLE_SETTER(setReturnKeyLabel, std::string, mReturnKeyLabel)
STYLE_SETTER(setSoftKeyboardType, std::string, mSoftKeyboardType)
#undef STYLE_SETTER

void StageTextTextEditor::setX(double value) {
    ToolkitControl::setX(value);
    // This flag makes layout move the native field's viewport; by itself it does not ask for a new
    // snapshot, as the picture moves with the display tree.
    invalidate(INVALIDATION_FLAG_POSITION);
}

void StageTextTextEditor::setY(double value) {
    ToolkitControl::setY(value);
    invalidate(INVALIDATION_FLAG_POSITION);
}

// Needs mMultiline to be current, since the field receives it only here, as a construction option.
// Clearing the complete flag makes setFocus and selectRange queue their requests until the new
// field reports "complete".
void StageTextTextEditor::createStageText() {
    mStageTextIsComplete = false;
    // This platform has no text-entry widget of its own: the native-field stand-in serves.
    platform::Json options = {{"multiline", mMultiline}};
    mStageText = make<toolkit::text::StageTextField>(platform::Value::fromJson(options));
    mStageText->setVisible(false);
    for (const char* type : {"change", "keyDown", "keyUp", "focusIn", "focusOut", "complete"})
        mStageText->addEventListener(type, mStageTextListener);
    // A new field knows none of the editor's values, so everything is marked invalid to have
    // styles, text and viewport applied to it.
    invalidate(INVALIDATION_FLAG_ALL);
}

// Can be called repeatedly, as a null field returns at once. The listeners go first so that
// nothing raised while the field is torn down reaches onStageText; the list of types must match
// the one in createStageText.
void StageTextTextEditor::disposeStageText() {
    if (!mStageText) return;
    for (const char* type : {"change", "keyDown", "keyUp", "focusIn", "focusOut", "complete"})
        mStageText->removeEventListener(type, mStageTextListener);
    mStageText->setStage(nullptr);
    mStageText->dispose();
    mStageText = nullptr;
}

void StageTextTextEditor::disposeContent() {
    if (mMeasureTextField) {
        if (mMeasureTextField->parent())
            mMeasureTextField->parent()->removeChild(mMeasureTextField.get());
        mMeasureTextField = nullptr;
    }
    disposeStageText();
    if (mTextSnapshot) {
        // The texture is disposed while the image still gives access to it.
        if (mTextSnapshot->texture()) mTextSnapshot->texture()->dispose();
        removeChild(mTextSnapshot.get(), true);
        mTextSnapshot = nullptr;
    }
    // The listeners are already gone, so no "focusOut" can reset this flag any more.
    mStageTextHasFocus = false;
}

void StageTextTextEditor::dispose() {
    disposeContent();
    ToolkitControl::dispose();
}

// The order matters: commit brings styles and text into the measuring field, auto-sizing measures
// with them, and layout needs the resulting size for the viewport and the snapshot.
void StageTextTextEditor::draw() {
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    commit();
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    layout(sizeInvalid);
}

void StageTextTextEditor::commit() {
    if (!mStageText) return;
    bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    // The former value is put back at the end instead of false, so a nested call does not lift the
    // guard of an outer one. While it is set, "change" events caused by the editor's own writes
    // are not taken as typing.
    bool oldIgnore = mIgnoreStageTextChanges;
    mIgnoreStageTextChanges = true;
    if (stylesInvalid) refreshStageTextProperties();
    if (dataInvalid) {
        // After typing both texts already match, so the field is not written and its caret is left
        // alone.
        if (mStageText->text() != mText) {
            // Replacing the text can disturb the selection, so the present one is queued for
            // doPendingActions, unless a requested selection is already waiting.
            if (mPendingSelectionStartIndex < 0) {
                mPendingSelectionStartIndex = mStageText->selectionActiveIndex();
                mPendingSelectionEndIndex = mStageText->selectionAnchorIndex();
            }
            mStageText->setText(mText);
        }
        // Takes the text from the native field, not from mText, so that what the field really
        // holds is measured.
        if (mMeasureTextField) mMeasureTextField->setText(mStageText->text());
    }
    mIgnoreStageTextChanges = oldIgnore;
    // Depends on the enabled state as well as on the style, hence the two flags.
    if (stylesInvalid || stateInvalid) mStageText->setEditable(mIsEditable && isEnabled());
}

void StageTextTextEditor::refreshStageTextProperties() {
    // The line mode is fixed when the field is created, so a change of it needs a new field before
    // the other properties are set.
    if (mStageText->multiline() != mMultiline) {
        disposeStageText();
        createStageText();
    }
    double scale = engineNow() ? engineNow()->contentScaleFactor() : 1.0;
    mStageText->setAutoCapitalize(mAutoCapitalize);
    mStageText->setAutoCorrect(mAutoCorrect);
    mStageText->setColor(mColor);
    mStageText->setDisplayAsPassword(mDisplayAsPassword);
    mStageText->setFontFamily(mFontFamily);
    mStageText->setFontPosture(mFontPosture);
    // The native field works in screen pixels: size 11 at scale 1.5 is 16.5 and is cut to 16. The
    // measuring field below keeps the unscaled size, because its results are in the editor's own
    // units.
    mStageText->setFontSize(static_cast<int32_t>(mFontSize * scale));
    mStageText->setFontWeight(mFontWeight);
    mStageText->setLocale(mLocale);
    mStageText->setMaxChars(mMaxChars);
    mStageText->setRestrict(mRestrict);
    mStageText->setReturnKeyLabel(mReturnKeyLabel);
    mStageText->setSoftKeyboardType(mSoftKeyboardType);
    mStageText->setTextAlign(mTextAlign);
    if (!mMeasureTextField) return;
    mMeasureTextField->setDisplayAsPassword(mDisplayAsPassword);
    mMeasureTextField->setMaxChars(mMaxChars);
    mMeasureTextField->setRestrict(mRestrict);
    mMeasureTextField->setWordWrap(mMultiline);
    mMeasureTextField->setMultiline(mMultiline);
    platform::text::TextFormat f = *mMeasureTextField->defaultTextFormat();
    f.color = mColor;
    // An empty family keeps the font that the format already has.
    if (!mFontFamily.empty()) f.font = mFontFamily;
    f.size = mFontSize;
    f.bold = mFontWeight == "bold";
    f.italic = mFontPosture == "italic";
    f.align = mTextAlign == "start" ? "left" : mTextAlign == "end" ? "right" : mTextAlign;
    mMeasureTextField->setDefaultTextFormat(&f);
    // The default format alone covers text set later; this call restyles the text already present.
    mMeasureTextField->setTextFormat(&f);
}

// With both explicit sizes known they are returned without touching the fields. Otherwise commit
// runs first, because pending styles or text would make the measurement stale.
Point StageTextTextEditor::measureText(Point* result) {
    Point p;
    if (!mMeasureTextField) {
        p = Point(0, 0);
    } else if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) {
        p = Point(explicitWidth, explicitHeight);
    } else {
        commit();
        p = measure();
    }
    if (result) *result = p;
    return p;
}

Point StageTextTextEditor::measure() {
    if (!mMeasureTextField) return Point(0, 0);
    mMeasureTextField->setAutoSize(platform::text::TextField::AUTO_SIZE_LEFT);
    // An explicit width wins; otherwise the measured one is limited to the range. For a measured
    // 250 with limits 50 and 200 the result is 200.
    double w = !std::isnan(explicitWidth)
                   ? explicitWidth
                   : std::max(minWidth(), std::min(maxWidth(), mMeasureTextField->width()));
    // Set before the height is read, since wrapped text gets taller as the width shrinks.
    mMeasureTextField->setWidth(w);
    double h = !std::isnan(explicitHeight)
                   ? explicitHeight
                   : std::max(minHeight(), std::min(maxHeight(), mMeasureTextField->height()));
    // Puts the field back to the editor's actual size, because setFocus and caretAtLineEnd use it
    // to find the character under a tap.
    mMeasureTextField->setAutoSize(platform::text::TextField::AUTO_SIZE_NONE);
    mMeasureTextField->setWidth(actualWidth);
    mMeasureTextField->setHeight(actualHeight);
    return Point(w, h);
}

bool StageTextTextEditor::autoSizeIfNeeded() {
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) return false;
    Point p = measure();
    return setSizeInternal(p.x, p.y, false);
}

Point StageTextTextEditor::stagePosition() const {
    engine::core::Engine* e = engineNow();
    if (!e || !stage()) return Point(0, 0);
    platform::geom::Matrix m = getTransformationMatrix(stage());
    return m.transformPoint(Point(0, 0));
}

void StageTextTextEditor::refreshViewPort() {
    engine::core::Engine* e = engineNow();
    if (!e || !mStageText) return;
    Rectangle port = e->viewPort();
    Rectangle r = mStageText->viewPort();
    // The field joins the native stage here, not on creation; until then render leaves it alone.
    if (!mStageText->stage()) mStageText->setStage(e->nativeStage());
    Point p = stagePosition();
    mOldGlobalX = p.x;
    mOldGlobalY = p.y;
    double s = e->contentScaleFactor();
    // Goes from stage units to native pixels: with a port at 10, a position of 20.3 and scale 2
    // the sum is 50.6, rounded to 51.
    r.x = nearest(port.x + p.x * s);
    r.y = nearest(port.y + p.y * s);
    // At least one pixel, so the snapshot bitmap always has an area.
    r.width = nearest(std::max(1.0, actualWidth * s * scaleX()));
    r.height = nearest(std::max(1.0, actualHeight * s * scaleY()));
    if (std::isnan(r.width) || std::isnan(r.height)) r.width = r.height = 1;
    mStageText->setViewPort(&r);
    if (mMeasureTextField) {
        mMeasureTextField->setWidth(actualWidth);
        mMeasureTextField->setHeight(actualHeight);
    }
}

void StageTextTextEditor::layout(bool sizeInvalid) {
    if (!mStageText) return;
    bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    bool positionInvalid = isInvalid(INVALIDATION_FLAG_POSITION);
    bool skinInvalid = isInvalid(INVALIDATION_FLAG_SKIN);
    if (positionInvalid || sizeInvalid || stylesInvalid || skinInvalid || stateInvalid) {
        refreshViewPort();
        const Rectangle& r = mStageText->viewPort();
        engine::textures::Texture* t = mTextSnapshot ? mTextSnapshot->texture() : nullptr;
        // The texture can be reused only while its pixel size equals the viewport: going from 40
        // to 41 pixels in width calls for a new one.
        if (!mTextSnapshot || !t || !t->root() || r.width != t->root()->nativeWidth() ||
            r.height != t->root()->nativeHeight())
            mNeedsNewTexture = true;
    }
    // No snapshot is drawn while the user types; "focusOut" invalidates the data, which brings the
    // picture up to date afterwards.
    if (!mStageTextHasFocus && (stylesInvalid || dataInvalid || sizeInvalid || mNeedsNewTexture)) {
        bool hasText = !mText.empty();
        if (hasText) refreshSnapshot();
        if (mTextSnapshot) mTextSnapshot->setVisible(hasText);
    }
    // Comes last, so that queued selections apply to the text commit has just set.
    doPendingActions();
}

void StageTextTextEditor::refreshSnapshot() {
    if (!mStageText) return;
    const Rectangle& r = mStageText->viewPort();
    if (r.width == 0 || r.height == 0) return;
    auto bitmap = make<platform::display::BitmapData>(
        static_cast<int32_t>(r.width), static_cast<int32_t>(r.height), true, 0x00FF00FF);
    mStageText->drawViewPortToBitmapData(bitmap.get());
    double scale = engineNow() ? engineNow()->contentScaleFactor() : 1.0;
    if (!mTextSnapshot || mNeedsNewTexture) {
        auto texture =
            engine::textures::Texture::fromBitmapData(bitmap.get(), false, false, scale, "bgra");
        // After a lost GPU context the picture is drawn again from the field.
        if (engine::textures::ConcreteTexture* root = texture->root())
            root->setOnRestore(
                platform::Function::weak(this, &StageTextTextEditor::refreshSnapshot));
        // The first snapshot creates the image; later ones swap its texture, release the old one
        // and readjust the image to the new size.
        if (!mTextSnapshot) {
            mTextSnapshot = make<engine::display::Image>(texture.get());
            addChild(mTextSnapshot.get());
        } else {
            if (mTextSnapshot->texture()) mTextSnapshot->texture()->dispose();
            mTextSnapshot->setTexture(texture.get());
            mTextSnapshot->readjustSize();
        }
    } else if (engine::textures::ConcreteTexture* root = mTextSnapshot->texture()->root()) {
        // Same size, so the pixels go into the existing texture. The restore callback also ends up
        // here unless a new texture is due.
        root->uploadBitmapData(bitmap.get());
    }
    bitmap->dispose();
    mTextSnapshot->setVisible(!mStageTextHasFocus);
    mNeedsNewTexture = false;
}

void StageTextTextEditor::render(engine::core::RenderSupport& support, double parentAlpha) {
    if (mStageText && mStageText->stage()) {
        Point p = stagePosition();
        // A container may move without invalidating the editor, so the position is compared at
        // each rendering and the field follows.
        if (p.x != mOldGlobalX || p.y != mOldGlobalY) {
            mOldGlobalX = p.x;
            mOldGlobalY = p.y;
            engine::core::Engine* e = engineNow();
            double s = e ? e->contentScaleFactor() : 1.0;
            Rectangle port = e ? e->viewPort() : Rectangle();
            Rectangle r = mStageText->viewPort();
            r.x = nearest(port.x + p.x * s);
            r.y = nearest(port.y + p.y * s);
            mStageText->setViewPort(&r);
        }
        if (mTextSnapshot) {
            // Shifts the picture onto whole stage units: at 10.3 the offset is -0.3, so it is
            // drawn at 10.
            mTextSnapshot->setX(nearest(p.x) - p.x);
            mTextSnapshot->setY(nearest(p.y) - p.y);
        }
        // With a snapshot, field and picture take turns: the field shows exactly when the picture
        // is hidden, which includes empty text. Without one the focus decides.
        mStageText->setVisible(mTextSnapshot ? !mTextSnapshot->visible() : mStageTextHasFocus);
    }
    ToolkitControl::render(support, parentAlpha);
}

// Climbs to the topmost object and checks each one below it; an editor outside the stage ends at
// another root and gives false.
bool StageTextTextEditor::drawn() const {
    const engine::display::DisplayObject* object = this;
    for (; object->parent(); object = object->parent())
        if (!object->hasVisibleArea()) return false;
    return object == stage();
}

bool StageTextTextEditor::covered() {
    engine::display::DisplayObjectContainer* onStage = stage();
    if (!onStage) return false;
    const auto box = getBounds(onStage);
    const engine::display::DisplayObject* hit =
        onStage->hitTest(Point(box.x + box.width / 2, box.y + box.height / 2));
    if (!hit) return false;
    // What holds the editor (its text input, with the input's skin) is the editor's own, and
    // what lies under it (drawn before it) does not cover it.
    const engine::display::DisplayObject* owner = parent() ? parent() : this;
    std::vector<const engine::display::DisplayObject*> mine;
    // Ordered from the owner outwards, so the entry before a container is its child on the
    // editor's side.
    for (const engine::display::DisplayObject* o = owner; o; o = o->parent()) mine.push_back(o);
    const engine::display::DisplayObject* below = nullptr;
    for (const engine::display::DisplayObject* o = hit; o; below = o, o = o->parent()) {
        const auto at = std::find(mine.begin(), mine.end(), o);
        if (at == mine.end()) continue;
        // The hit object and the editor meet at this container: the one in the later child
        // is drawn over the other.
        if (at == mine.begin() || !below) return false;
        const engine::display::DisplayObjectContainer* common = below->parent();
        // If the hit branch is child 3 and the editor's branch child 1, the editor is covered;
        // with child 0 it is not.
        return common->getChildIndex(below) > common->getChildIndex(*(at - 1));
    }
    return false;
}

void StageTextTextEditor::hideWhenNotDrawn() {
    // The native field stands above the GPU picture, outside the display tree: an editor that
    // is not drawn (itself or a container hidden, transparent or scaled to nothing) is not
    // rendered, so nothing else would take its field and caret off the screen, and keys would
    // still go into it. One under a window drawn over it (a popup and its shade take its
    // place) is drawn, but the field would stand above that window.
    if (!mStageText || (drawn() && !covered())) return;
    if (mStageText->visible()) mStageText->setVisible(false);
    // Returns at once without focus, so a hidden editor does not raise an event on each frame.
    clearFocus();
}

// Before the field is complete only the wish for focus is kept, not the position: doPendingActions
// later calls this without one.
void StageTextTextEditor::setFocus(const Point* position) {
    if (!mStageText || !mStageTextIsComplete) {
        mIsWaitingToSetFocus = true;
        return;
    }
    if (!position) {
        mPendingSelectionStartIndex = mPendingSelectionEndIndex = -1;
    } else if (position->x < 0) {
        mPendingSelectionStartIndex = mPendingSelectionEndIndex = 0;
    } else {
        // The caret goes before the tapped character, or after it for its right half. A point
        // on no character puts it at the end of the tapped line (before its break), or at the
        // end of the text past the last line and in a single-line editor.
        int32_t i = -1;
        if (mMeasureTextField) i = mMeasureTextField->getCharIndexAtPoint(position->x, position->y);
        if (i < 0) {
            i = caretAtLineEnd(position->y);
        } else {
            // For a character from 10 to 18, a tap at 15 leaves 3 to its right and 5 to its left,
            // so the caret goes after it; a tap at 13 leaves it before.
            double bx, by, bw, bh;
            if (mMeasureTextField->getCharBoundaries(i, bx, by, bw, bh) &&
                bx + bw - position->x < position->x - bx) {
                // After the character: both units of a surrogate pair.
                std::u16string units = platform::toUtf16(mMeasureTextField->text());
                i += units[i] >= 0xD800 && units[i] <= 0xDBFF ? 2 : 1;
            }
        }
        // Only queued here; doPendingActions applies it at the end of a later layout.
        mPendingSelectionStartIndex = mPendingSelectionEndIndex = i;
    }
    mStageText->assignFocus();
}

int32_t StageTextTextEditor::caretAtLineEnd(double y) const {
    const int32_t textLength = mStageText->textField()->length();
    if (!mMultiline || !mMeasureTextField) return textLength;
    try {
        const double lineAt = y / mMeasureTextField->getLineMetrics(0).height;
        if (!(lineAt > -1 && lineAt < mMeasureTextField->numLines())) return textLength;
        const auto line = static_cast<int32_t>(lineAt);
        const int32_t i =
            mMeasureTextField->getLineOffset(line) + mMeasureTextField->getLineLength(line);
        return i == textLength ? i : i - 1;
    } catch (const platform::RangeError&) {
        // Below the last line.
        return textLength;
    }
}

void StageTextTextEditor::clearFocus() {
    if (!mStageTextHasFocus) return;
    if (engineNow() && engineNow()->nativeStage()) engineNow()->nativeStage()->setFocus(nullptr);
    dispatchEventWith("focusOut");
}

// A range applied directly also drops a queued one, so an older request cannot override it later.
void StageTextTextEditor::selectRange(int32_t startIndex, int32_t endIndex) {
    if (mStageText && mStageTextIsComplete) {
        mPendingSelectionStartIndex = mPendingSelectionEndIndex = -1;
        mStageText->selectRange(startIndex, endIndex);
        return;
    }
    mPendingSelectionStartIndex = startIndex;
    mPendingSelectionEndIndex = endIndex;
}

void StageTextTextEditor::doPendingActions() {
    if (mIsWaitingToSetFocus) {
        // Cleared before the call, because setFocus sets it again when the field is not ready. The
        // selection below is copied and reset first for the same reason.
        mIsWaitingToSetFocus = false;
        setFocus(nullptr);
    }
    if (mPendingSelectionStartIndex >= 0) {
        int32_t start = mPendingSelectionStartIndex;
        int32_t end = mPendingSelectionEndIndex < 0 ? start : mPendingSelectionEndIndex;
        mPendingSelectionStartIndex = mPendingSelectionEndIndex = -1;
        selectRange(start, end);
    }
}

void StageTextTextEditor::onStageText(platform::events::Event* event) {
    const std::string& type = event->type();
    if (type == "change") {
        if (!mIgnoreStageTextChanges) setText(mStageText->text());
    } else if (type == "complete") {
        mStageText->removeEventListener("complete", mStageTextListener);
        // The layout that follows runs the requests that were waiting for this event.
        invalidate(INVALIDATION_FLAG_ALL);
        mStageTextIsComplete = true;
    } else if (type == "focusIn") {
        mStageTextHasFocus = true;
        if (mTextSnapshot) mTextSnapshot->setVisible(false);
        invalidate(INVALIDATION_FLAG_SKIN);
        dispatchEventWith("focusIn");
    } else if (type == "focusOut") {
        mStageTextHasFocus = false;
        // The caret stays where it was; a selection shrinks to its end.
        if (mStageText) {
            // With a selection from 2 to 5 the caret ends at 5, whichever way it was made.
            const int32_t caret =
                std::max(mStageText->selectionActiveIndex(), mStageText->selectionAnchorIndex());
            mStageText->selectRange(caret, caret);
        }
        invalidate(INVALIDATION_FLAG_DATA);
        invalidate(INVALIDATION_FLAG_SKIN);
        dispatchEventWith("focusOut");
    } else if (auto* key = dynamic_cast<platform::events::KeyboardEvent*>(event)) {
        bool confirm = key->keyCode() == 13 || key->keyCode() == 16777230u;
        if (type == "keyDown") {
            // In a multiline editor the confirming keys are left to the field.
            if (!mMultiline && confirm) {
                event->preventDefault();
                dispatchEventWith("enter");
            } else if (key->keyCode() == 16777238u) {
                event->preventDefault();
                if (engineNow() && engineNow()->nativeStage())
                    engineNow()->nativeStage()->setFocus(nullptr);
            }
        } else if (type == "keyUp" && !mMultiline && confirm) {
            event->preventDefault();
        }
    }
}

}  // namespace toolkit::controls::text
