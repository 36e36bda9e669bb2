/*
 * Plays the closing scene of a battle: it lays out the survivors, drains two bars a side and sets
 * fighters' hit points to 0 on a schedule. addLastCard sets the state and hands over to
 * duiCallFun, where each side runs two tweens in a row beside an interval timer. Both timers feed
 * fallsUpTo, which works out the due falls from elapsed time. Both tween chains lead to endStep,
 * which settles the last falls, stops everything and dispatches the end event, while stop cuts the
 * scene short without it. Bar and timer callbacks are guarded, so moving the generation on
 * silences those still pending.
 */
#include "game/gameScene/battle/BattleLast.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/gameScene/battle/BattleMainUI.h"
#include "game/managers/SoundManager.h"
#include "game/ui/WidgetAssets.h"
#include "motion/MotionTween.h"
#include "motion/core/Vars.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/utils/timers.h"

namespace game::gameScene::battle {
namespace {

using motion::MotionTween;
using motion::core::Vars;

// Falls back to a transparent texture of the given size, so a missing picture leaves a gap but the
// layout keeps its measures.
platform::Ref<engine::textures::Texture> battleLastTexture(const std::string& name, int width,
                                                           int height) {
    if (auto texture = BattleMainUI::getBattleTexture(name)) return texture;
    platform::trace("BattleLast: the battle atlas has no " + name);
    return engine::textures::Texture::fromColor(width, height, 0x00000000u);
}

platform::Ref<engine::display::Image> battleLastImage(platform::Ref<engine::textures::Texture> t) {
    return platform::make<engine::display::Image>(t.get());
}

}  // namespace

// One draining bar: a strip (head and body) that slides out of its holder's clip window toward
// the VS icon, so the bar empties from its outer end. On the rival's side the strip is mirrored.
class LastScrollBar : public engine::display::Sprite {
public:
    static constexpr double HEAD = 11;

    // The head covers 0 to 11 and the body the rest up to width, 229 at the usual 240. Kind 2
    // picks the will pictures, any other the hit-point ones.
    LastScrollBar(bool isSelf, int32_t kind, int32_t width) : _isSelf(isSelf) {
        _sp = platform::make<engine::display::Sprite>();
        addChild(_sp.get());
        const bool will = kind == 2;
        _img1 = battleLastImage(battleLastTexture(will ? "b_blooda02" : "b_bloodb02", 11, 20));
        _img2 = battleLastImage(battleLastTexture(will ? "b_blooda01" : "b_bloodb01", 20, 20));
        _img2->setX(HEAD);
        _img2->setWidth(width - HEAD);
        _sp->addChild(_img1.get());
        _sp->addChild(_img2.get());
        // Mirrored about x 0, the strip covers -width to 0, which is why the rival's clip window
        // starts at -206.
        if (!isSelf) _sp->setScaleX(-1);
        // Squeezes the bar from 240 to 210, so the strip's slide of 240 in its own units covers
        // 210 in the holder, enough to clear the 206 clip window.
        setWidth(width - 30);
    }
    PLATFORM_CLASS_NAME("game.gameScene.battle::LastScrollBar")

    void initScroll() {
        // The tween goes first, or its next step would move the strip off 0 again.
        killTw();
        _sp->setX(0);
    }
    // The target is relative to where the strip is, so a full drain needs initScroll first: from 0
    // it ends at 240 for the player and -240 for the rival.
    void setScroll(platform::Function onDone, int32_t seconds) {
        const double to = _sp->x() + (_isSelf ? 240 : -240);
        MotionTween::to(_sp.get(), seconds, Vars::of({{"x", to}, {"onComplete", onDone}}));
    }
    void killTw() { MotionTween::killTweensOf(_sp.get()); }
    double drained() const { return std::abs(_sp->x()); }

