/*
 * Shows a text in a box, drawn either by the native text field into a texture or as quads from a
 * registered bitmap font. The font name decides which path is used, by looking it up in a registry
 * kept per GPU stage. Setters store their value and leave the drawing for later; rendering,
 * flattening or measuring then calls redraw, which rebuilds the contents and fits the border.
 * Auto-sizing writes the measured size back into the hit area, so the box is settled only after a
 * redraw.
 */
#include "engine/text/TextField.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextFieldAutoSize.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "engine/utils/HAlign.h"
#include "engine/utils/RectangleUtil.h"
#include "engine/utils/VAlign.h"
#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/filters/GlowFilter.h"
#include "platform/geom/Matrix.h"
#include "platform/gpu/GpuContextTextureFormat.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace engine::text {

namespace {

using FontTable = std::map<std::string, platform::Ref<BitmapFont>, std::less<>>;

// The registry lives with the GPU stage of the current engine, so engines on one stage share
// it; without an engine a registry of its own serves.
struct FontRegistry {
    platform::WeakRef<platform::display::GpuStage> gpuStage;
    // Tells a registry made without a stage from one whose stage has gone, as the weak reference
    // is empty in both.
    bool forStage;
    // Both tables are keyed by lower-cased name. A maker waits in the second until its font is
    // first asked for, which then moves to the first.
    FontTable fonts;
    std::map<std::string, std::function<BitmapFont*()>, std::less<>> makers;
};

// Drops the registries of dead stages, then finds or adds the one for the current stage. The
// reference points into a vector that a later call may shrink or grow, so it must not be kept
// across code that can come back here.
FontRegistry& fontRegistry() {
    static std::vector<FontRegistry> registries;
    std::erase_if(registries,
                  [](const FontRegistry& r) { return r.forStage && !r.gpuStage.alive(); });
    core::Engine* engine = core::Engine::current();
    platform::display::GpuStage* gpuStage = engine ? engine->gpuStage() : nullptr;
    for (FontRegistry& r : registries) {
        if (r.forStage == (gpuStage != nullptr) && r.gpuStage.get() == gpuStage) return r;
    }
    return registries.emplace_back(FontRegistry{gpuStage, gpuStage != nullptr, {}, {}});
}

FontTable& bitmapFonts() {
    return fontRegistry().fonts;
}

// Changes the letters A to Z alone; other bytes, such as those of UTF-8 sequences, stay as they
// are.
std::string lowerCase(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Chosen at first use, preferring the packed format where it has an entry. The reference is
// writable, which is how the public setter replaces it.
std::string& defaultFormat() {
    static std::string format = platform::gpu::GpuContextTextureFormat::hasEntry("BGRA_PACKED")
                                    ? platform::gpu::GpuContextTextureFormat::BGRA_PACKED
                                    : platform::gpu::GpuContextTextureFormat::BGRA;
    return format;
}

// One native field typesets every text field.
platform::text::TextField& nativeTextField() {
    static const platform::Ref<platform::text::TextField> field =
        platform::make<platform::text::TextField>();
    return *field;
}

}  // namespace

TextField::TextField(int32_t width, int32_t height, std::string text, std::string fontName,
                     double fontSize, uint32_t color, bool bold)
    : mFontSize(fontSize),
      mColor(color),
      mText(std::move(text)),
      mBold(bold),
      mHitArea(0, 0, width, height) {
    // Goes through the setter so that the built-in font is registered if needed and the drawing
    // path is settled before the first redraw.
    setFontName(std::move(fontName));
    addEventListener(events::Event::FLATTEN, platform::Function::bind(this, &TextField::onFlatten));
}

TextField::~TextField() = default;

void TextField::dispose() {
    removeEventListener(events::Event::FLATTEN,
                        platform::Function::bind(this, &TextField::onFlatten));
    // This texture belongs to the field alone. A bitmap font's texture is shared through the
    // registry and is left untouched.
    if (mImage && mImage->texture()) mImage->texture()->dispose();
    DisplayObjectContainer::dispose();
}

// Flattening needs finished contents, so a pending redraw is done first.
void TextField::onFlatten() {
    if (mRequiresRedraw) redraw();
}

void TextField::render(core::RenderSupport& support, double parentAlpha) {
    if (mRequiresRedraw) redraw();
    DisplayObjectContainer::render(support, parentAlpha);
}

void TextField::redraw() {
    if (!mRequiresRedraw) return;
    if (mIsRenderedText) {
        createRenderedContents();
    } else {
        createComposedContents();
    }
    // Follows the contents because they may change the hit area that the border is drawn around.
    updateBorder();
    // Cleared last, so that a redraw that throws is tried again at the next one.
    mRequiresRedraw = false;
}

// Replaces any bitmap-font quads with an image of the native text. The hit area takes the bitmap's
// size, divided by the content scale: 201 pixels at scale 2 make it 100.5 wide.
void TextField::createRenderedContents() {
    if (mQuadBatch) {
        mQuadBatch->removeFromParent(true);
        mQuadBatch = nullptr;
    }
    if (!mTextBounds) mTextBounds.emplace();

    const double scale = core::Engine::currentContentScaleFactor();
    platform::Ref<platform::display::BitmapData> bitmap = renderText(scale, *mTextBounds);
    mHitArea.width = bitmap->width() / scale;
    mHitArea.height = bitmap->height() / scale;

    platform::Ref<textures::Texture> texture =
        textures::Texture::fromBitmapData(bitmap.get(), false, false, scale, defaultFormat());
    // Restoring types the field's then current state again; the bitmap is freed below.
    textures::ConcreteTexture* root = texture->root();
    // A weak reference keeps the callback from holding the field alive. The scale is captured
    // because the new picture must match the texture made now, even if the engine's scale changes
    // later.
    platform::WeakRef<TextField> self(this);
    root->setOnRestore([self, root, scale] {
        platform::Ref<TextField> field = self.lock();
        if (!field) return;
        if (!field->mTextBounds) field->mTextBounds.emplace();
        auto picture = field->renderText(scale, *field->mTextBounds);
        root->uploadBitmapData(picture.get());
        picture->dispose();
    });
    bitmap->dispose();

    if (!mImage) {
        mImage = platform::make<display::Image>(texture.get());
        mImage->setTouchable(false);
        addChild(mImage.get());
    } else {
        // The old texture has to be disposed before the swap, as the image is the way to reach it.
        mImage->texture()->dispose();
        mImage->setTexture(texture.get());
        mImage->readjustSize();
    }
}

// Typesets the text with the shared native field and returns it as a new bitmap, which the caller
// must dispose. Sizes inside are in pixels, the hit area times the scale, and the resulting text
// bounds are divided back to points.
platform::Ref<platform::display::BitmapData> TextField::renderText(
    double scale, platform::geom::Rectangle& resultTextBounds) {
    double width = mHitArea.width;
    double height = mHitArea.height;
    std::string hAlign = mHAlign;
    std::string vAlign = mVAlign;
    // An auto-sized direction is measured with practically endless room and aligned to its start,
    // since centring in such a width would push the text far away.
    if (isHorizontalAutoSize()) {
        width = INT_MAX;
        hAlign = utils::HAlign::LEFT;
    } else {
        width *= scale;
    }
    if (isVerticalAutoSize()) {
        height = INT_MAX;
        vAlign = utils::VAlign::TOP;
    } else {
        height *= scale;
    }

    auto format = platform::make<platform::text::TextFormat>(mFontName, mFontSize * scale, mColor,
                                                             mBold, mItalic, mUnderline, hAlign);
    format->kerning = mKerning;

    platform::text::TextField& field = nativeTextField();
    field.setDefaultTextFormat(format.get());
    field.setWidth(width);
    field.setHeight(height);
    field.setAntiAliasType("advanced");
    field.setSelectable(false);
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setText(mText);
    field.setEmbedFonts(true);
    field.setFilters(mNativeFilters);
    // A text measuring zero with embedded fonts is taken as a font that isn't embedded, and device
    // fonts are used instead. An empty text ends up here as well.
    if (field.textWidth() == 0.0 || field.textHeight() == 0.0) field.setEmbedFonts(false);

    // Runs with the text in place and before any measuring, so that its changes count in the
    // scaling and the bounds below.
    formatText(&field, format.get());
    if (mAutoScale) autoScaleNativeTextField(&field);

    const double textWidth = field.textWidth();
    const double textHeight = field.textHeight();
    if (isHorizontalAutoSize()) {
        // Shrinks the endless width to the text: 95.3 gives ceil(100.3) = 101.
        width = std::ceil(textWidth + 5);
        field.setWidth(width);
    }
    if (isVerticalAutoSize()) {
        height = std::ceil(textHeight + 4);
        field.setHeight(height);
    }
    // Keeps at least one pixel each way, because the bitmap needs an area.
    if (width < 1) width = 1;
    if (height < 1) height = 1;

    // Where the text starts inside the box. For text 120 wide in a box of 200, that is 2 at the
    // left, 40 centred and 78 at the right.
    double insetX = 0;
    if (hAlign == utils::HAlign::LEFT)
        insetX = 2;
    else if (hAlign == utils::HAlign::CENTER)
        insetX = (width - textWidth) / 2;
    else if (hAlign == utils::HAlign::RIGHT)
        insetX = width - textWidth - 2;
    double insetY = 0;
    if (vAlign == utils::VAlign::TOP)
        insetY = 2;
    else if (vAlign == utils::VAlign::CENTER)
        insetY = (height - textHeight) / 2;
    else if (vAlign == utils::VAlign::BOTTOM)
        insetY = height - textHeight - 2;

    const platform::geom::Point filterShift = calculateFilterOffset(&field, hAlign, vAlign);

    auto bitmap = platform::make<platform::display::BitmapData>(
        static_cast<int32_t>(width), static_cast<int32_t>(height), true, 0x00000000);
    platform::geom::Matrix matrix;
    // The format already aligns the text horizontally, so x needs just the filter's shift.
    // Vertical alignment is made here by moving the drawing: a top inset of 2 moves nothing, while
    // a centred 40 in 100 has inset 30 and moves down 28.
    matrix.translate(filterShift.x, filterShift.y + std::trunc(insetY) - 2);
    bitmap->draw(&field, &matrix);
    // The field is shared by all text fields, so this text is not left behind in it.
    field.setText("");

    resultTextBounds.setTo((insetX + filterShift.x) / scale, (insetY + filterShift.y) / scale,
                           textWidth / scale, textHeight / scale);
    return bitmap;
}

// Lowers the font size by one per round until the text fits the field less 4 pixels each way. The
// first round applies the starting size itself, and the sizes applied stay above 4: from 7, the
// rounds use 7, 6 and 5. Text still too large then stays so.
void TextField::autoScaleNativeTextField(platform::text::TextField* textField) {
    auto format = textField->defaultTextFormat();
    double size = format->size.value_or(12);
    const double maxWidth = std::trunc(textField->width() - 4);
    const double maxHeight = std::trunc(textField->height() - 4);
    while ((textField->textWidth() > maxWidth || textField->textHeight() > maxHeight) && size > 4) {
        format->size = size;
        size -= 1;
        textField->setTextFormat(format.get());
    }
}

// Works out how far to move the text so that a filter's spread isn't cut off at the edge it is
// aligned to. A glow with blur 6 spreads 7.98, half on each side, so text aligned left and top
// moves by 3.99 both ways. Centred directions are not moved.
platform::geom::Point TextField::calculateFilterOffset(platform::text::TextField* textField,
                                                       const std::string& hAlign,
                                                       const std::string& vAlign) const {
    platform::geom::Point shift;
    const auto& filters = textField->filters();
    if (filters.empty()) return shift;
    const double textWidth = textField->textWidth();
    const double textHeight = textField->textHeight();
    platform::geom::Rectangle bounds;
    // Filters other than a glow add just the plain text rectangle.
    for (const auto& filter : filters) {
        double blurX = 0, blurY = 0, angle = 0, distance = 0;
        if (auto* glow = dynamic_cast<const platform::filters::GlowFilter*>(filter.get())) {
            blurX = glow->blurX;
            blurY = glow->blurY;
        }
        const double spreadX = blurX * 1.33;
        const double spreadY = blurY * 1.33;
        const double radians = angle / 180 * std::numbers::pi;
        const platform::geom::Rectangle filterRect(distance * std::cos(radians) - spreadX / 2,
                                                   distance * std::sin(radians) - spreadY / 2,
                                                   textWidth + spreadX, textHeight + spreadY);
        bounds = bounds.unionWith(filterRect);
    }
    if (hAlign == utils::HAlign::LEFT && bounds.x < 0) {
        shift.x = -bounds.x;
    } else if (hAlign == utils::HAlign::RIGHT && bounds.x > 0) {
        shift.x = -(bounds.right() - textWidth);
    }
    if (vAlign == utils::VAlign::TOP && bounds.y < 0) {
        shift.y = -bounds.y;
    } else if (vAlign == utils::VAlign::BOTTOM && bounds.y > 0) {
        shift.y = -(bounds.bottom() - textHeight);
    }
    return shift;
}

void TextField::createComposedContents() {
    if (mImage) {
        // Fetched before the image is removed and disposed, so that the texture can still be
        // disposed afterwards.
        textures::Texture* texture = mImage->texture();
        mImage->removeFromParent(true);
        if (texture) texture->dispose();
        mImage = nullptr;
    }
    if (!mQuadBatch) {
        mQuadBatch = platform::make<display::QuadBatch>();
        mQuadBatch->setTouchable(false);
        addChild(mQuadBatch.get());
    } else {
        // The font appends its quads to the batch, so the old text has to be emptied out first.
        mQuadBatch->reset();
    }

    // Looked up again at each redraw, as the font may have been replaced or unregistered since the
    // name was set; in the second case the redraw fails here.
    BitmapFont* font = getBitmapFont(mFontName);
    if (!font) throw platform::Error("Bitmap font not registered: " + mFontName);

    double width = mHitArea.width;
    double height = mHitArea.height;
    std::string hAlign = mHAlign;
    std::string vAlign = mVAlign;
    if (isHorizontalAutoSize()) {
        width = INT_MAX;
        hAlign = utils::HAlign::LEFT;
    }
    if (isVerticalAutoSize()) {
        height = INT_MAX;
        vAlign = utils::VAlign::TOP;
    }
    font->fillQuadBatch(*mQuadBatch, width, height, mText, mFontSize, mColor, hAlign, vAlign,
                        mAutoScale, mKerning);
    mQuadBatch->setBatchable(mBatchable);

    // Without auto-sizing the bounds are not needed yet; they are dropped and measured when
    // textBounds asks for them.
    if (mAutoSize == TextFieldAutoSize::NONE) {
        mTextBounds.reset();
    } else {
        mTextBounds = mQuadBatch->getBounds(mQuadBatch.get());
        // The far edge rather than the bare width, so the gap before the first glyph counts: x 2
        // and width 98 make the box 100.
        if (isHorizontalAutoSize()) mHitArea.width = mTextBounds->x + mTextBounds->width;
        if (isVerticalAutoSize()) mHitArea.height = mTextBounds->y + mTextBounds->height;
    }
}

// Reads the lines by child index: top, right, bottom, left. The hit area is the outer edge, so at
// a width of 100 the right line, 1 wide, sits at x 99.
void TextField::updateBorder() {
    if (!mBorder) return;
    const double width = mHitArea.width;
    const double height = mHitArea.height;
    auto* topLine = static_cast<display::Quad*>(mBorder->getChildAt(0));
    auto* rightLine = static_cast<display::Quad*>(mBorder->getChildAt(1));
    auto* bottomLine = static_cast<display::Quad*>(mBorder->getChildAt(2));
    auto* leftLine = static_cast<display::Quad*>(mBorder->getChildAt(3));
    topLine->setWidth(width);
    topLine->setHeight(1);
    bottomLine->setWidth(width);
    bottomLine->setHeight(1);
    leftLine->setWidth(1);
    leftLine->setHeight(height);
    rightLine->setWidth(1);
    rightLine->setHeight(height);
    rightLine->setX(width - 1);
    bottomLine->setY(height - 1);
    topLine->setColor(mColor);
    rightLine->setColor(mColor);
    bottomLine->setColor(mColor);
    leftLine->setColor(mColor);
}

bool TextField::isHorizontalAutoSize() const {
    return mAutoSize == TextFieldAutoSize::HORIZONTAL ||
           mAutoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
}

bool TextField::isVerticalAutoSize() const {
    return mAutoSize == TextFieldAutoSize::VERTICAL ||
           mAutoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
}

platform::geom::Rectangle TextField::getBounds(const display::DisplayObject* targetSpace,
                                               platform::geom::Rectangle* resultRect) const {
    // Measuring brings the contents up to date, as the auto-sized box depends on them.
    const_cast<TextField*>(this)->redraw();
    // The box counts, not the glyphs, so an empty text still has the bounds of its hit area.
    const platform::geom::Rectangle bounds =
        utils::RectangleUtil::getBounds(mHitArea, getTransformationMatrix(targetSpace));
    if (resultRect) *resultRect = bounds;
    return bounds;
}

// Answers for the whole box with the field itself, so gaps between letters are hit too and the
// inner image or batch is not returned.
display::DisplayObject* TextField::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    return mHitArea.containsPoint(localPoint) ? this : nullptr;
}

