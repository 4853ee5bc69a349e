/*
 * Plays battles by tapping cards, and runs the game that hosts them. PlayToEnd goes round frame by
 * frame: it looks for the battle's end, plays a move through Choose, PlayMove and TapCard when the
 * turn is open, then steps once. HeadlessGame wires engine, finger, sound and layouts together,
 * boots to a battle scene and hands out the driver. Much of the game's state sits in statics, so
 * the constructor resets them before the boot and the destructor again once the game is gone.
 */
#include "tests/support/BattleDriver.h"

#include <chrono>
#include <memory>
#include <random>

#include "app/AppManager.h"
#include "app/GameBoot.h"
#include "battle/BattleComponents.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "battle/ItemController.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "data/PlayerData.h"
#include "data/ScriptableObjectsLoader.h"
#include "platform/ui/LayoutFile.h"
#include "tests/support/ShellFixture.h"
#include "tutorial/TutorialManager.h"

namespace runemarch::test {

using GT = GameSetting::GroupTypes;
using CT = GameSetting::CardTypes;

bool BattleDriver::PlayerTurnOpen() {
    GameController* g = GameController::instance();
    FieldController* f = FieldController::instance();
    if (!g || !f) return false;
    if (g->MoveRunning() || g->IsWaiting() || ItemController::SpellActive()) return false;
    if (GameObject* blocker = GameAssetsManager::AntiTapPanel(); blocker && blocker->activeInHierarchy()) return false;
    return f->GetCardsByCompleteMove(GT::All, true).empty();
}

std::pair<CardBase*, CardBase*> BattleDriver::Choose() {
    FieldController* f = FieldController::instance();
    if (!f) return {nullptr, nullptr};
    CardBase* attacker = nullptr;
    for (const auto& r : *f->GetCards(GT::Friend)) {
        CardBase* c = r.get();
        if (!c || !c->Cntrl() || c->Cntrl()->dead || c->Cntrl()->frost) continue;
        // The strict comparison keeps the earlier card on a tie: of HP 5, 8 and 8 the second card
        // is chosen.
        if (!attacker || c->Cntrl()->hpTarget > attacker->Cntrl()->hpTarget) attacker = c;
    }
    CardBase* target = nullptr;
    const bool onlyBosses = f->LastCardsBosses();
    for (const auto& r : *f->GetCards(GT::Enemy)) {
        CardBase* c = r.get();
        // There is no break, so the last matching grave wins. A boss's grave is passed over while
        // onlyBosses is false, the same rule as for living bosses below.
        if (c && c->Cntrl() && c->Cntrl()->dead && (onlyBosses || c->CardType() != CT::Boss)) target = c;
    }
    if (!target) {
        for (const auto& r : *f->GetCards(GT::Enemy)) {
            CardBase* c = r.get();
            if (!c || !c->Cntrl() || c->Cntrl()->dead) continue;
            if (!onlyBosses && c->CardType() == CT::Boss) continue;
            if (!target || c->Cntrl()->hpTarget < target->Cntrl()->hpTarget) target = c;
        }
    }
    return {attacker, target};
}

namespace {
double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

void BattleDriver::Count(double seconds, int frames) {
    const double each = seconds / frames;
    // Runs before the frame count grows, so busiestFrame is the index of the batch's first frame.
    // A two-frame tap of 0.010 s after 7 counted frames gives 0.005 each and, if that is the
    // highest yet, index 7.
    if (each > stats_.maxSeconds) {
        stats_.maxSeconds = each;
        stats_.busiestFrame = stats_.frames;
    }
    stats_.frames += frames;
    stats_.totalSeconds += seconds;
}

void BattleDriver::TapCard(CardBase* card) {
    const auto t0 = std::chrono::steady_clock::now();
    ui_.TapAt(ui_.ScreenPointOf(card->gameObject()));
    Count(Since(t0), 2);
}

bool BattleDriver::PlayMove() {
    auto [attacker, target] = Choose();
    return PlayMove(attacker, target);
}

bool BattleDriver::PlayMove(CardBase* attacker, CardBase* target) {
    if (!attacker || !target) {
        problem_ = "no attacker or no target for the player";
        return false;
    }
    // Tapping the attacker runs frames in which the target may be destroyed. The Ref then reads as
    // null, where the raw pointer would dangle.
    platform::engine::Ref<CardBase> t(target);
    TapCard(attacker);
    if (!t) return false;
    TapCard(t.get());
    GameController* g = GameController::instance();
    if (!g || !g->MoveRunning()) {
        problem_ = "tapping " + attacker->CardName() + " then " + t->CardName() + " did not start a move";
        return false;
    }
    ++moves_;
    return true;
}

BattleDriver::Outcome BattleDriver::PlayToEnd(double maxGameSeconds, const std::function<bool()>& beforeMove) {
    platform::engine::Engine& engine = game_.engine();
    const double end = engine.time() + maxGameSeconds;
    int failedTaps = 0;
    while (engine.time() < end) {
        if (GameController::isContinue == 2 && GameController::instance()) {
            GameController* g = GameController::instance();
            return g->CheckGameWin() ? Outcome::Victory : Outcome::Defeat;
        }
        // When beforeMove returns true no card is tapped here, but the step below still runs, so
        // time goes on and the limit still holds.
        if (PlayerTurnOpen() && !(beforeMove && beforeMove())) {
            if (!PlayMove()) {
                // A tap may land while a card still settles; give up only when it keeps failing.
                if (++failedTaps > 20) return Outcome::Stuck;
            } else {
                // Only failures in a row count: the 21st gives up, and each earlier one is
                // followed by a step that lets the battle move on.
                failedTaps = 0;
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        game_.Step();
        Count(Since(t0), 1);
    }
    // A message left by an earlier failed tap is kept, even if later taps worked.
    if (problem_.empty()) problem_ = "the battle did not end in time";
    return Outcome::Stuck;
}

// ---------------------------------------------------------------------------------------------

struct HeadlessGame::Services {
    // The globals for sound, sprites and templates point into this object, so it has to outlive
    // the game, and they must be cleared before it goes.
    ShellSprites sprites;
    platform::input::ScriptedPointerSource finger;
    platform::audio::RecordingAudioDevice audio;
    std::unique_ptr<platform::ui::UiSystem> ui;
    std::unique_ptr<platform::ui::LayoutLibrary> library;
};

HeadlessGame::HeadlessGame(uint64_t seed) : services_(std::make_unique<Services>()) {
    game_ = std::make_unique<TestGame>(seed);
    services_->ui = std::make_unique<platform::ui::UiSystem>(game_->engine(), &services_->finger);
    platform::ui::Screen::Set(1080, 1920);
    platform::audio::AudioDevice::SetCurrent(&services_->audio);
    ResetShellStatics();
    ResetBattleModelStatics();
    ResetBattleFlowStatics();
    RegisterGameComponents();
    // Summons draw from the game's seed as well, so two runs of one seed summon the same cards
    // (the game itself seeds each roll from the clock).
    auto rolls = std::make_shared<std::mt19937_64>(seed ^ 0x9e3779b97f4a7c15ull);
    // The shared pointer keeps the generator alive for as long as the function is stored, and lets
    // copies of it draw from one sequence. Values lie in [0, 1).
    SummoningPopUpController::rollSource = [rolls] { return std::uniform_real_distribution<double>(0.0, 1.0)(*rolls); };
    platform::ui::AssetLinks::sprites = &services_->sprites;
    services_->library = std::make_unique<platform::ui::LayoutLibrary>(ShellTemplates::LayoutsFolder());
    platform::ui::AssetLinks::templates = services_->library.get();
    ui_ = std::make_unique<UiDriver>(game_->engine(), services_->finger);
    driver_ = std::make_unique<BattleDriver>(*game_, *ui_);
}

HeadlessGame::~HeadlessGame() {
    // Users go before what they use: the driver holds the game and the UI driver by reference, and
    // the UI driver and the UI system were both built on the game's engine. services_ is freed
    // only after this body, so the globals point at live objects until they are cleared below.
    driver_.reset();
    ui_.reset();
    services_->ui.reset();
    game_.reset();
    ResetBattleFlowStatics();
    ResetBattleModelStatics();
    ResetShellStatics();
    SummoningPopUpController::rollSource = nullptr;
    platform::audio::AudioDevice::SetCurrent(nullptr);
    platform::ui::Screen::Reset();
    platform::ui::AssetLinks::Reset();
}

bool HeadlessGame::BootToFirstBattle() {
    if (!BootToFirstBattleScene()) return false;
    game_->Step(2);
    if (!GameController::instance()) {
        error_ = "the battle scene has no turn loop";
        return false;
    }
    return true;
}

bool HeadlessGame::BootToFirstBattleScene() {
    if (!BootGame(game_->engine())) {
        error_ = "the game did not boot";
        return false;
    }
    if (!keepTutorial_)
        if (TutorialManager* guide = TutorialManager::Instance()) game_->engine().Destroy(guide->gameObject());
    game_->StepUntil([this] { return game_->engine().activeSceneIndex() != 0; }, 60 * 10);
    // The wait's result is not looked at: if it ran out, the scene is still 0 and fails the check
    // that follows.
    const int scene = game_->engine().activeSceneIndex();
    if (scene != 2 && scene != 4 && scene != 5) {
        auto* loader = ScriptableObjectsLoader::instance.get();
        error_ = "boot went to scene " + std::to_string(scene) + (loader ? " " + loader->LoadError() : "");
        return false;
    }
    return true;
}

bool HeadlessGame::EnterBattle(int32_t episode, int32_t level) {
    PlayerData::SetCurrentEpisode(episode);
    PlayerData::SetCurrentLevel(level);
    // From a battle the same scene loads again: wait for the new turn loop, not the old one.
    const platform::engine::Ref<GameController> old(GameController::instance());
    const bool hadOne = static_cast<bool>(old);
    const int target = AppManager::BattleSceneForMode(AppManager::mode);
    AppManager::LoadScene(target);
    // On a reload the scene index already equals the target and the old turn loop still stands, so
    // those two tests alone would pass at once. The wait ends when the old controller is destroyed
    // and a new one has taken its place.
    game_->StepUntil(
        [&] {
            return game_->engine().activeSceneIndex() == target && GameController::instance() && (!hadOne || !old);
        },
        60 * 5);
    if (!GameController::instance() || (hadOne && old)) {
        error_ = "no battle after loading scene " + std::to_string(target);
        return false;
    }
    return true;
}

}  // namespace runemarch::test