    void dispose() override {
        // Ends the tween before its target is disposed of, so no later step writes to it.
        killTw();
        _sp->removeChildren(0, -1, true);
        removeChildren(0, -1, true);
        Sprite::dispose();
    }

private:
    bool _isSelf;
    platform::Ref<engine::display::Sprite> _sp;
    platform::Ref<engine::display::Image> _img1;
    platform::Ref<engine::display::Image> _img2;
};

// Will counts only for a fighter still standing: {100, 20} and {0, 50} give 120, not 170.
int64_t BattleLast::standingSum(const std::vector<Standing>& side) {
    int64_t sum = 0;
    for (const Standing& f : side)
        if (f.hp > 0) sum += f.hp + f.will;
    return sum;
}

// Reads the hit points as they are now, so it must run before the falls set them to 0. Empty slots
// are skipped, and a fighter without a card counts with will 0.
int64_t BattleLast::standingSum(const Fighters& side) {
    std::vector<Standing> standing;
    standing.reserve(side.size());
    for (const auto& fighter : side)
        if (fighter)
            standing.push_back(
                {fighter->blood(), fighter->bcardVO() ? int64_t{fighter->bcardVO()->will} : 0});
    return standingSum(standing);
}

BattleLast::BattleLast() {
    setLastUI();
}

// The timers' callbacks hold a bare this, so they are cancelled here. The guard's count dies with
// the object too, which turns any leftover call into nothing.
BattleLast::~BattleLast() {
    clearFalls();
}

// Each part is made only while its pointer is null, so a second call adds nothing. Order matters:
// the bars and the icon are placed from _selfBg, and later children draw over earlier ones, which
// puts the VS icon above the bars.
void BattleLast::setLastUI() {
    if (!_spr) {
        _spr = platform::make<engine::display::Sprite>();
        addChild(_spr.get());
    }
    if (!_selfBg) {
        _selfBg = battleLastImage(battleLastTexture("b_bloodbg", 240, 50));
        _selfBg->setX(45);
        _selfBg->setY(500);
        _selfBg->setWidth(hpWidth);
        _spr->addChild(_selfBg.get());
    }
    if (!_rivalBg) {
        _rivalBgHolder = platform::make<engine::display::Sprite>();
        _rivalBg = battleLastImage(battleLastTexture("b_bloodbg", 240, 50));
        // Flipped, the plate runs left from the holder's 605 to 365, facing the player's plate at
        // 45 to 285.
        _rivalBg->setScaleX(-1);
        _rivalBgHolder->addChild(_rivalBg.get());
        _rivalBgHolder->setX(605);
        _rivalBgHolder->setY(_selfBg->y());
        _rivalBgHolder->setWidth(hpWidth);
        _spr->addChild(_rivalBgHolder.get());
    }
    const double baseX = _selfBg->x();
    const double baseY = _selfBg->y();
    const platform::geom::Rectangle selfWindow(0, 0, 206, 20);
    const platform::geom::Rectangle rivalWindow(-206, 0, 206, 20);
    // The clip window stays still on the holder while the strip moves inside it. The player's
    // windows start at x 55 and 77, the rival's end at 600 and 575.
    auto holder = [this](platform::Ref<engine::display::Sprite>& spr,
                         platform::Ref<LastScrollBar>& bar, bool isSelf, int32_t kind, double x,
                         double y, const platform::geom::Rectangle& window) {
        if (spr) return;
        spr = platform::make<engine::display::Sprite>();
        spr->setClipRect(&window);
        bar = platform::make<LastScrollBar>(isSelf, kind, hpWidth);
        spr->addChild(bar.get());
        spr->setX(x);
        spr->setY(y);
        _spr->addChild(spr.get());
    };
    holder(_shpSpr, _shpBar, true, 1, baseX + 10, baseY + 3, selfWindow);
    holder(_swillSpr, _swillBar, true, 2, baseX + 32, baseY + 23, selfWindow);
    holder(_rhpSpr, _rhpBar, false, 1, 600, baseY + 3, rivalWindow);
    holder(_rwillSpr, _rwillBar, false, 2, 575, baseY + 23, rivalWindow);
    if (!_vsIcon) {
        auto icon = ui::WidgetAssets::getIconUI("u_vs");
        if (!icon) {
            platform::trace("BattleLast: the icon atlas has no u_vs");
            icon = engine::textures::Texture::fromColor(90, 70, 0x00000000u);
        }
        _vsIcon = platform::make<engine::display::Image>(icon.get());
        // 45 + 240 - 4 = 281, and at 90 wide the icon reaches 371, so it overlaps the inner ends
        // of both plates, at 285 and 365.
        _vsIcon->setX(baseX + hpWidth - 4);
        _vsIcon->setY(baseY - 20);
        _vsIcon->setWidth(90);
        _vsIcon->setHeight(70);
        _spr->addChild(_vsIcon.get());
    }
    if (!_duiAnim) {
        _duiAnim = platform::make<result::ResultDuiAnim>(
            platform::Function::weak(this, &BattleLast::duiOver));
        addChild(_duiAnim.get());
    }
}

void BattleLast::addLastCard(const Fighters& self, const Fighters& rival, bool win) {
    // A new finale: nothing of the one before may reach it.
    _generation.next();
    clearFalls();
    _running = true;
    _duiAnim->playDuiAnim();
    _hasWin = win;
    managers::SoundManager::playSceneSound(managers::SoundManager::LASTSCENE);
    _sindex = _rindex = 0;
    _selfItems = self;
    _rivalItems = rival;
    layCardList(self, true);
    layCardList(rival, false);
    // The sums are taken before duiCallFun starts the falls, which zero the hit points they are
    // read from.
    _selfSum = standingSum(self);
    _rivalSum = standingSum(rival);
    // Empty slots count here too, so a null fighter still uses up one tick of its side's schedule.
    _smax = static_cast<int32_t>(self.size());
    _rmax = static_cast<int32_t>(rival.size());
    _selfTime = _rivalTime = SHORT_SECONDS;
    // Sums of 500 and 400 give the player 10 seconds and the rival 5; at 400 each the player gets
    // 5 and the rival 10.
    if (selfAhead(_selfSum, _rivalSum))
        _selfTime = LONG_SECONDS;
    else
        _rivalTime = LONG_SECONDS;
    duiCallFun();
}

// For the player's first of four, two columns of two rows give scale 289 / 315.2 = 0.917, a box
// 112.8 wide and a block of 237.6, so left is 41.2. Less the box's own offset of about 10.7, x
// comes to about 30.6, and y to about 592. The rival's first has the same y and an x 320 larger.
BattleLast::Place BattleLast::finalePlace(size_t index, size_t count, bool isSelf) {
    // A fighter's frame and plate, in its layer at scale 1 and position (0, 0): the field layer
    // holds it 62 right and 45 down, its pivot is (36, 45), the frame starts 20 left of its
    // origin and 22.6 above it, and the plate ends 103 right and 135 below it.
    constexpr double kLeft = 62 - 56, kRight = 62 + 67, kTop = 45 - 67.6, kBottom = 45 + 90;
    constexpr double kHalf = 320, kBlockTop = 575, kGap = 12;
    // The block ends above the player's name plate, which stays readable under it.
    constexpr double kBlockBottom = BattleMainUI::SELF_INFO_Y - 4;
    // The columns that let the survivors stand largest (at most at full size), the fewest of
    // them at a tie, with a gap between the boxes and at the half's edges.
    const size_t shown = std::max<size_t>(count, 1);
    size_t columns = 1;
    double scale = 0;
    for (size_t c = 1; c <= shown; ++c) {
        // Rounds up, so a part-filled last row still gets its height: 5 fighters in 2 columns need
        // 3 rows.
        const size_t rows = (shown + c - 1) / c;
        const auto across = static_cast<double>(c), down = static_cast<double>(rows);
        const double fit =
            std::min({1.0, (kHalf - (across + 1) * kGap) / (across * (kRight - kLeft)),
                      (kBlockBottom - kBlockTop - (down - 1) * kGap) / (down * (kBottom - kTop))});
        if (fit > scale) {
            scale = fit;
            columns = c;
        }
    }
    const double width = (kRight - kLeft) * scale, height = (kBottom - kTop) * scale;
    const double block =
        static_cast<double>(columns) * width + static_cast<double>(columns - 1) * kGap;
    const double left = (isSelf ? 0 : kHalf) + (kHalf - block) / 2;
    // Slots fill row by row: with 2 columns, index 3 is column 1 of row 1.
    const auto column = static_cast<double>(index % columns);
    const auto row = static_cast<double>(index / columns);
    Place place;
    place.scale = scale;
    // The box's corner, less where the box starts from the fighter's position at this scale.
    place.x = left + column * (width + kGap) - (62 + (kLeft - 62) * scale);
    place.y = kBlockTop + row * (height + kGap) - (45 + (kTop - 45) * scale);
    return place;
}

void BattleLast::layCardList(const Fighters& list, bool isSelf) {
    for (size_t i = 0; i < list.size(); ++i) {
        auto& fighter = list[i];
        // An empty slot keeps its place, since the index and the count still include it; the
        // others do not move up.
        if (!fighter) continue;
        const Place place = finalePlace(i, list.size(), isSelf);
        fighter->setX(place.x);
        fighter->setY(place.y);
        fighter->setScaleX(place.scale);
        fighter->setScaleY(place.scale);
        fighter->setIndex(static_cast<int32_t>(i));
    }
}

// A side's will bar starts only when its hit-point bar is done, so emptying both takes twice the
// side's time. The falls are spread over the first half alone: three fighters in 5 seconds have a
// period of 1666 ms and fall at 1666, 3332 and 4998.
void BattleLast::duiCallFun() {
    // Resets the will bars as well: one left drained by an earlier finale would otherwise start
    // its next slide from there.
    for (auto* bar : {_shpBar.get(), _swillBar.get(), _rhpBar.get(), _rwillBar.get()})
        bar->initScroll();
    _shpBar->setScroll(platform::Function(_generation.guard([this] { onSelfBloodComp(); })),
                       _selfTime);
    _rhpBar->setScroll(platform::Function(_generation.guard([this] { onRivalBloodComp(); })),
                       _rivalTime);
    _selfPeriod = _rivalPeriod = 0;
    // A side without survivors is done at once, and so are the falls of both.
    if (_smax == 0 || _rmax == 0) return;
    _selfPeriod = std::floor(_selfTime * 1000.0 / _smax);
    _rivalPeriod = std::floor(_rivalTime * 1000.0 / _rmax);
    _falling = true;
    _fallStart = platform::MainLoop::current().now();
    // Both timers run the same tick over both sides, so whichever arrives first also does the
    // other side's due falls, and a late one catches up.
    const auto tick = [this] { fallsUpTo(platform::MainLoop::current().now() - _fallStart); };
    _sInter =
        platform::utils::setInterval(platform::Function(_generation.guard(tick)), _selfPeriod);
    _rInter =
        platform::utils::setInterval(platform::Function(_generation.guard(tick)), _rivalPeriod);
}

// Each pass does the earliest due tick, and the index it moves on sets that side's next due time.
// The tick after a side's last fighter is its stop, which ends the falls of both: with 3 against 4
// fighters at 5 and 10 seconds, the stop at 6664 ms follows rival falls at 2500 and 5000, so two
// rivals stay up.
void BattleLast::fallsUpTo(double ms) {
    platform::Ref<BattleLast> self(this);
    while (_falling) {
        const double selfDue = (_sindex + 1) * _selfPeriod;
        const double rivalDue = (_rindex + 1) * _rivalPeriod;
        if (selfDue > ms && rivalDue > ms) return;
        // At one moment a side's stop goes first (a fall due then comes too late), then the
        // player's tick.
        const bool selfStops = _sindex >= _smax;
        const bool rivalStops = _rindex >= _rmax;
        bool selfFirst = selfDue < rivalDue;
        // With 2 fighters in 5 seconds against 4 in 10, both periods are 2500 ms and tie at 7500,
        // where the player's stop runs and the rival's third fall does not.
        if (selfDue == rivalDue) selfFirst = selfStops || !rivalStops;
        if (selfFirst)
            showSelfFail();
        else
            showRivalFail();
    }
}

void BattleLast::onSelfBloodComp() {
    // Takes as long as the bar before it, so this side is empty about 10 or 20 seconds after the
    // start.
    _swillBar->setScroll(platform::Function(_generation.guard([this] { onSelfFail(); })),
                         _selfTime);
}

void BattleLast::onRivalBloodComp() {
    _rwillBar->setScroll(platform::Function(_generation.guard([this] { onRivalFail(); })),
                         _rivalTime);
}

void BattleLast::showSelfFail() {
    if (_sindex >= _smax) {
        clearFalls();
        return;
    }
    if (auto& f = _selfItems[static_cast<size_t>(_sindex)]) f->setBlood(0);
    _sindex += 1;
}

void BattleLast::showRivalFail() {
    if (_rindex >= _rmax) {
        clearFalls();
        return;
    }
    if (auto& f = _rivalItems[static_cast<size_t>(_rindex)]) f->setBlood(0);
    _rindex += 1;
}

void BattleLast::clearFalls() {
    // The flag ends the loop in fallsUpTo even when this is called from inside it. A timer id of 0
    // means none, so a second call clears nothing.
    _falling = false;
    if (_sInter) platform::utils::clearInterval(_sInter);
    if (_rInter) platform::utils::clearInterval(_rInter);
    _sInter = _rInter = 0;
}

void BattleLast::onSelfFail() {
    endStep();
}

void BattleLast::onRivalFail() {
    endStep();
}

// The will bar that empties first gets through, and _running turns the other away. Falls are
// settled before clearFalls, which would drop them, and the state is closed before the event, so a
// listener can start the next finale without this one undoing it.
void BattleLast::endStep() {
    if (!_running) return;
    platform::Ref<BattleLast> self(this);
    // The falls due by the moment the first will bar empties, however early its tween came.
    fallsUpTo(2000.0 * std::min(_selfTime, _rivalTime));
    // The hit-point bars stop too: no will bar starts after the end.
    for (auto* bar : {_shpBar.get(), _swillBar.get(), _rhpBar.get(), _rwillBar.get()})
        bar->killTw();
    clearFalls();
    destory();
    _running = false;
    _generation.next();
    dispatchEventWith(BATTLE_END, false);
}

// Moves the generation on first, so a callback still waiting finds itself outdated. Falls that are
// due are not made up here, and the fighters keep the hit points they have.
void BattleLast::stop() {
    _generation.next();
    for (auto* bar : {_shpBar.get(), _swillBar.get(), _rhpBar.get(), _rwillBar.get()})
        if (bar) bar->killTw();
    clearFalls();
    if (_duiAnim) destory();
    _running = false;
}

void BattleLast::destory() {
    if (_duiAnim) _duiAnim->destory();
}

double BattleLast::drained(Bar which) const {
    // The order must match the Bar enum, which indexes this array.
    const LastScrollBar* bars[] = {_shpBar.get(), _swillBar.get(), _rhpBar.get(), _rwillBar.get()};
    const auto* bar = bars[which];
    return bar ? bar->drained() : 0;
}

void BattleLast::dispose() {
    // Tweens and timers end before the objects they act on go.
    stop();
    if (_rivalBg) {
        _rivalBg->removeFromParent(true);
    }
    for (auto* bar : {_shpBar.get(), _swillBar.get(), _rhpBar.get(), _rwillBar.get()})
        if (bar) bar->removeFromParent(true);
    if (_spr) _spr->removeChildren(0, -1, true);
    removeChildren(0, -1, true);
    Sprite::dispose();
}

}  // namespace game::gameScene::battle
