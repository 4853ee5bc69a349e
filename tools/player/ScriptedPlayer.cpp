/*
 * Plays the campaign by tapping the game's own interface and reads the game's state to decide what
 * to tap. Run boots the game, has the tutorial driver finish the lessons, then loops on the active
 * scene: OnBattle, OnMenu or OnDeckEditor does one visit and returns a Step that goes on or ends
 * the run. After each battle OnMenu summons, crafts and tends the deck once before it starts a
 * level from the map. Members link the visits: deck powers and farming turns pass between map and
 * battle, and the logged lines show failing deck visits. WriteReport and WritePlot read what Run
 * has gathered, so they belong after it.
 */
#include "tools/player/ScriptedPlayer.h"

#include "tests/tutorial/TutorialDriver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AppManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/GameBoot.h"
#include "app/ShellLinks.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardUIController.h"
#include "battle/CardViewLinks.h"
#include "battle/DefeatedPopUpController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "battle/ItemBase.h"
#include "battle/ItemController.h"
#include "battle/VictoryPopUpController.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/MapController.h"
#include "campaign/MapEpisodeController.h"
#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "collection/BattleItemUIController.h"
#include "collection/CardUI.h"
#include "collection/CraftInfoPopUpController.h"
#include "collection/CraftOrder.h"
#include "collection/InventoryPopUpController.h"
#include "collection/InventorySpellController.h"
#include "collection/ItemInfoPopUpController.h"
#include "data/ItemData.h"
#include "collection/DeckManager.h"
#include "collection/LevelUpBlockUI.h"
#include "data/GlobalSetting.h"
#include "data/CampaignData.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/Numeric.h"
#include "data/PlayerData.h"
#include "data/ScriptableObjectsLoader.h"
#include "platform/assets/TextureLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/UiCommon.h"
#include "tools/player/PlayerRules.h"

