#pragma once
// A scripted player: the whole game from a fresh profile, played headless through the real tap
// path only (pointer presses on the objects a person would touch). Between battles it spends
// what it has won as a sensible player would, then walks the campaign map level by level. In
// battle it casts its equipped items where they help; short of stamina it buys a refill with
// gems when that is worth it and affordable, else waits for it (PlayerRules.h has both rules).
//
//   HeadlessGame game(seed);
//   ScriptedPlayer player(game, options);
//   ScriptedPlayer::Result r = player.Run();   // r.finished, r.problem
//   player.WriteReport("report.json"); player.WritePlot("progress.svg");
//
// It reads the game's state to decide (what a player sees on screen: stamina, gems, which level
// is open) but changes nothing except by tapping.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/BattleDriver.h"

namespace runemarch {
class CardUI;
}

namespace runemarch::player {

struct Options {
    // Stop once this many episodes are finished (6: the whole campaign).
    int32_t episodes = 6;
    // A battle that lasts longer than this (game seconds) counts as stuck.
    double maxBattleSeconds = 900.0;
    // Give up after this many battles (a player who would be stuck).
    int32_t maxBattles = 400;
    // Skip the guide's lessons (the profile's "TutorialDisable" switch, as the debug options set it).
    bool skipTutorial = false;
    // Folder for a picture of each screen passed through; empty: none.
    std::string shotsFolder;
    // Called after every battle and every menu visit: the crash loop's progress line.
    std::function<void(const std::string& line)> onProgress;
};

// One line of the progress report, written after each battle.
struct BattleRecord {
    int32_t battle = 0;
    int32_t episode = 0, level = 0, flatLevel = 0;
    bool won = false;
    bool tutorial = false;
    double gameSeconds = 0;  // game time played when the battle ended
    int32_t coins = 0, gems = 0, stamina = 0, rank = 0;
    int32_t deckPower = 0, enemyPower = 0;
    int32_t cards = 0;
    int32_t moves = 0;
    int32_t deck = 0, deckUnits = 0;  // the deck played and its units
    int32_t itemsCast = 0;
};

class ScriptedPlayer {
public:
    struct Result {
        bool finished = false;     // the episodes asked for are all won
        int32_t levelsWon = 0;     // distinct campaign levels completed
        int32_t battlesLost = 0;
        double gameSeconds = 0;
        int32_t itemsCast = 0;     // battle items cast
        int32_t staminaBought = 0; // stamina refills bought with gems
        std::string problem;       // why it stopped early
    };

    ScriptedPlayer(test::HeadlessGame& game, Options options);

    Result Run();

    // Draws the current frame to a PNG at the path (installed by the executable; none: no pictures).
    std::function<void(const std::string& path)> shotHook;

    const std::vector<BattleRecord>& Records() const { return records_; }
    // The report as JSON: the result, the resources and progress after every battle, and what
    // was bought, levelled and summoned.
    bool WriteReport(const std::string& path) const;
    // The campaign's progress over game time as an SVG chart (levels won, battles lost, coins).
    bool WritePlot(const std::string& path) const;

private:
    using GameObject = platform::engine::GameObject;
    enum class Step { Continue, Done, Stuck };
    Step OnMenu();
    Step OnBattle();
    Step OnDeckEditor();
    bool OpenMapAndPlayNextLevel();
    bool Fail(const std::string& why);
    // Between battles, in the menu: the deck editor (a stronger deck, levelling, evolving), then
    // summons with what the gates cost.
    void ManageCards();
    void ImproveDeck();
    void LevelUpCards();
    void EvolveCards();
    void Summon();
    // The inventory: craft what the materials allow (coins to spare), then fill the item slots.
    void CraftAndEquip();
    // In battle, when the player may act: casts the item worth casting now (once a turn); true
    // when it tapped the bar, so the move waits until the player may act again.
    bool CastItem();
    // Enough stamina for a level: a refill bought at the level popup when worth it, else waiting.
    void GetStamina(int32_t cost);
    bool BuyStamina(int32_t cost);
    // A popup's button by name, or the first or last shown one of its button row ("Buttons").
    enum class Pick { Named, FirstInRow, LastInRow };
    GameObject* PopUpButton(std::string_view popUp, Pick pick, std::string_view name = {});
    // Taps it (a picture of the popup first when `shot` is named), then lets `settle` seconds
    // pass; false when the popup or the button does not show.
    bool TapPopUpButton(std::string_view popUp, Pick pick, std::string_view name = {}, std::string_view shot = {},
                        double settle = 1.0);
    // Taps a card tile of the deck editor, scrolling it into reach first; false when it cannot.
    bool TapCardTile(const CardUI* tile);
    bool TileInReach(const CardUI* tile) const;
    // Where a tile sits on screen and what a tap there reaches (for the log when a tap misses).
    std::string Where(const CardUI* tile) const;
    bool EditorUp();
    bool TapPath(const std::string& path);
    bool TapObject(platform::engine::GameObject* object);
    bool WaitFor(const std::function<bool()>& condition, double seconds);
    void Settle(double seconds);
    void Shot(const std::string& screen);
    void Log(const std::string& line);
    void CloseMenuPopUps();
    // Back from the map to the menu; false (and said in the log) when the map stays.
    bool CloseMap();
    int32_t CampaignLevelsWon() const;
    bool CampaignDone() const;
    void WaitForStamina(int32_t cost);
    double GameSeconds() const;

    test::HeadlessGame& game_;
    Options options_;
    Result result_;
    std::vector<BattleRecord> records_;
    std::vector<std::string> actions_;
    int32_t battles_ = 0;
    int32_t levelUps_ = 0, evolves_ = 0, summons_ = 0, swaps_ = 0, crafts_ = 0, equips_ = 0;
    int32_t lastManagedAtBattle_ = -1;
    int32_t lostInARow_ = 0, farmLeft_ = 0;
    int32_t menuFailures_ = 0;
    // Deck editor visits in a row that gave up with nothing done.
    int32_t editorFailures_ = 0;
    static constexpr int32_t kEditorFailuresAllowed = 6;
    std::string why_;
    int32_t pendingDeckPower_ = 0, pendingEnemyPower_ = 0;
    int32_t shots_ = 0;
    double waitedSeconds_ = 0;  // time spent waiting for stamina on the clock (not played)
    double tutorialSeconds_ = 0;  // game time the guide's lessons took
    // Battle items: casts in all and by item; the move count of this turn's cast.
    int32_t itemsCast_ = 0;
    std::map<std::string, int32_t> castsByItem_;
    int32_t castAtMove_ = -1;
    // Stamina bought, and the gems spent on it and on summons (the player's only gem costs).
    int32_t staminaBuys_ = 0, gemsOnStamina_ = 0, gemsOnSummons_ = 0;
};

}  // namespace runemarch::player