// Resizes the layout box and has the text set again, without stretching it. In a direction that is
// auto-sized, the next redraw overwrites the value.
void TextField::setWidth(double value) {
    mHitArea.width = value;
    markOutOfDate();
}

void TextField::setHeight(double value) {
    mHitArea.height = value;
    markOutOfDate();
}

// The redraw comes first because it may set or drop the stored bounds. If none are left, they are
// measured from the quads and kept.
platform::geom::Rectangle TextField::textBounds() {
    redraw();
    if (!mTextBounds) {
        mTextBounds =
            mQuadBatch ? mQuadBatch->getBounds(mQuadBatch.get()) : platform::geom::Rectangle();
    }
    return *mTextBounds;
}

void TextField::setText(std::string value) {
    change(mText, std::move(value));
}

void TextField::setFontName(std::string value) {
    // An empty current name doesn't stop here, so the constructor's call with an empty name still
    // settles the drawing path.
    if (value == mFontName && !mFontName.empty()) return;
    // The built-in font is registered the first time a field in this registry asks for it by its
    // exact name.
    if (value == BitmapFont::MINI && !bitmapFonts().contains(BitmapFont::MINI)) {
        registerBitmapFont(platform::make<BitmapFont>().get());
    }
    mFontName = std::move(value);
    markOutOfDate();
    // Settled here and not at the redraw. The lookup may run a font maker; a name without a bitmap
    // font goes to the native field.
    mIsRenderedText = getBitmapFont(mFontName) == nullptr;
}