namespace runemarch::player {

namespace {
using platform::engine::GameObject;
// Indexes as activeSceneIndex gives them; 0 is the start scene that Run waits to leave.
constexpr int kMenu = 1, kDeckEditor = 3;
bool IsBattleScene(int s) { return s == 2 || s == 4 || s == 5; }

// Null counts as inactive, so the result of a Find can be passed straight in.
bool Active(const GameObject* o) { return o && o->activeInHierarchy(); }

// The first active object of that name at or under `root`.
GameObject* FindActive(GameObject* root, std::string_view name) {
    // A hidden object ends the search of its whole branch. A parent is tested before its children,
    // and the children in order, so with equal names the outermost one on the first matching
    // branch wins.
    if (!root || !root->activeInHierarchy()) return nullptr;
    if (root->name == name) return root;
    for (const auto& child : root->children())
        if (GameObject* hit = FindActive(child.get(), name)) return hit;
    return nullptr;
}

// The shown buttons of a popup's button row, left to right.
std::vector<GameObject*> RowButtons(GameObject* popUp) {
    // Empty when the popup is missing or hidden or has no row, which lets callers ask for the size
    // without checking first. Left to right means child order here.
    std::vector<GameObject*> shown;
    if (GameObject* row = FindActive(popUp, "Buttons"))
        for (const auto& child : row->children())
            if (child->activeInHierarchy()) shown.push_back(child.get());
    return shown;
}

constexpr std::string_view kConfirmPopUp = "ConfirmPurchasePopUp(Clone)";
constexpr std::string_view kWarningPopUp = "WarningPopUp(Clone)";
}  // namespace

ScriptedPlayer::ScriptedPlayer(test::HeadlessGame& game, Options options)
    : game_(game), options_(std::move(options)) {}

double ScriptedPlayer::GameSeconds() const { return game_.game().engine().unscaledTime(); }

// The lines are more than a record: OnMenu searches them for the prefix "deck editor: " to tell a
// failed visit, so failures in the card methods must keep that wording.
void ScriptedPlayer::Log(const std::string& line) {
    actions_.push_back(line);
    if (options_.onProgress) options_.onProgress(line);
}

// Seconds become steps at 60 a second, so 0.5 gives 30, and at least one step is asked for. The
// result tells whether the condition came true in time.
bool ScriptedPlayer::WaitFor(const std::function<bool()>& condition, double seconds) {
    return game_.game().StepUntil(condition, std::max(1, static_cast<int>(seconds * 60.0)));
}

void ScriptedPlayer::Settle(double seconds) {
    // Pictures load on a worker; a player looks once they are there.
    platform::assets::TextureLoader::Shared().WaitIdle();
    game_.game().AdvanceRealSeconds(seconds);
}

// False means nothing was tapped. Callers use that to try a second path, or to learn that a popup
// is not showing.
bool ScriptedPlayer::TapPath(const std::string& path) {
    GameObject* o = game_.game().Find(path);
    if (!Active(o)) return false;
    return game_.ui().Tap(path);
}

// The tap goes to the object's place on the screen, so whatever lies on top there receives it.
// True says that a tap was sent, not that the object reacted; callers check the effect themselves.
bool ScriptedPlayer::TapObject(GameObject* object) {
    if (!Active(object)) return false;
    game_.ui().TapAt(game_.ui().ScreenPointOf(object));
    return true;
}

// The name matters for Pick::Named alone; the other picks go by place in the button row. Null when
// the popup is not showing or has no such button.
GameObject* ScriptedPlayer::PopUpButton(std::string_view popUp, Pick pick, std::string_view name) {
    GameObject* root = game_.game().Find(std::string(popUp));
    if (!Active(root)) return nullptr;
    if (pick == Pick::Named) return FindActive(root, name);
    const std::vector<GameObject*> row = RowButtons(root);
    if (row.empty()) return nullptr;
    return pick == Pick::FirstInRow ? row.front() : row.back();
}

bool ScriptedPlayer::TapPopUpButton(std::string_view popUp, Pick pick, std::string_view name, std::string_view shot,
                                    double settle) {
    GameObject* button = PopUpButton(popUp, pick, name);
    if (!button) return false;
    // The picture is taken once the button is known to be there but before the tap, while the
    // popup is still up.
    if (!shot.empty()) Shot(std::string(shot));
    if (!TapObject(button)) return false;
    if (settle > 0) Settle(settle);
    return true;
}

void ScriptedPlayer::Shot(const std::string& screen) {
    if (options_.shotsFolder.empty() || !shotHook) return;
    char name[160];
    // The number rises with each picture taken, and its five digits make the files sort in the
    // order of play, as in 00007_menu. A name too long for the buffer is cut short.
    std::snprintf(name, sizeof name, "%05d_%s", ++shots_, screen.c_str());
    shotHook(options_.shotsFolder + "/" + name + ".png");
}

int32_t ScriptedPlayer::CampaignLevelsWon() const {
    int32_t won = 0;
    for (const auto& l : PlayerData::levelsProgress())
        if (l.status == 2) ++won;
    return won;
}

bool ScriptedPlayer::CampaignDone() const {
    auto* episodes = GameSetting::Episodes();
    if (!episodes) return false;
    // Asking for more episodes than the game has means all of them. A count of 0 is done at once,
    // while a missing episode list is not done.
    const int32_t count = std::min<int32_t>(options_.episodes, static_cast<int32_t>(episodes->size()));
    for (int32_t e = 0; e < count; ++e)
        for (int32_t l = 0; l < (*episodes)[e]->GetLevelCount(); ++l)
            if (PlayerData::GetLevelStatus(e, l) != 2) return false;
    return true;
}

ScriptedPlayer::Result ScriptedPlayer::Run() {
    // Written before the boot, so the setting is there when the game starts up.
    if (options_.skipTutorial) platform::prefs::Preferences::SetInt("TutorialDisable", 1);
    if (!BootGame(game_.game().engine())) {
        result_.problem = "the game did not boot";
        return result_;
    }
    auto& engine = game_.game().engine();
    if (!WaitFor([&] { return engine.activeSceneIndex() != 0; }, 20)) {
        // A failed load would also keep the start scene up, so the loader's own error is added
        // when there is a loader.
        auto* loader = ScriptableObjectsLoader::instance.get();
        result_.problem = "the start scene never ended" + (loader ? " " + loader->LoadError() : std::string());
        return result_;
    }
    Log("profile: " + std::to_string(CampaignLevelsWon()) + " levels won, " + std::to_string(PlayerData::GetCoins()) +
        " coins, " + std::to_string(PlayerData::GetAllCards().size()) + " cards");
    // The guide's lessons first, as a new player follows them: only what the guide points at.
    if (!TutorialHooks::IsFinished()) {
        test::TutorialDriver tutor(game_);
        tutor.onAction = [this](const std::string& action) {
            std::string screen = "tutorial_";
            // Anything but letters and digits becomes an underscore, so an action text can serve
            // as a file name. The cast is needed because isalnum is undefined for negative char
            // values.
            for (char c : action) screen += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
            Shot(screen);
        };
        const double start = GameSeconds();
        // Both must hold: the lessons may end in another scene, and the loop below should begin
        // from the menu.
        const bool done = tutor.PlayUntil(
            [&] { return TutorialHooks::IsFinished() && engine.activeSceneIndex() == kMenu; }, 1800.0, "the tutorial");
        tutorialSeconds_ = GameSeconds() - start;
        Log("tutorial " + std::string(done ? "finished" : "stopped") + " after " +
            std::to_string(static_cast<int>(tutorialSeconds_)) + " game seconds and " +
            std::to_string(tutor.Actions().size()) + " actions");
        // This return passes by the end of the loop, so the totals known so far are filled in
        // here.
        if (!done) {
            result_.problem = "the tutorial: " + tutor.problem();
            result_.levelsWon = CampaignLevelsWon();
            result_.gameSeconds = GameSeconds();
            return result_;
        }
    }
    // Counts over the whole run and is not reset: the 41st turn spent in a scene without a handler
    // ends it.
    int idleTurns = 0;
    while (true) {
        // Tested before the battle limit, so a campaign completed by the last allowed battle still
        // counts as finished.
        if (CampaignDone()) {
            result_.finished = true;
            break;
        }
        if (battles_ >= options_.maxBattles) {
            result_.problem = "gave up after " + std::to_string(battles_) + " battles";
            break;
        }
        const int scene = engine.activeSceneIndex();
        Step step = Step::Stuck;
        if (IsBattleScene(scene)) step = OnBattle();
        else if (scene == kMenu) step = OnMenu();
        else if (scene == kDeckEditor) step = OnDeckEditor();
        else {
            // A scene without a handler gets half a second to pass by itself.
            Settle(0.5);
            step = ++idleTurns > 40 ? Step::Stuck : Step::Continue;
            if (step == Step::Stuck) result_.problem = "stuck in scene " + std::to_string(scene);
        }
        if (step == Step::Stuck) {
            // A handler that knows the cause has already set the problem; this general text fills
            // in when none did.
            if (result_.problem.empty()) result_.problem = "stuck in scene " + std::to_string(scene);
            break;
        }
        if (step == Step::Done) break;
    }
    result_.levelsWon = CampaignLevelsWon();
    result_.gameSeconds = GameSeconds();
    result_.itemsCast = itemsCast_;
    result_.staminaBought = staminaBuys_;
    return result_;
}

// ---- the battle

ScriptedPlayer::Step ScriptedPlayer::OnBattle() {
    auto& engine = game_.game().engine();
    // The scene index changes before the battle is sure to be ready, so its turn loop is waited
    // for first.
    if (!WaitFor([] { return GameController::instance() != nullptr; }, 10)) {
        result_.problem = "a battle scene without its turn loop";
        return Step::Stuck;
    }
    Shot("battle");
    BattleRecord rec;
    rec.battle = ++battles_;
    rec.episode = PlayerData::CurrentEpisode();
    rec.level = PlayerData::CurrentLevel();
    // One running number per level across episodes; WritePlot uses it to count a level won twice
    // once.
    rec.flatLevel = PlayerData::EpisodeAndLevelToNum(rec.episode, rec.level);
    rec.tutorial = !TutorialHooks::IsFinished();
    rec.deck = PlayerData::SelectedDeck();
    for (const auto& c : PlayerData::GetDeckCardsData(rec.deck))
        if (c) ++rec.deckUnits;
    // The driver's move count and itemsCast_ run on through all battles, so this battle's share is
    // the difference.
    const int32_t movesBefore = game_.driver().Moves();
    const int32_t castsBefore = itemsCast_;
    // Clears the mark of the last battle. If the driver's count has not moved since that mark,
    // CastItem would otherwise take the first turn for one already used.
    castAtMove_ = -1;
    const test::BattleDriver::Outcome outcome =
        game_.driver().PlayToEnd(options_.maxBattleSeconds, [this] { return CastItem(); });
    rec.moves = game_.driver().Moves() - movesBefore;
    rec.itemsCast = itemsCast_ - castsBefore;
    if (outcome == test::BattleDriver::Outcome::Stuck) {
        result_.problem = "battle " + std::to_string(rec.battle) + " (episode " + std::to_string(rec.episode + 1) +
                          " level " + std::to_string(rec.level + 1) + "): " + game_.driver().problem();
        return Step::Stuck;
    }
    rec.won = outcome == test::BattleDriver::Outcome::Victory;
    // OpenMapAndPlayNextLevel read these from the level popup. They are cleared after use, so a
    // battle that did not start there records 0 and not the numbers of an earlier one.
    rec.deckPower = pendingDeckPower_;
    rec.enemyPower = pendingEnemyPower_;
    pendingDeckPower_ = pendingEnemyPower_ = 0;
    // While farming, each battle uses up one turn whether won or lost, and its result does not
    // touch the losing streak. Outside farming a second loss in a row sets three farming battles
    // and restarts the count, so it takes two new losses after them to farm again.
    if (farmLeft_ > 0) {
        --farmLeft_;
    } else if (rec.won) {
        lostInARow_ = 0;
    } else if (++lostInARow_ >= 2) {
        farmLeft_ = 3;
        lostInARow_ = 0;
    }
    if (rec.won) {
        // The popup exists before it takes taps, so both are waited for.
        if (!WaitFor([] { return VictoryPopUpController::instance && VictoryPopUpController::instance->Complete(); },
                     15)) {
            result_.problem = "the victory popup never took taps";
            return Step::Stuck;
        }
        Shot("victory");
    } else {
        ++result_.battlesLost;
        // The revive offer first (declined: the player does not pay), then the defeat popup.
        if (!WaitFor([] { return DefeatedPopUpController::instance != nullptr; }, 15)) {
            result_.problem = "no defeat popup";
            return Step::Stuck;
        }
        Settle(3.0);
        Shot("defeat");
    }
    // The player's state is read while the end popup is up, before the tap that leaves the battle.
    rec.gameSeconds = GameSeconds();
    rec.coins = PlayerData::GetCoins();
    rec.gems = PlayerData::GetGems();
    rec.stamina = PlayerData::GetStamina();
    rec.rank = PlayerData::PlayerRank();
    rec.cards = static_cast<int32_t>(PlayerData::GetAllCards().size());
    records_.push_back(rec);
    Log(std::string(rec.won ? "won" : "lost") + " episode " + std::to_string(rec.episode + 1) + " level " +
        std::to_string(rec.level + 1) + " in " + std::to_string(rec.moves) + " moves; levels won " +
        std::to_string(CampaignLevelsWon()));

    const std::string button = rec.won ? "VictoryPopUp(Clone)/Panel/ContinueBTN" : "DefeatedPopUp(Clone)/Panel/GiveUpBTN";
    const int before = engine.activeSceneIndex();
    // This reference becomes empty when the battle it points to is destroyed, which shows a reload
    // even if the scene index stays the same.
    const platform::engine::Ref<GameController> old(GameController::instance());
    // The popup takes taps once its entrance is over; the same battle scene may load again (the
    // tutorial's second battle), so wait for the old battle to go either way.
    const auto left = [&] { return engine.activeSceneIndex() != before || !old; };
    bool rankShown = false;
    // Up to 60 tries of half a second each. A tap that comes too early is simply repeated, and the
    // loop ends as soon as the battle has gone.
    for (int attempt = 0; attempt < 60 && !left(); ++attempt) {
        // A new rank shows its popup over the victory first.
        if (game_.game().Find("RankUpPopUp(Clone)")) {
            if (!rankShown) {
                Settle(1.5);
                Shot("rank_up");
                rankShown = true;
            }
            // No settling here, as the wait at the end of each pass gives the popup its time.
            TapPopUpButton("RankUpPopUp(Clone)", Pick::Named, "NextBTN", {}, 0.0);
        } else {
            TapPath(button);
        }
        WaitFor(left, 0.5);
    }
    // The last tap may have started a slow scene change, so it gets more time before the run is
    // called stuck.
    if (!WaitFor(left, 20)) {
        result_.problem = std::string("tapping ") + button + " left the battle open";
        return Step::Stuck;
    }
    Settle(0.2);
    return Step::Continue;
}

// Returns true once it has tapped an item, even if the cast did not take, and false when it left
// the screen alone. A cast goes in steps: read the bar and field, let ChooseCast pick, tap the
// item to arm it, tap the target, then check that a use is gone.
bool ScriptedPlayer::CastItem() {
    using GT = GameSetting::GroupTypes;
    ItemController* bar = ItemController::instance();
    FieldController* field = FieldController::instance();
    // The move count stands for the turn: after one attempt nothing more is tried until the driver
    // has made another move.
    if (!bar || !field || castAtMove_ == game_.driver().Moves()) return false;
    std::vector<BarItem> items;
    for (int32_t k = 0; k < ItemController::kSlots; ++k) {
        ItemBase* view = bar->items[static_cast<size_t>(k)].get();
        const int32_t uses = bar->amount[static_cast<size_t>(k)];
        // An item is offered to the rules when it has uses left and its button is active and
        // shown, since a tap has to reach it.
        if (view && view->ItemData() && uses > 0 && view->IsActive() && Active(view->gameObject()))
            items.push_back({k, view->ItemData(), uses});
    }
    if (items.empty()) return false;
    // The field as the player sees it: HP, damage taken, elements and spell buffs.
    std::vector<CardBase*> friendCards, enemyCards;
    std::vector<FieldCard> friends, enemies;
    // Fills two lists in step, so an index that ChooseCast returns for the plain copies also finds
    // the real card. A card without a controller is left out of both.
    const auto look = [](CardList* list, std::vector<CardBase*>& cards, std::vector<FieldCard>& seen) {
        if (!list) return;
        for (const auto& r : *list) {
            CardBase* c = r.get();
            CardController* state = c ? c->Cntrl() : nullptr;
            if (!state) continue;
            FieldCard f;
            f.hp = state->hpTarget;
            f.damage = state->damage;
            f.dead = state->dead;
            f.boss = c->CardType() == GameSetting::CardTypes::Boss;
            f.poison = state->poison;
            f.frost = state->frost;
            f.fire = state->fire;
            f.lightning = state->lightning;
            f.spellBuff = state->spellBuff;
            f.spellBuffMoves = state->spellBuffMoves;
            f.immune = state->isImmune();
            cards.push_back(c);
            seen.push_back(f);
        }
    };
    look(field->GetCards(GT::Friend), friendCards, friends);
    look(field->GetCards(GT::Enemy), enemyCards, enemies);
    // Turns the cards the game names for a pattern into indexes of the enemy list. It needs
    // enemyCards filled first and a target inside it, which holds because AimAttack asks about its
    // own list. Cards not in that list are dropped.
    const PatternHits hits = [&](const ItemAttack& item, int32_t target) {
        std::vector<int32_t> reached;
        for (const auto& r : field->GetCardsByAttackPattern(item.AttackPattern(), enemyCards[static_cast<size_t>(target)])) {
            const auto at = std::find(enemyCards.begin(), enemyCards.end(), r.get());
            if (r && at != enemyCards.end()) reached.push_back(static_cast<int32_t>(at - enemyCards.begin()));
        }
        return reached;
    };
    const ItemCast cast = ChooseCast(items, friends, enemies, hits);
    if (cast.slot < 0) return false;
    // One cast a turn, whether or not the taps take.
    castAtMove_ = game_.driver().Moves();
    const size_t slot = static_cast<size_t>(cast.slot);
    // Held as references that can be tested, because the taps run the game and either object may
    // be gone afterwards.
    const platform::engine::Ref<ItemBase> view(bar->items[slot].get());
    const platform::engine::Ref<CardBase> target(cast.atEnemy ? enemyCards[static_cast<size_t>(cast.target)]
                                                              : friendCards[static_cast<size_t>(cast.target)]);
    // Copied before the taps, as the item's view may not be there when the log line is written.
    const std::string name = view->ItemData()->ItemName();
    const int32_t usesBefore = bar->amount[slot];
    // An item left armed would hold every move back: a second tap on it disarms.
    const auto disarm = [this] {
        ItemController* live = ItemController::instance();
        ItemBase* armed = live && ItemController::SpellActive() ? live->ArmedItem() : nullptr;
        if (armed) TapObject(armed->gameObject());
    };
    TapObject(view->gameObject());
    // The tap counts when an item is armed and it is the chosen one. Otherwise tapping the target
    // could cast the wrong item or make a move.
    if (!ItemController::SpellActive() || !ItemController::instance() || ItemController::instance()->lastID != cast.slot) {
        disarm();
        return true;
    }
    CardUIController* card = target ? cardlinks::ViewOf(target.get()) : nullptr;
    // The target may have left or stopped taking taps since the field was read. The item is armed
    // by now, so it has to be disarmed before giving up.
    if (!target || (card && !card->IsActive())) {
        disarm();
        return true;
    }
    // Read before the tap, because the hit may remove the card.
    const std::string at = target->CardName();
    TapObject(target->gameObject());
    ItemController* after = ItemController::instance();
    // A use gone from the slot is the proof of a cast; the tap itself proves nothing. If the bar
    // is gone as well, the cast is not counted.
    if (!after || after->amount[slot] >= usesBefore) {
        disarm();
        return true;
    }
    ++itemsCast_;
    ++castsByItem_[name];
    Log("cast " + name + " at " + at);
    return true;
}

// ---- the menu

void ScriptedPlayer::CloseMenuPopUps() {
    // Whatever the menu shows on arrival: a rank-up, the help after a defeat.
    for (int i = 0; i < 10; ++i) {
        // Each pass deals with one popup and starts over, since closing one may bring up another.
        // A pass that finds none ends the loop, and so does the tenth.
        if (TapPath("RankUpPopUp(Clone)/InfoRoot/NextBTN")) {
            Shot("rank_up");
            Settle(1.5);
            continue;
        }
        // The shop opened for something the player cannot afford: it does not pay money.
        if (TapPopUpButton("ShopPopUp(Clone)", Pick::Named, "CloseBTN", "shop")) continue;
        // Offers are declined: of two buttons (the rate-us question) the left one; a lone button
        // is the purchase itself, so the cross.
        const bool twoWay = RowButtons(game_.game().Find(std::string(kConfirmPopUp))).size() >= 2;
        // The close button's name is used when there are fewer than two buttons; with two the
        // place in the row decides.
        if (TapPopUpButton(kConfirmPopUp, twoWay ? Pick::FirstInRow : Pick::Named, "CloseButton", "offer")) continue;
        if (TapPopUpButton(kWarningPopUp, Pick::Named, "CloseButton", "warning")) continue;
        break;
    }
}

// Moves the clock on instead of playing. The guard ends the loop after 200 rounds even if the
// stamina is still short; the level then does not start and OpenMapAndPlayNextLevel reports that.
void ScriptedPlayer::WaitForStamina(int32_t cost) {
    auto& clock = game_.game().clock();
    int guard = 0;
    while (PlayerData::GetStamina() < cost && guard++ < 200) {
        // One point's regeneration time a round, but at least a minute. Three missing points at
        // 300 seconds take about three rounds, or 900 seconds.
        const double step = std::max(60, PlayerData::GetResourceRegenTime(GameSetting::ResourceType::Stamina));
        clock.Advance(step);
        // Kept apart from the game seconds, so the report can show time waited and time played
        // separately.
        waitedSeconds_ += step;
        Settle(1.1);  // the regeneration timer ticks once a second
    }
}

void ScriptedPlayer::GetStamina(int32_t cost) {
    // Enough stamina or a completed purchase ends it here; a refused or failed purchase falls back
    // to waiting.
    if (PlayerData::GetStamina() >= cost || BuyStamina(cost)) return;
    WaitForStamina(cost);
}

// Needs the level popup open, because the offer is reached by tapping its Play button without
// enough stamina. False means nothing was bought that covers the cost, and the caller waits
// instead.
bool ScriptedPlayer::BuyStamina(int32_t cost) {
    using RT = GameSetting::ResourceType;
    // The refill the level popup offers when Play finds too little stamina, at its listed price.
    const PricesInfo* prices = GlobalSetting::PricesInfo();
    const PriceInfo* price = prices ? prices->FindPrice(DungeonInfoPopUpController::kStaminaPrice) : nullptr;
    // The price is stored as text. A missing entry or one that is no whole number rules the
    // purchase out.
    const std::optional<int32_t> gems = price ? ParseInt32(price->Price()) : std::nullopt;
    if (!gems) return false;
    StaminaOffer offer;
    offer.stamina = PlayerData::GetStamina();
    offer.cost = cost;
    offer.maxStamina = PlayerData::GetResourceMaxValue(RT::Stamina);
    offer.regenSeconds = PlayerData::GetResourceRegenTime(RT::Stamina);
    offer.gems = PlayerData::GetGems();
    offer.price = *gems;
    // Gems held plus what this run has spent: 150 held, 40 on stamina and 300 on summons make 490,
    // of which a quarter may go to stamina.
    offer.gemsHad = offer.gems + gemsOnStamina_ + gemsOnSummons_;
    offer.gemsOnStamina = gemsOnStamina_;
    if (!ShouldBuyStamina(offer)) return false;
    TapPath("PlayBTN");
    if (!WaitFor([] { return ConfirmPurchasePopUpController::Instance() != nullptr; }, 2)) {
        CloseMenuPopUps();
        return false;
    }
    Settle(1.0);
    const int32_t before = PlayerData::GetGems();
    // Whether the tap found a button is not asked; the gems and stamina before and after tell what
    // really happened.
    TapPopUpButton(kConfirmPopUp, Pick::FirstInRow, {}, "stamina_offer");
    const int32_t paid = before - PlayerData::GetGems();
    if (paid <= 0 || PlayerData::GetStamina() < cost) {
        // Not sold (a different offer, or the gems fell short): close what shows and wait instead.
        CloseMenuPopUps();
        return false;
    }
    ++staminaBuys_;
    gemsOnStamina_ += paid;
    // The offer still holds the stamina from before the purchase, so this is the waiting that was
    // saved.
    Log("bought stamina for " + std::to_string(paid) + " gems instead of waiting " +
        std::to_string(static_cast<int>(StaminaWait(offer) / 60)) + " minutes");
    return true;
}

// Goes from the menu to a running battle: open the map, choose the level, turn to its episode,
// open its popup, see to the stamina and tap Play. Each stage checks the result of its taps and
// ends in Fail when it did not come about, so the caller learns the reason.
bool ScriptedPlayer::OpenMapAndPlayNextLevel() {
    auto& engine = game_.game().engine();
    // The map may already be open, as it can open by itself after a battle.
    if (!MapController::instance) {
        if (!WaitFor([&] { return Active(engine.Find("Canvas/MainUI/CampaingBTN")); }, 10)) return Fail("the campaign button never showed");
        // The menu's entrance blocks taps for a moment.
        for (int i = 0; i < 20 && !MapController::instance; ++i) {
            TapPath("Canvas/MainUI/CampaingBTN");
            Settle(0.5);
        }
        if (!MapController::instance) return Fail("the campaign button did not open the map");
    }
    Settle(2.0);
    CloseMenuPopUps();
    // Fetched after the popups are closed, since the map may have gone in the meantime.
    MapController* map = MapController::instance.get();
    if (!map) return Fail("the map closed by itself");
    // The furthest episode with an open level.
    auto* episodes = GameSetting::Episodes();
    int32_t targetEpisode = -1, targetLevel = -1;
    // The break leaves the inner loop alone, so the outer one also stops once an episode is set.
    for (int32_t e = 0; e < static_cast<int32_t>(episodes->size()) && targetEpisode < 0; ++e)
        for (int32_t l = 0; l < (*episodes)[e]->GetLevelCount(); ++l)
            if (PlayerData::GetLevelStatus(e, l) == 1) {
                targetEpisode = e;
                targetLevel = l;
                break;
            }
    if (targetEpisode < 0) return Fail("no level is open");
    // After losing the open level twice in a row, win easier ones again for their loot first:
    // three battles, then the open level again.
    if (farmLeft_ > 0 && (targetEpisode > 0 || targetLevel > 0)) {
        // The farming turn picks between the two levels before the open one. With the open level
        // at number 7 and turns 3, 2 and 1 left, the battles are at 5, 6 and 5.
        int32_t flat = PlayerData::EpisodeAndLevelToNum(targetEpisode, targetLevel) - 1 - (farmLeft_ % 2);
        // Near the start of the campaign the number could fall below 0; the first level is taken
        // then.
        flat = std::max(0, flat);
        // Turns the running number back into an episode and a level by counting through them in
        // order.
        for (int32_t e = 0, n = 0; e < static_cast<int32_t>(episodes->size()); ++e)
            for (int32_t l = 0; l < (*episodes)[e]->GetLevelCount(); ++l, ++n)
                if (n == flat) {
                    targetEpisode = e;
                    targetLevel = l;
                }
    }
    // One page at a time towards the episode, with time for the map to move. The limit keeps a
    // button that does nothing from holding the run for ever, and the map is fetched again after
    // each turn because it may have closed.
    for (int i = 0; i < 12 && map->episodeNum != targetEpisode; ++i) {
        TapPath(map->episodeNum < targetEpisode ? "SafeArea/BottomPanel/NextBTN" : "SafeArea/BottomPanel/PreviousBTN");
        Settle(2.2);
        map = MapController::instance.get();
        if (!map) return Fail("the map went away while changing episodes");
    }
    if (map->episodeNum != targetEpisode) return Fail("the map did not reach the open level's episode");
    Shot("map");
    GameObject* levels = engine.Find("EpisodeController/Levels");
    // The level number is also the child index of its button, so it is checked against the buttons
    // the map has.
    if (!levels || targetLevel >= static_cast<int32_t>(levels->childCount())) return Fail("the map shows no such level button");
    // Tapped again until the popup is there, because a tap during the map's movement may be lost.
    for (int i = 0; i < 10 && !DungeonInfoPopUpController::instance; ++i) {
        TapObject(levels->GetChild(targetLevel));
        Settle(0.6);
    }
    DungeonInfoPopUpController* popUp = DungeonInfoPopUpController::instance.get();
    if (!popUp) return Fail("the level button opened no popup");
    Settle(1.0);
    Shot("level_popup");
    // Reads the digits and skips everything else, so "1,250" gives 1250. An empty or missing label
    // gives 0.
    const auto number = [](const platform::engine::Ref<platform::ui::Label>& label) {
        const std::string t = label ? label->GetText() : std::string();
        int32_t v = 0;
        for (char c : t)
            if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
        return v;
    };
    // Read now because the popup is gone once the battle starts; OnBattle takes the numbers into
    // its record.
    pendingDeckPower_ = number(popUp->playerDeckPowerCount);
    pendingEnemyPower_ = number(popUp->enemyDeckPowerCount);
    // Comes before Play, as without enough stamina that button brings up the refill offer instead
    // of a battle.
    GetStamina(popUp->levelStaminaCost);
    const int before = engine.activeSceneIndex();
    for (int i = 0; i < 10 && engine.activeSceneIndex() == before; ++i) {
        TapPath("PlayBTN");
        WaitFor([&] { return engine.activeSceneIndex() != before; }, 2);
        // A full roster asks first: fight anyway (the warning's last button); the next visit to
        // the deck editor makes room.
        if (TapPopUpButton(kWarningPopUp, Pick::LastInRow, {}, "roster_full", 0.0))
            WaitFor([&] { return engine.activeSceneIndex() != before; }, 2);
    }
    if (engine.activeSceneIndex() == before) return Fail("the play button started no battle");
    // A started battle clears the count of failed tries, so OnMenu gives up after three in a row
    // and not three in total.
    menuFailures_ = 0;
    return true;
}

// Keeps the reason for OnMenu to log or report. It returns false so that a caller can stop and
// explain in one statement.
bool ScriptedPlayer::Fail(const std::string& why) {
    why_ = why;
    Shot("stuck");
    return false;
}

ScriptedPlayer::Step ScriptedPlayer::OnMenu() {
    auto& engine = game_.game().engine();
    Settle(1.0);
    CloseMenuPopUps();
    Shot("menu");
    // The battle count marks the visit, so the cards are tended once after each battle and a retry
    // after a failed start skips this. The mark is set before the work, so a failure in it is not
    // repeated until another battle has been played.
    if (lastManagedAtBattle_ != battles_) {
        lastManagedAtBattle_ = battles_;
        // The map may have opened by itself after a battle: back to the menu first.
        CloseMap();
        Summon();
        CraftAndEquip();
        // A deck editor that keeps failing (and so leaves the deck as it is) would have the player
        // lose for ever: after a few such visits in a row the run stops and says why.
        const size_t logged = actions_.size();
        // The sum of all deck changes so far; if it is the same after the visit, nothing was
        // changed.
        const int32_t changes = swaps_ + levelUps_ + evolves_;
        ManageCards();
        std::string failure;
        // Looks only at lines logged during this visit and keeps the last failure among them.
        for (size_t i = logged; i < actions_.size(); ++i)
            if (actions_[i].starts_with("deck editor: ")) failure = actions_[i];
        // A visit adds to the count when it logged a failure and changed nothing. One swap,
        // level-up or evolution, or a visit without a failure, sets it back to 0.
        editorFailures_ = !failure.empty() && swaps_ + levelUps_ + evolves_ == changes ? editorFailures_ + 1 : 0;
        if (editorFailures_ >= kEditorFailuresAllowed) {
            result_.problem = std::to_string(editorFailures_) + " deck editor visits in a row changed nothing; the last: " +
                              failure.substr(13);
            // The prefix "deck editor: " has 13 characters and is cut off, as the sentence already
            // says it.
            return Step::Stuck;
        }
        // If the editor did not let go, Run looks at the scene again and calls the handler that
        // fits.
        if (engine.activeSceneIndex() != kMenu) return Step::Continue;
    }
    if (OpenMapAndPlayNextLevel()) return Step::Continue;
    // There may be no level to start because the wanted episodes are all won, which is no failure.
    if (CampaignDone()) return Step::Done;
    // One more try from a fresh menu before calling it stuck.
    if (++menuFailures_ < 3) {
        Log("could not start a level (" + why_ + "); back to the menu");
        if (MapController::instance) TapPath("MapPopUp(Clone)/SafeArea/BottomPanel/CloseBTN");
        Settle(2.0);
        CloseMenuPopUps();
        return Step::Continue;
    }
    result_.problem = "could not start the next level from the menu: " + why_;
    return Step::Stuck;
}

ScriptedPlayer::Step ScriptedPlayer::OnDeckEditor() {
    // Reached when a menu visit did not get out of the editor. ManageCards skips its way in when
    // the editor is already open, works on the deck and tries to leave again.
    ManageCards();
    return Step::Continue;
}

// ---- the report

bool ScriptedPlayer::WriteReport(const std::string& path) const {
    // The ordered kind of JSON object keeps the keys in the order they are added, so the totals
    // come before the long lists.
    nlohmann::ordered_json j;
    j["finished"] = result_.finished;
    j["levelsWon"] = result_.levelsWon;
    j["battles"] = battles_;
    j["battlesLost"] = result_.battlesLost;
    j["gameSecondsPlayed"] = result_.gameSeconds;
    j["secondsWaitedForStamina"] = waitedSeconds_;
    j["tutorialGameSeconds"] = tutorialSeconds_;
    j["itemsCast"] = itemsCast_;
    j["itemsCastByName"] = castsByItem_;
    j["staminaBought"] = staminaBuys_;
    j["gemsSpentOnStamina"] = gemsOnStamina_;
    j["gemsSpentOnSummons"] = gemsOnSummons_;
    if (!result_.problem.empty()) j["problem"] = result_.problem;
    // This reference is good only until the next key is added: the ordered object keeps its
    // entries in a vector and may move them. Adding the actions therefore comes after the list is
    // filled.
    auto& list = j["battlesPlayed"] = nlohmann::ordered_json::array();
    // Episodes and levels count from 0 in the records and from 1 in the report, as in the log
    // lines.
    for (const BattleRecord& r : records_)
        list.push_back({{"battle", r.battle},   {"episode", r.episode + 1}, {"level", r.level + 1},
                        {"won", r.won},         {"tutorial", r.tutorial},   {"gameSeconds", r.gameSeconds},
                        {"moves", r.moves},     {"coins", r.coins},         {"gems", r.gems},
                        {"stamina", r.stamina}, {"rank", r.rank},           {"cards", r.cards},
                        {"deckPower", r.deckPower}, {"enemyPower", r.enemyPower},
                        {"deck", r.deck},       {"deckUnits", r.deckUnits},   {"itemsCast", r.itemsCast}});
    j["actions"] = actions_;
    std::ofstream out(path);
    // One space of indent a level. dump throws on text that is not valid UTF-8, so every logged
    // line has to be that.
    out << j.dump(1) << "\n";
    return static_cast<bool>(out);
}

bool ScriptedPlayer::WritePlot(const std::string& path) const {
    // Levels won (green steps) and coins (gold, dashed) over game time; a red mark under each
    // lost battle, a grey line where each episode was finished.
    const double w = 900, h = 420, left = 60, right = 20, top = 40, bottom = 50;
    // At least 1, so that an empty run does not divide by zero in X. The records are in order of
    // play, so the last one has the latest time.
    const double maxT = records_.empty() ? 1.0 : std::max(1.0, records_.back().gameSeconds);
    int32_t maxCoins = 1;
    for (const auto& r : records_) maxCoins = std::max(maxCoins, r.coins);
    // Holds the levels won after each record, with the same indexes as records_, for the green
    // line below.
    std::vector<int32_t> wonAfter;
    std::vector<bool> seen(1024, false);
    int32_t won = 0;
    for (const auto& r : records_) {
        // A level won again while farming adds nothing. Numbers outside the table are not counted,
        // which keeps the index in range.
        if (r.won && r.flatLevel >= 0 && r.flatLevel < 1024 && !seen[static_cast<size_t>(r.flatLevel)]) {
            seen[static_cast<size_t>(r.flatLevel)] = true;
            ++won;
        }
        wonAfter.push_back(won);
    }
    const int32_t maxLevels = std::max(1, won);
    // Time 0 lands at x 60 and the latest battle at 880.
    const auto X = [&](double t) { return left + (w - left - right) * t / maxT; };
    // SVG counts y downwards, so 0 lands at 370 and the highest value at 40. The scale is passed
    // in because levels and coins each fill the full height.
    const auto Y = [&](double v, double maxV) { return h - bottom - (h - top - bottom) * v / maxV; };
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\">\n"
      << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#1b1e2a\"/>\n"
      << "<text x=\"" << left << "\" y=\"22\" fill=\"#e8e2d0\" font-family=\"sans-serif\" font-size=\"15\">"
      << "Campaign progress over game time: " << won << " levels won, " << result_.battlesLost << " battles lost</text>\n";
    // Episode ends.
    int32_t episode = -1;
    for (size_t i = 0; i < records_.size(); ++i) {
        // The line stands at the first win of a later episode's first level: winning level 0 of
        // episode 1 draws one marked E2. Winning it again while farming draws no second line.
        if (records_[i].won && records_[i].episode > episode && records_[i].level == 0 && records_[i].episode > 0) {
            episode = records_[i].episode;
            s << "<line x1=\"" << X(records_[i].gameSeconds) << "\" y1=\"" << top << "\" x2=\"" << X(records_[i].gameSeconds)
              << "\" y2=\"" << h - bottom << "\" stroke=\"#3a3f55\"/>\n<text x=\"" << X(records_[i].gameSeconds) + 3
              << "\" y=\"" << top + 12 << "\" fill=\"#8a90a8\" font-family=\"sans-serif\" font-size=\"11\">E" << episode + 1
              << "</text>\n";
        }
    }
    s << "<line x1=\"" << left << "\" y1=\"" << h - bottom << "\" x2=\"" << w - right << "\" y2=\"" << h - bottom
      << "\" stroke=\"#888\"/>\n<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\"" << left << "\" y2=\"" << h - bottom
      << "\" stroke=\"#888\"/>\n";
    // Five marks from the start to the end, in whole minutes rounded down: a quarter of 1000
    // seconds is shown as 4 min.
    for (int k = 0; k <= 4; ++k) {
        const double t = maxT * k / 4;
        s << "<text x=\"" << X(t) << "\" y=\"" << h - bottom + 16 << "\" fill=\"#aaa\" font-family=\"sans-serif\" "
          << "font-size=\"11\" text-anchor=\"middle\">" << static_cast<int>(t / 60) << " min</text>\n";
    }
    s << "<text x=\"" << w / 2 << "\" y=\"" << h - 10 << "\" fill=\"#aaa\" font-family=\"sans-serif\" font-size=\"12\" "
      << "text-anchor=\"middle\">game time played (stamina waits not counted)</text>\n";
    s << "<text x=\"" << left - 6 << "\" y=\"" << Y(maxLevels, maxLevels) + 4 << "\" fill=\"#7fd37f\" font-family=\"sans-serif\" "
      << "font-size=\"11\" text-anchor=\"end\">" << maxLevels << "</text>\n";
    // Starts at the origin, so a run without battles still draws a valid line.
    s << "<polyline fill=\"none\" stroke=\"#7fd37f\" stroke-width=\"2\" points=\"" << X(0) << "," << Y(0, maxLevels);
    for (size_t i = 0; i < records_.size(); ++i) s << " " << X(records_[i].gameSeconds) << "," << Y(wonAfter[i], maxLevels);
    s << "\"/>\n<polyline fill=\"none\" stroke=\"#d8b34a\" stroke-width=\"1\" stroke-dasharray=\"4 3\" points=\"";
    for (const auto& r : records_) s << X(r.gameSeconds) << "," << Y(r.coins, maxCoins) << " ";
    s << "\"/>\n";
    for (const auto& r : records_)
        if (!r.won)
            s << "<circle cx=\"" << X(r.gameSeconds) << "\" cy=\"" << h - bottom - 5 << "\" r=\"2.5\" fill=\"#e05050\"/>\n";
    s << "<text x=\"" << w - right << "\" y=\"" << top - 4 << "\" fill=\"#d8b34a\" font-family=\"sans-serif\" font-size=\"11\" "
      << "text-anchor=\"end\">levels won (green), coins (gold, top = " << maxCoins << "), lost battles (red)</text>\n</svg>\n";
    std::ofstream out(path);
    out << s.str();
    return static_cast<bool>(out);
}

}  // namespace runemarch::player