void TextField::setFontSize(double value) {
    change(mFontSize, std::move(value));
}

void TextField::setColor(uint32_t value) {
    change(mColor, std::move(value));
}

void TextField::setHAlign(std::string value) {
    // Checked before anything is stored, so a bad value leaves the field as it was.
    if (!utils::HAlign::isValid(value)) {
        throw platform::ArgumentError("Invalid horizontal align: " + value);
    }
    change(mHAlign, std::move(value));
}

void TextField::setVAlign(std::string value) {
    if (!utils::VAlign::isValid(value)) {
        throw platform::ArgumentError("Invalid vertical align: " + value);
    }
    change(mVAlign, std::move(value));
}

// Needs no redraw of the text. The quads start at 1 x 1, are added in the order that updateBorder
// relies on, and get their sizes and colour at once.
void TextField::setBorder(bool value) {
    if (value && !mBorder) {
        mBorder = platform::make<display::Sprite>();
        addChild(mBorder.get());
        for (int i = 0; i < 4; ++i) {
            mBorder->addChild(platform::make<display::Quad>(1.0, 1.0).get());
        }
        updateBorder();
    } else if (!value && mBorder) {
        mBorder->removeFromParent(true);
        mBorder = nullptr;
    }
}

void TextField::setBold(bool value) {
    change(mBold, std::move(value));
}