// ---- cards and summons (taps only; the state is read to decide)

namespace runemarch::player {
namespace {
// No tile and an empty tile both give 0, so a search can start from null and take the first card
// that has power.
int32_t PowerOf(const CardUI* tile) {
    if (!tile || tile->IsEmpty()) return 0;
    return tile->GetCardData()->GetCardDeckPower();
}
constexpr const char* kCardPopUp = "CardInfoPopUp(Clone)/SafeArea/Background/Buttons/";
}  // namespace

// Adds to a log line where the tile was and what lay on top of it, which tells a tile that was
// covered from one with nothing at its place.
std::string ScriptedPlayer::Where(const CardUI* tile) const {
    if (!tile) return " (no tile)";
    GameObject* o = const_cast<CardUI*>(tile)->gameObject();
    const platform::engine::Vec2 p = game_.ui().ScreenPointOf(o);
    const auto hits = platform::ui::RaycastAll(p);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    // The topmost hit is often a part of the tile, such as its picture, so its children count as
    // the tile.
    const bool onTile = top && (top == o || top->IsChildOf(o));
    char at[64];
    std::snprintf(at, sizeof at, " (tile at %.0f,%.0f", p.x, p.y);
    return std::string(at) + (onTile ? ", topmost there)" : top ? ", under " + top->name + ")" : ", nothing there)");
}

// True when a tap at the tile's place would land on it: the tile is shown and the topmost hit is
// the tile or something inside it.
bool ScriptedPlayer::TileInReach(const CardUI* tile) const {
    if (!tile) return false;
    GameObject* o = const_cast<CardUI*>(tile)->gameObject();
    if (!Active(o)) return false;
    const auto hits = platform::ui::RaycastAll(game_.ui().ScreenPointOf(o));
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    return top && (top == o || top->IsChildOf(o));
}

bool ScriptedPlayer::TapCardTile(const CardUI* tile) {
    if (!tile) return false;
    // The roster is longer than the screen: a tile below (or above) the view is scrolled to first,
    // by dragging the editor's scroll as a finger would, a slow drag so it does not fly on.
    const float height = static_cast<float>(platform::ui::Screen::height());
    // Each pass drags and looks again; a tile still out of reach after 12 drags is given up.
    for (int drag = 0; drag < 12 && !TileInReach(tile); ++drag) {
        const platform::engine::Vec2 at = game_.ui().ScreenPointOf(const_cast<CardUI*>(tile)->gameObject());
        // The way from the tile to the middle of the screen, at most 30% of the height at once.
        // With a height of 1000 and a tile at y -400, the 900 needed become 300.
        const float by = std::clamp(height * 0.5f - at.y, -height * 0.3f, height * 0.3f);
        // The drag is centred on the screen, so the finger stays inside the view: for 300 it runs
        // from 350 to 650.
        const platform::engine::Vec2 from{static_cast<float>(platform::ui::Screen::width()) * 0.5f, height * 0.5f - by * 0.5f};
        game_.ui().Drag(from, {from.x, from.y + by}, 30);
        Settle(0.8);
    }
    // Without this check the tap would go to whatever covers the tile.
    if (!TileInReach(tile)) return false;
    return TapObject(const_cast<CardUI*>(tile)->gameObject());
}

bool ScriptedPlayer::EditorUp() {
    // The editor exists before its tiles are ready, so both are asked for.
    return WaitFor([] { return DeckManager::Instance() && DeckManager::Instance()->IsSetUp(); }, 6);
}

// Makes one swap a round and starts again from the current tiles, because a swap changes what they
// hold. It stops when nothing in the roster beats the deck's weakest card, when a step fails, or
// after 12 rounds.
void ScriptedPlayer::ImproveDeck() {
    for (int round = 0; round < 12; ++round) {
        DeckManager* editor = DeckManager::Instance();
        if (!editor) return;
        PlayerDeckController* page = editor->deckControllers[PlayerData::SelectedDeck()].get();
        if (!page) return;
        const CardUI* best = nullptr;
        for (const auto& t : editor->UnitPool())
            if (t && !t->IsEmpty() && !t->IsUsedInAnyDeck() && PowerOf(t.get()) > PowerOf(best)) best = t.get();
        if (!best) return;
        CardUI* target = nullptr;
        CardUI* weakest = nullptr;
        for (CardUI* slot : page->GetDeckCards()) {
            if (slot->IsEmpty()) {
                if (!target) target = slot;
            } else if (!weakest || PowerOf(slot) < PowerOf(weakest)) {
                weakest = slot;
            }
        }
        // An empty slot first, else the weakest card makes way: the chosen card goes straight onto
        // its slot and it goes back to the roster, so a swap that fails never leaves a gap.
        if (!target) {
            // The new card must be stronger, not equal, or two cards of the same power would
            // change places round after round.
            if (!weakest || PowerOf(best) <= PowerOf(weakest)) return;
            target = weakest;
        }
        // The names are copied before the taps, because the tiles show other cards after the swap.
        const std::string id = best->GetFullCardId();
        const std::string out = target->IsEmpty() ? std::string() : target->GetFullCardId();
        if (!TapCardTile(best)) {
            Log("deck editor: cannot reach " + id + " in the roster" + Where(best));
            return;
        }
        Settle(0.6);
        if (!TapPath(std::string(kCardPopUp) + "EquipBTN")) {
            Log("deck editor: no Equip button for " + id + Where(best));
            TapPath("CardInfoPopUp(Clone)/SafeArea/CloseBTN");
            Settle(0.6);
            return;
        }
        Settle(0.6);
        // Equip does not place the card; it puts the editor in a mode where the next slot tapped
        // receives it. Without that mode, tapping the slot would do something else.
        if (!editor->InUseMode()) {
            Log("deck editor: Equip on " + id + " did not choose it");
            return;
        }
        // A missed slot is logged but does not return, because the check below still has to take
        // the editor out of this mode.
        if (!TapCardTile(target)) Log("deck editor: cannot reach the deck slot for " + id + Where(target));
        Settle(0.6);
        if (editor->InUseMode()) {
            // Put the chosen card back (a tap on it), so the editor is usable again.
            Log("deck editor: " + id + " did not go into its slot");
            if (GameObject* chosen = editor->UseCard ? editor->UseCard.get() : nullptr)
                if (!chosen->children().empty()) TapObject(chosen->GetChild(0));
            Settle(0.6);
            return;
        }
        // The last check is on the deck itself, so a swap is counted only when the card is really
        // in it.
        if (!editor->FindDeckCard(id)) {
            Log("deck editor: " + id + " is not in the deck after its slot was tapped");
            return;
        }
        ++swaps_;
        Log("equipped " + id + (out.empty() ? std::string() : " for " + out));
    }
}

// Each round levels one card: choose the card to grow, open its levelling panel, pick fodder up to
// what the coins cover, then pay and dismiss the result. The rounds end when fodder or cards to
// grow run out, when no pick is affordable, or when a step fails.
void ScriptedPlayer::LevelUpCards() {
    for (int round = 0; round < 8; ++round) {
        DeckManager* editor = DeckManager::Instance();
        if (!editor) return;
        PlayerDeckController* page = editor->deckControllers[PlayerData::SelectedDeck()].get();
        // The card to grow: the hero first, then the strongest unit that can still level.
        std::vector<CardUI*> targets;
        // The hero stands first in the list, so it takes all the fodder until it reaches its
        // highest level.
        if (HeroCardUI* hero = page->GetHeroCard(); hero && !hero->IsEmpty()) targets.push_back(hero);
        std::vector<CardUI*> units = page->GetDeckCards();
        std::sort(units.begin(), units.end(), [](CardUI* a, CardUI* b) { return PowerOf(a) > PowerOf(b); });
        for (CardUI* u : units)
            if (!u->IsEmpty()) targets.push_back(u);
        // Fodder: units in no deck, weaker than every deck card.
        int32_t weakestDeck = 1 << 30;
        // The limit stays at its huge start value if the deck has no units, and then any free unit
        // counts as fodder.
        for (CardUI* u : page->GetDeckCards())
            if (!u->IsEmpty()) weakestDeck = std::min(weakestDeck, PowerOf(u));
        int32_t fodder = 0;
        // A unit equal to the weakest deck card counts too, as it would not replace that card.
        for (const auto& t : editor->UnitPool())
            if (t && !t->IsEmpty() && !t->IsUsedInAnyDeck() && PowerOf(t.get()) <= weakestDeck) ++fodder;
        if (fodder == 0) return;
        CardUI* target = nullptr;
        // The targets are in order of preference, so the first one below the highest level of its
        // rarity is taken.
        for (CardUI* t : targets) {
            DeckCard& card = *t->GetCardData();
            if (card.level < card.GetMaxRarityLevel()) {
                target = t;
                break;
            }
        }
        if (!target) return;
        const std::string id = target->GetFullCardId();
        // The result is not looked at; if the tile was not reached, the next step finds no button
        // and logs it.
        TapCardTile(target);
        Settle(0.6);
        if (!TapPath(std::string(kCardPopUp) + "LevelUpBTN")) {
            Log("deck editor: no Level up button for " + id + Where(target));
            TapPath("CardInfoPopUp(Clone)/SafeArea/CloseBTN");
            Settle(0.6);
            return;
        }
        Settle(0.6);
        if (!editor->IsLevelUpSet()) {
            Log("deck editor: Level up on " + id + " opened no levelling panel");
            return;
        }
        LevelUpBlockUI* panel = editor->levelUpPanel.get();
        int picked = 0;
        // Up to six cards, the weakest first. The roster is searched again for each pick because
        // the earlier picks are now marked as selected.
        for (int pick = 0; pick < 6 && panel; ++pick) {
            CardUI* sacrifice = nullptr;
            for (const auto& child : editor->UnitsRoot->gameObject()->children()) {
                auto* t = child->GetComponent<CardUI>();
                // Goes through the tiles under the roster's root instead of the pool and skips
                // hidden ones, since each has to be tapped.
                if (!t || t->IsEmpty() || t->IsUsedInAnyDeck() || t->IsSelectedForLevelUp() || !t->gameObject()->activeInHierarchy()) continue;
                if (PowerOf(t) > weakestDeck) continue;
                if (!sacrifice || PowerOf(t) < PowerOf(sacrifice)) sacrifice = t;
            }
            if (!sacrifice) break;
            TapCardTile(sacrifice);
            Settle(0.2);
            // A tile that did not become selected would be chosen again each time, so the picking
            // stops.
            if (!sacrifice->IsSelectedForLevelUp()) break;
            // The price covers all the cards picked so far. With 500 coins and a third card
            // raising it to 600, that card is put back and two remain; a card that brings the
            // highest level is kept, but no more are added.
            if (panel->Price() > PlayerData::GetCoins() || panel->IsMaxLevelReached()) {
                if (panel->Price() > PlayerData::GetCoins()) {
                    TapCardTile(sacrifice);  // one too many: put it back
                    Settle(0.2);
                } else {
                    ++picked;
                }
                break;
            }
            ++picked;
        }
        // Asked again before paying, in case putting the last card back did not bring the price
        // within the coins.
        if (picked == 0 || !panel || panel->Price() > PlayerData::GetCoins()) {
            // Nothing worth paying for: leave the levelling panel by the editor's back button.
            TapPath("BackBTN");
            Settle(0.6);
            return;
        }
        if (!TapPath("LevelUpPanel/LevelUpBTN")) {
            Log("deck editor: the levelling panel has no Level up button");
            return;
        }
        Settle(0.2);
        // The result screen takes its tap once its own show is over, so that is waited for and not
        // just its appearance.
        if (!WaitFor([] { return CardUpgradeScreen::Instance() && CardUpgradeScreen::Instance()->Finish(); }, 10)) {
            Log("deck editor: levelling " + id + " showed no result");
            return;
        }
        Shot("level_up");
        TapPath("BuyUpgrade/Card/params/OkBtn");
        Settle(0.5);
        ++levelUps_;
        Log("levelled " + id + " with " + std::to_string(picked) + " cards");
    }
}

// Evolves the first card, hero before units, that is at the highest level of its rarity and whose
// price is covered in every resource. A card whose buttons do not show is passed over for the next
// one.
void ScriptedPlayer::EvolveCards() {
    DeckManager* editor = DeckManager::Instance();
    if (!editor) return;
    PlayerDeckController* page = editor->deckControllers[PlayerData::SelectedDeck()].get();
    std::vector<CardUI*> targets;
    if (HeroCardUI* hero = page->GetHeroCard(); hero && !hero->IsEmpty()) targets.push_back(hero);
    for (CardUI* u : page->GetDeckCards())
        if (!u->IsEmpty()) targets.push_back(u);
    for (CardUI* t : targets) {
        DeckCard& card = *t->GetCardData();
        if (card.level < card.GetMaxRarityLevel()) continue;
        // The price is looked up under the rarity the card would reach, one step above its own;
        // without a price it cannot evolve.
        const int next = static_cast<int>(card.rarityType) + 1;
        const ResourcesPrice* price = GlobalSetting::GetResourcePriceForEvolve(static_cast<GameSetting::RarityType>(next));
        if (!price) continue;
        // One resource that falls short is enough to rule the card out.
        bool affordable = true;
        for (const ResourcePriceItem& item : price->priceItems)
            if (PlayerData::GetResource(item.resourceType) < item.resourceAmount) affordable = false;
        if (!affordable) continue;
        const std::string id = t->GetFullCardId();
        TapCardTile(t);
        Settle(0.6);
        if (!TapPath(std::string(kCardPopUp) + "EvolveBTN")) {
            Log("deck editor: no Evolve button for " + id + Where(t));
            continue;
        }
        Settle(0.6);
        if (!TapPath("EvolvePopUp(Clone)/Background/EvolveBTN")) {
            Log("deck editor: the evolve popup for " + id + " did not show");
            continue;
        }
        // The result gets a fixed time to appear, as no state is asked here that would tell when
        // it is done.
        Settle(5.2);
        Shot("evolve");
        TapPath("EvolveResult/Card/params/OkBtn");
        Settle(0.5);
        ++evolves_;
        Log("evolved " + id);
        return;  // the tiles are rebuilt: one a visit
    }
}

bool ScriptedPlayer::CloseMap() {
    // After a defeat the map opens by itself, a moment after the menu shows; its entrance takes
    // no taps, so the close button is tried until the map goes.
    if (!MapController::instance) return true;
    for (int i = 0; i < 10 && MapController::instance; ++i) {
        // The second path is tried only when the first finds nothing shown.
        TapPath("MapPopUp(Clone)/SafeArea/BottomPanel/CloseBTN") || TapPath("SafeArea/BottomPanel/CloseBTN");
        WaitFor([] { return !MapController::instance; }, 1.0);
    }
    if (MapController::instance) {
        Log("menu: the map would not close");
        return false;
    }
    Settle(1.0);
    return true;
}

// Works from either the menu or the editor: it opens the editor if needed, tends the deck and goes
// back to the menu. Failures are logged with the prefix OnMenu looks for and are not returned.
void ScriptedPlayer::ManageCards() {
    auto& engine = game_.game().engine();
    if (engine.activeSceneIndex() == kMenu && !CloseMap()) return;
    // Taps are repeated because the menu may not take them yet; leaving the menu's scene ends the
    // loop.
    for (int i = 0; i < 10 && engine.activeSceneIndex() == kMenu; ++i) {
        TapPath("Canvas/MainUI/BottomBar/Buttons/DeckBTN") || TapPath("DeckBTN");
        WaitFor([&] { return engine.activeSceneIndex() != kMenu; }, 1.0);
    }
    // Everything up to the return gathers an explanation for the log and taps nothing.
    if (engine.activeSceneIndex() != kDeckEditor) {
        // What took the taps instead: the topmost thing over the button.
        std::string over = "no Deck button; showing:";
        for (GameObject* o : engine.AllObjects())
            if (Active(o) && o->name.ends_with("PopUp(Clone)"))
                over += " " + o->name;
        if (MapController::instance) over += " the map";
        if (GameObject* button = game_.game().Find("Canvas/MainUI/BottomBar/Buttons/DeckBTN")) {
            // When the button exists, what lies on top of it says more than the list of popups, so
            // it replaces that text.
            const auto hits = platform::ui::RaycastAll(game_.ui().ScreenPointOf(button));
            GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
            over = !Active(button) ? "the Deck button is hidden"
                   : !top          ? "nothing under the Deck button"
                                   : "the tap reaches " + top->name + (top->parent() ? " in " + top->parent()->name : "");
        }
        Log("deck editor: the Deck button did not open it (scene " + std::to_string(engine.activeSceneIndex()) + ", " +
            over + ")");
        return;
    }
    if (!EditorUp()) {
        Log("deck editor: opened but never finished setting up");
        return;
    }
    Settle(1.0);
    Shot("deck_editor");
    // The order matters. Better cards go in first, so that levelling is spent on cards that stay
    // and fodder is judged against the improved deck. Levelling changes the powers, hence the
    // second pass, and evolving comes last because it rebuilds the tiles.
    ImproveDeck();
    LevelUpCards();
    ImproveDeck();
    EvolveCards();
    // A deck slot left empty while the roster has a free unit: the visit failed to fill it.
    if (DeckManager* editor = DeckManager::Instance()) {
        int32_t empty = 0, spare = 0;
        if (PlayerDeckController* page = editor->deckControllers[PlayerData::SelectedDeck()].get())
            for (CardUI* slot : page->GetDeckCards()) empty += slot->IsEmpty() ? 1 : 0;
        for (const auto& t : editor->UnitPool()) spare += t && !t->IsEmpty() && !t->IsUsedInAnyDeck() ? 1 : 0;
        // Logged as a deck editor failure, so repeated visits that change nothing and leave gaps
        // count towards OnMenu's limit.
        if (empty > 0 && spare > 0)
            Log("deck editor: left " + std::to_string(empty) + " deck slots empty with " + std::to_string(spare) +
                " units in no deck");
    }
    // Back is tapped again until the scene changes, as one tap may only close something open
    // inside the editor.
    for (int i = 0; i < 10 && engine.activeSceneIndex() == kDeckEditor; ++i) {
        TapPath("BackBTN");
        WaitFor([&] { return engine.activeSceneIndex() != kDeckEditor; }, 1.5);
    }
    // The editor may give way to another scene before the menu is there, so the menu itself is
    // waited for.
    if (!WaitFor([&] { return engine.activeSceneIndex() == kMenu; }, 5))
        Log("deck editor: Back did not return to the menu (scene " + std::to_string(engine.activeSceneIndex()) + ")");
    Settle(1.5);
}

void ScriptedPlayer::Summon() {
    using RT = GameSetting::ResourceType;
    // The free daily chip whenever it is there; the unit gate with summon chips or spare gems.
    const bool daily = PlayerData::GetResource(RT::FreeSummonChip) > 0;
    // 300 gems must be held before gems alone are a reason to come here; the real price is read
    // from the button later.
    const bool unit = PlayerData::GetResource(RT::SummonChip) > 0 || PlayerData::GetGems() >= 300;
    if (!daily && !unit) return;
    if (!CloseMap()) return;
    if (!TapPath("Canvas/MainUI/BottomBar/Buttons/SummonBTN")) {
        Log("summoning: no Summon button in the menu");
        return;
    }
    if (!WaitFor([] { return SummoningPopUpController::Instance() != nullptr; }, 3)) return;
    Settle(1.0);
    Shot("summoning");
    for (const char* gate : {"SummoningPanel_Daily", "SummoningPanel_Unit"}) {
        if (gate[16] == 'D' ? !daily : !unit) continue;
        if (!TapPath(gate)) continue;
        if (!WaitFor([] { return SummoningInfoPopUpController::Instance() != nullptr; }, 3)) continue;
        Settle(1.0);
        // Counted before the purchase, so the log can tell how many cards it brought.
        const int32_t cards = static_cast<int32_t>(PlayerData::GetAllCards().size());
        // What the left button asks: free, chips, or gems (bought only when there are enough).
        const std::string cost = game_.ui().LabelRawText("BuyBTN_L/Cost");
        int32_t gemCost = 0;
        // A price in gems names them in its text. Digits are read from the first '>' on, so a
        // number inside a leading tag is not taken for the price; a free or chip price leaves the
        // cost at 0 and passes the gem check.
        if (cost.find("Gem") != std::string::npos)
            for (char c : cost.substr(cost.find('>') == std::string::npos ? 0 : cost.find('>')))
                if (c >= '0' && c <= '9') gemCost = gemCost * 10 + (c - '0');
        const int32_t gemsBefore = PlayerData::GetGems();
        // With too few gems the button is not tapped at all, which keeps the shop from opening.
        if (gemCost > PlayerData::GetGems() || !TapPath("BuyBTN_L")) {
            TapPath("BackBTN");
            Settle(1.0);
            continue;
        }
        // The reveal: tap through it until the result's claim button shows.
        for (int i = 0; i < 40 && !Active(game_.game().Find("SummoningClaimBTN")); ++i) {
            if (!TapPath("SummoningGatesPopUp(Clone)/ScreenButton")) Settle(0.5);
            else Settle(0.3);
        }
        Shot("summon_result");
        TapPath("SummoningClaimBTN");
        Settle(1.0);
        ++summons_;
        // A summon paid with chips adds 0, and a gain in gems does not count as negative spending.
        // BuyStamina uses the sum to work out all the gems had.
        gemsOnSummons_ += std::max(0, gemsBefore - PlayerData::GetGems());
        // The first 15 characters of the gate's name are the same for both, so the log shows just
        // Daily or Unit.
        Log("summoned at " + std::string(gate + 15) + ": " +
            std::to_string(static_cast<int32_t>(PlayerData::GetAllCards().size()) - cards) + " new cards");
        // The gate's own popup may stay up after the claim and would cover the panel of the next
        // gate.
        if (SummoningInfoPopUpController::Instance()) {
            TapPath("BackBTN");
            Settle(1.0);
        }
    }
    // Closes from the top down: offers first, then a gate left open, then the summoning screen
    // below it.
    CloseMenuPopUps();
    if (SummoningInfoPopUpController::Instance()) {
        TapPath("BackBTN");
        Settle(1.0);
    }
    if (SummoningPopUpController::Instance()) {
        TapPath("SummoningPopUp(Clone)/BackBTN");
        Settle(1.0);
    }
}

// Crafts first and equips afterwards in the same visit to the inventory. A tab that does not show
// is passed over, and the inventory is closed at the end in either case.
void ScriptedPlayer::CraftAndEquip() {
    if (!CloseMap()) return;
    if (!TapPath("Canvas/MainUI/BottomBar/Buttons/InventoryBTN")) {
        Log("inventory: no Inventory button in the menu");
        return;
    }
    if (!WaitFor([] { return InventoryPopUpController::instance != nullptr; }, 3)) return;
    Settle(1.0);
    // Crafting: one of each recipe the materials cover, while the coins stay above what a level-up costs.
    if (TapPath("InventoryPopUp(Clone)/SafeArea/Tabs/CraftBTN")) {
        Settle(1.0);
        Shot("crafting");
        InventoryPopUpController* inventory = InventoryPopUpController::instance.get();
        GameObject* recipes = inventory && inventory->craftContent ? inventory->craftContent->gameObject() : nullptr;
        // Without the recipe list the count is 0, so the loop is passed over and the closing taps
        // still follow.
        const int count = recipes ? static_cast<int>(recipes->childCount()) : 0;
        for (int i = 0; i < count && i < 12; ++i) {
            GameObject* tile = recipes->GetChild(i);
            if (!Active(tile)) continue;
            TapObject(tile);
            Settle(0.5);
            CraftInfoPopUpController* craft = CraftInfoPopUpController::instance.get();
            if (!craft) {
                continue;
            }
            ItemData* item = craft->itemData;
            // All three must hold, and 500 coins have to remain. With 620 coins a price of 100
            // leaves 520 and is fine; 150 would leave 470 and is refused.
            const bool can = item && CraftOrder::MaterialsAllow(*item) >= 1 && CraftOrder::CoinsAllow(*item) >= 1 &&
                             PlayerData::GetCoins() - CraftOrder::CoinsTotal(*item, 1) >= 500;
            // The reasons for not crafting are logged only with this environment variable set, as
            // most visits would repeat them.
            if (item && !can && std::getenv("RUNEMARCH_PLAYER_DEBUG"))
                Log("cannot craft " + item->ItemName() + ": materials for " + std::to_string(CraftOrder::MaterialsAllow(*item)) +
                    ", coins for " + std::to_string(CraftOrder::CoinsAllow(*item)));
            if (can && TapPath("CraftInfoPopUp(Clone)/Window/BuyBTN")) {
                Settle(0.5);
                ++crafts_;
                Log("crafting " + item->ItemName());
            }
            // A popup left open would take the tap meant for the next recipe.
            if (CraftInfoPopUpController::instance) {
                TapPath("CraftInfoPopUp(Clone)/Window/CloseBTN");
                Settle(0.5);
            }
        }
    }
    // Equipping: owned items into empty slots.
    if (TapPath("InventoryPopUp(Clone)/SafeArea/Tabs/ItemsBTN")) {
        Settle(1.0);
        // One item a round, and no more rounds than there are slots. The tab is fetched anew each
        // time because equipping may rebuild it.
        for (int round = 0; round < PlayerData::kBattleItemSlots; ++round) {
            InventorySpellController* tab = InventorySpellController::instance.get();
            if (!tab || !tab->contentAll || !tab->contentDeck) break;
            const auto& slots = PlayerData::BattleItemsDeck();
            int emptySlot = -1;
            // Finds the first empty slot; with none left the loop ends, and equipped items are not
            // replaced.
            for (int k = 0; k < PlayerData::kBattleItemSlots; ++k)
                if (slots[static_cast<size_t>(k)].empty() && emptySlot < 0) emptySlot = k;
            if (emptySlot < 0) break;
            GameObject* pick = nullptr;
            for (const auto& child : tab->contentAll->gameObject()->children()) {
                // The tiles carry the item's name as their object name, which links what is shown
                // to what the player owns. An item already in a slot is skipped.
                const PlayerItems* owned = PlayerData::GetItem(child->name);
                if (owned && owned->count > 0 && !PlayerData::BattleItemsInDeck(child->name) && child->activeInHierarchy()) {
                    pick = child.get();
                    break;
                }
            }
            if (!pick) break;
            // Copied because the tile may be gone by the time the name is checked and logged.
            const std::string name = pick->name;
            TapObject(pick);
            Settle(1.0);
            if (!TapPath("InventoryItemInfoPopUp(Clone)/Window/EquipBTN")) {
                TapPath("InventoryItemInfoPopUp(Clone)/Window/CloseBTN");
                Settle(0.5);
                break;
            }
            Settle(1.0);
            GameObject* row = tab->contentDeck->gameObject();
            // Equip only chooses the item, and the tap on the slot places it. The slot number is
            // also the child index in the row, so it is checked against the row's length.
            if (emptySlot < static_cast<int>(row->childCount())) TapObject(row->GetChild(emptySlot));
            Settle(1.0);
            // Asks the player's data whether the item is really in a slot. If not, the next round
            // would pick the same item again, so the loop ends.
            if (!PlayerData::BattleItemsInDeck(name)) break;
            ++equips_;
            Log("equipped the item " + name);
        }
    }
    TapPath("InventoryPopUp(Clone)/SafeArea/CloseBTN");
    Settle(1.0);
    CloseMenuPopUps();
}

}  // namespace runemarch::player