void TextField::setItalic(bool value) {
    change(mItalic, std::move(value));
}

void TextField::setUnderline(bool value) {
    change(mUnderline, std::move(value));
}

void TextField::setKerning(bool value) {
    change(mKerning, std::move(value));
}

void TextField::setAutoScale(bool value) {
    change(mAutoScale, std::move(value));
}

void TextField::setAutoSize(std::string value) {
    change(mAutoSize, std::move(value));
}

// Takes effect on the existing batch straight away; the stored value is for a batch made by a
// later redraw.
void TextField::setBatchable(bool value) {
    mBatchable = value;
    if (mQuadBatch) mQuadBatch->setBatchable(value);
}

void TextField::setNativeFilters(
    const std::vector<platform::Ref<platform::filters::BitmapFilter>>& value) {
    // Filters are applied by the native field, so they depend on the path chosen by the current
    // font name.
    if (!mIsRenderedText) {
        throw platform::Error(
            "The TextField.nativeFilters property cannot be used on Bitmap fonts.");
    }
    mNativeFilters = value;
    markOutOfDate();
}

// Files the font under its lower-cased name, replacing an earlier font or a waiting maker, and
// shares its ownership. The name is returned as given, or as the font's own if empty: "Title" is
// stored as "title" but returned as "Title".
std::string TextField::registerBitmapFont(BitmapFont* bitmapFont, std::string name) {
    if (name.empty()) name = bitmapFont->name();
    FontRegistry& registry = fontRegistry();
    const std::string key = lowerCase(name);
    registry.makers.erase(key);
    registry.fonts[key] = platform::Ref<BitmapFont>(bitmapFont);
    return name;
}

// Puts off building the font until a lookup needs it. A font already stored under the name is
// removed, as it would be found first, but it is not disposed.
void TextField::registerBitmapFontMaker(std::string name, std::function<BitmapFont*()> make) {
    FontRegistry& registry = fontRegistry();
    std::string key = lowerCase(std::move(name));
    registry.fonts.erase(key);
    registry.makers[std::move(key)] = std::move(make);
}

// Forgets the maker and the font. With dispose set, the font's texture goes too, even if others
// still hold the font.
void TextField::unregisterBitmapFont(const std::string& name, bool dispose) {
    FontRegistry& registry = fontRegistry();
    const std::string key = lowerCase(name);
    registry.makers.erase(key);
    const auto it = registry.fonts.find(key);
    if (it == registry.fonts.end()) return;
    if (dispose) it->second->dispose();
    registry.fonts.erase(it);
}

// Returns the stored font, or builds it with its maker at the first request. The registry owns the
// result, so the pointer holds for as long as the font stays registered or is held elsewhere. Null
// means there is no such font or the maker gave none.
BitmapFont* TextField::getBitmapFont(const std::string& name) {
    FontRegistry& registry = fontRegistry();
    const std::string key = lowerCase(name);
    if (const auto it = registry.fonts.find(key); it != registry.fonts.end()) {
        return it->second.get();
    }
    const auto maker = registry.makers.find(key);
    if (maker == registry.makers.end()) return nullptr;
    // Taken out first: a maker that fails is not tried again on every text.
    const std::function<BitmapFont*()> make = std::move(maker->second);
    registry.makers.erase(maker);
    BitmapFont* font = make();
    // The registry is fetched anew because the maker is free to use the registry itself, which can
    // move the vector behind the earlier reference.
    if (font) fontRegistry().fonts[key] = platform::Ref<BitmapFont>(font);
    return font;
}

const std::string& TextField::defaultTextureFormat() {
    return defaultFormat();
}

// Affects textures created from now on; a text already drawn keeps its format until it is redrawn.
void TextField::setDefaultTextureFormat(std::string value) {
    defaultFormat() = std::move(value);
}

}  // namespace engine::text
