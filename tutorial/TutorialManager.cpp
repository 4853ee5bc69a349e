/*
 * Keeps the tutorial's progress, decides from it and the active scene which sequence to run, and
 * supplies the overlay tools the sequences use. Load reads the stored texts and opens the first
 * unfinished stage; Update notices a scene change and has StartStage run a matching sequence. That
 * sequence then suspends in Next or TapAs until NextClose or the tap watcher in Update changes the
 * shared state it waits on. The static calls go through `instance`, so they give defaults or do
 * nothing before Awake has set it. Progress reaches the preferences only through Save.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <charconv>

#include "app/AnalyticsManager.h"
#include "app/LocalizationManager.h"
#include "app/ShellLinks.h"
#include "data/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
using platform::engine::Engine;
using platform::engine::GameObject;
using platform::engine::Routine;
using platform::engine::Time;
using platform::input::Input;
using platform::prefs::Preferences;

platform::engine::Ref<TutorialManager> TutorialManager::instance;

// ---- the stage table ----

const int32_t* StageTable::Find(std::string_view key) const {
    // A linear search. The returned pointer aims into the vector, so it must not be kept across an
    // Add or Put, which may reallocate the entries.
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

int32_t* StageTable::Find(std::string_view key) {
    for (Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool StageTable::Add(std::string key, int32_t value) {
    if (Find(key)) return false;
    entries_.emplace_back(std::move(key), value);
    return true;
}

void StageTable::Put(std::string key, int32_t value) {
    if (int32_t* v = Find(key)) *v = value;
    else entries_.emplace_back(std::move(key), value);
}

namespace {

constexpr const char* kStageKey = "TutorialStage";
constexpr const char* kSmallKey = "TutorialSmall";
constexpr const char* kDisableKey = "TutorialDisable";

// Read anew at each call, so GetStage and GetSmall follow a change of the preference at once,
// while Awake tests it a single time.
bool Disabled() { return Preferences::GetInt(kDisableKey, 0) == 1; }

// A whole decimal integer ("12", "-1", "+3"); anything else is no value.
bool ParseDecimal(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over first.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // The end check rejects trailing text such as "12x"; a number too large for int32_t fails
    // through the error code. In both cases the caller drops the piece.
    return r.ec == std::errc() && r.ptr == e;
}

// Calls f(piece, position) for every piece of `text` between `sep`s (none for an empty text).
template <class F>
void ForEachPiece(std::string_view text, char sep, F&& f) {
    // Without this test an empty text would yield one empty piece, because the loop calls f before
    // it looks for the end.
    if (text.empty()) return;
    size_t start = 0;
    int position = 0;
    while (true) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        // Empty pieces are passed on and counted too: "1;;0" gives "1" at 0, "" at 1 and "0" at 2,
        // and a trailing separator gives one last empty piece.
        f(text.substr(start, end - start), position++);
        if (end == text.size()) break;
        start = end + 1;
    }
}

}  // namespace

// Keys count from zero while stages count from one, so stage 1 is "Stage_0", which matches the
// position numbering of the older stored form.
std::string TutorialManager::StageKey(int32_t stg) { return "Stage_" + std::to_string(stg - 1); }

// ---- what the rest of the game reads ----

int32_t TutorialManager::GetStage(int32_t id) {
    // With the guide switched off each stage reads as done, even when no guide object exists, so
    // callers never wait for a tutorial that will not run.
    if (Disabled()) return 1;
    TutorialManager* guide = Instance();
    if (!guide) return -1;
    // Ids below 1 are read as stage 1.
    const int32_t* v = guide->stage.Find(StageKey(std::max(id, 1)));
    return v ? *v : -1;
}

int32_t TutorialManager::GetSmall(int32_t id) {
    if (Disabled()) return 1;
    TutorialManager* guide = Instance();
    if (!guide) return -1;
    // Hint ids count from one and the list from zero. Clamping before the subtraction keeps a zero
    // or negative id from turning into a huge unsigned index.
    const size_t i = static_cast<size_t>(std::max(id, 1) - 1);
    return i < guide->small.size() ? guide->small[i] : -1;
}

bool TutorialManager::IsFinished() {
    // `disable` is set by UpdateStage once no stage is left to open, and it answers here without a
    // look at the table.
    if (TutorialManager* guide = Instance(); guide && guide->disable) return true;
    for (int32_t id = 1; id <= 9; ++id)
        if (GetStage(id) <= 0) return false;
    return true;
}

namespace {
// The stage table as stored: both forms, the first occurrence of a key winning, unreadable pieces
// skipped (and named when `log`).
StageTable ParseStoredStages(bool log) {
    StageTable table;
    const std::string stages = Preferences::GetString(kStageKey, "");
    ForEachPiece(stages, ';', [&](std::string_view piece, int position) {
        const size_t comma = piece.find(',');
        std::string key;
        std::string_view value;
        if (comma == std::string_view::npos) {  // the older form: the position names the stage
            // The position counts skipped pieces as well, so an unreadable one does not shift the
            // stages after it: "1;x;0" gives Stage_0 = 1 and Stage_2 = 0.
            key = "Stage_" + std::to_string(position);
            value = piece;
        } else {
            key = std::string(piece.substr(0, comma));
            std::string_view rest = piece.substr(comma + 1);
            // The value ends at a second comma if there is one, so "Stage_0,1,7" reads as 1.
            // Without one, find returns npos and substr takes the rest.
            value = rest.substr(0, rest.find(','));
        }
        int32_t v = 0;
        if (key.empty() || !ParseDecimal(value, v)) {
            if (log)
                platform::system::LogWarning("TutorialManager: skipped the stored stage piece \"" + std::string(piece) +
                                             "\"");
            return;
        }
        table.Add(std::move(key), v);  // the first occurrence of a key wins
    });
    return table;
}
}  // namespace

void TutorialManager::ReadStored() {
    // The table is replaced as a whole, so stage marks made only in memory are lost here.
    stage = ParseStoredStages(true);
    small.clear();
    const std::string hints = Preferences::GetString(kSmallKey, "");
    ForEachPiece(hints, ';', [&](std::string_view piece, int) {
        int32_t v = 0;
        if (!ParseDecimal(piece, v)) {
            platform::system::LogWarning("TutorialManager: skipped the stored hint piece \"" + std::string(piece) + "\"");
            return;
        }
        small.push_back(v);
    });
}

void TutorialManager::Load() {
    TutorialManager* guide = Instance();
    if (!guide) return;
    // Both texts are read before the stage update saves: reading the hints after it would read
    // back what that save wrote from an empty list, so a shown hint would show again.
    guide->ReadStored();
    // SetStage changes only a key that is present, so this adds no "Stage_8" entry to a table that
    // has none.
    guide->SetStage(9, 1);
    // Opens at most one stage and saves both texts when it does, which is why the hints must
    // already be in memory.
    guide->UpdateStage();
    guide->UpdateSmall();
}

// Writes the table as it stands in memory, including a stage that marked itself done at its entry.
// A sequence must therefore not cause a save before its goal, or the stage would be stored as done
// too early.
void TutorialManager::Save() {
    TutorialManager* guide = Instance();
    if (!guide) return;
    std::string stages;
    for (const auto& [key, value] : guide->stage.entries()) stages += key + "," + std::to_string(value) + ";";
    // Drops the separator after the last entry. The test matters because pop_back on an empty
    // string is undefined.
    if (!stages.empty()) stages.pop_back();
    Preferences::SetString(kStageKey, stages);
    std::string hints;
    for (size_t i = 0; i < guide->small.size(); ++i) {
        if (i) hints += ";";
        hints += std::to_string(guide->small[i]);
    }
    Preferences::SetString(kSmallKey, hints);
    Preferences::Flush();
}

void TutorialManager::StartSmall(int32_t id) {
    TutorialManager* guide = Instance();
    if (!guide) return;
    // A hint not yet in the list reads -1 and may start as well; with the guide switched off
    // GetSmall gives 1 and nothing starts.
    if (GetSmall(id) <= 0) guide->Small(id);
}

// The hooks look the guide up when they are called, not here, so they may be installed before
// Awake has set `instance`.
void TutorialManager::InstallHooks() {
    TutorialHooks::getStage = [](int32_t id) { return GetStage(id); };
    TutorialHooks::isFinished = [] { return IsFinished(); };
    TutorialHooks::startSmall = [](int32_t id) { StartSmall(id); };
    TutorialHooks::load = [] { Load(); };
}

void TutorialManager::ResetStatics() { instance.reset(); }

// ---- the stage table's operations ----

std::string TutorialManager::GetID(int number) const {
    // Numbers count from one: GetID(1) gives "1", while 0 or 10 falls outside the nine entries and
    // gives "-".
    if (number < 1 || static_cast<size_t>(number) > stageID.size()) return "-";
    return stageID[static_cast<size_t>(number - 1)];
}

void TutorialManager::SetStage(int stg, int value) {
    // A stage that was never opened has no key and stays absent, unlike with Put. Stage1's own
    // mark at its entry thus relies on UpdateStage having opened it.
    if (int32_t* v = stage.Find(StageKey(stg))) *v = value;
}

void TutorialManager::SetLevelParameters(int stg) {
    // Value 0 marks the stage open; this overwrites a done mark too, so callers check GetStage
    // first.
    stage.Put(StageKey(stg), 0);
    Save();
}

void TutorialManager::SetLevelParameters(int level, int episode, int stg) {
    // The level and episode are set before the save, so the battle the stage needs is already
    // selected when the stage is stored as open.
    PlayerData::SetCurrentLevel(level);
    PlayerData::SetCurrentEpisode(episode);
    SetLevelParameters(stg);
}

// Finds the first stage that is not done and opens it, then returns, so one call never opens two.
// With stages 1 and 2 at 1 and stage 3 absent, stage 3 is stored as 0. Repeating the call for a
// stage already open leaves it at 0.
void TutorialManager::UpdateStage() {
    if (GetStage(1) <= 0) return SetLevelParameters(0, 0, 1);
    if (GetStage(2) <= 0) return SetLevelParameters(1, 0, 2);
    for (int n = 3; n <= kStageCount; ++n)
        if (GetStage(n) <= 0) return SetLevelParameters(n);
    // Reached when all eight stages read as done, or when the preference makes them read so. From
    // then on Update returns at once.
    disable = true;
}

void TutorialManager::UpdateSmall() {
    if (GetSmall(1) <= 0) SetSmallParameters(1);
}

void TutorialManager::SetSmallParameters(int stg) {
    if (stg < 1) return;
    // The list may only grow by one at a time: with one hint stored, id 2 appends a 0, while id 3
    // gives index 2 and leaves without saving.
    const size_t i = static_cast<size_t>(stg - 1);
    if (i == small.size()) small.push_back(0);
    else if (i < small.size()) small[i] = 0;
    else return;  // a hint beyond the next one has no place in the list
    Save();
}

void TutorialManager::Small(int id) {
    if (id == 1) Run(BossDisclaimer());
}

platform::engine::RoutineHandle TutorialManager::Run(Routine routine) { return StartCoroutine(std::move(routine)); }

// Chooses the lowest unfinished stage that belongs to the active scene; both 0 and -1 count as
// unfinished. Each sequence marks itself done in memory as it begins, which keeps a later scene
// change from starting it again. Stage1 also calls this directly at its end.
void TutorialManager::StartStage() {
    const int scene = Engine::Current().activeSceneIndex();
    if (IsBattleScene(scene)) {
        if (GetStage(1) <= 0) Run(Stage1());
        else if (GetStage(2) <= 0) Run(Stage2());
        return;
    }
    if (scene != kMenuScene) return;
    if (GetStage(3) <= 0) Run(Stage3());
    else if (GetStage(4) <= 0) Run(Stage4(stage4));
    else if (GetStage(5) <= 0) Run(Stage5());
    else if (GetStage(6) <= 0) Run(Stage6(stage6));
    else if (GetStage(7) <= 0) Run(Stage7(stage7));
    else if (GetStage(8) <= 0) Run(Stage8());
}

// ---- the scene hook and the tap watcher ----

void TutorialManager::Update() {
    // This stops the tap watcher along with the scene hook.
    if (disable) return;
    const int scene = Engine::Current().activeSceneIndex();
    // `targetScene` begins at -1, so the first frame counts as a scene change.
    if (scene != targetScene) {
        targetScene = scene;
        sceneLoad = true;
    }
    // In a scene that is neither battle nor menu `sceneLoad` stays set, and the next battle or
    // menu scene uses it up. StartStage therefore runs once per arrival, not once per frame.
    if ((IsBattleScene(scene) || scene == kMenuScene) && sceneLoad) {
        sceneLoad = false;
        StartStage();
    }
    if (!findObject) return;
    // Held, down and up are handled in this order, so a press and release within one frame still
    // pass as a begin followed by an end. Each line tests `findObject` again because the call
    // before it may have cleared it.
    if (Input::GetMouseButton(0) && findObject) FindObjectPressed(0);
    if (Input::GetMouseButtonDown(0) && findObject) FindObjectPressed(1);
    if (Input::GetMouseButtonUp(0) && findObject) FindObjectPressed(2);
}

void TutorialManager::FindObjectPressed(int state) {
    // A new press forgets the previous one, so a press that begins elsewhere cannot complete an
    // earlier tap.
    if (state == 1) findObjectCheck.reset();
    const auto hits = ui::RaycastAll(Input::mousePosition());
    if (hits.empty()) return;
    bool found = false;
    GameObject* watched = findObject.get();
    for (const auto& hit : hits) {
        GameObject* o = hit.gameObject.get();
        // Both identity and name must match. A watch armed with a name other than the object's own
        // is never satisfied by a tap.
        if (!o || !watched || o != watched || o->name != find) continue;
        if (state == 1) findObjectCheck = o;
        // The release counts only if the press was recorded on this same object. Clearing
        // `findObject` is what lets TapAs go on.
        if (state == 2 && findObjectCheck.get() == o) {
            find.clear();
            findObject.reset();
            findObjectCheck.reset();
            watched = nullptr;
        }
        found = true;
    }
    // Sliding off the watched object onto another one while holding cancels the press, even if the
    // pointer comes back before the release.
    if (state == 0 && !found) findObjectCheck.reset();
}

// ---- the overlay ----

void TutorialManager::Fade(bool turnOn, bool alpha, float time) {
    ui::Image* layer = backgroundFade.get();
    if (!layer) return;
    // Blocking switches at once and does not wait for the fade. An invisible layer can still take
    // taps: (true, false) fades to alpha 0 but keeps input blocked.
    layer->raycastTarget = turnOn;
    fadeTween.Kill();
    // SetUpdate(true) runs the tween in real time, so the layer still fades while a lesson holds
    // the time scale at 0.
    fadeTween = ui::Fade(*layer, turnOn && alpha ? kDimAlpha : 0.0f, time).SetUpdate(true);
}

void TutorialManager::Hide(bool turnOn, bool alpha) {
    ui::Image* layer = backgroundHide.get();
    if (!layer) return;
    layer->raycastTarget = turnOn;
    hideTween.Kill();
    hideTween = ui::Fade(*layer, turnOn && alpha ? kDimAlpha : 0.0f, kOverlaySeconds).SetUpdate(true);
}

void TutorialManager::ShowMask(GameObject* obj, bool full) {
    ui::RectTransform* from = ui::RectOf(obj);
    ui::RectTransform* hole = unmask.get();
    if (!from || !hole || !mask) return;
    hole->SetSizeDelta(from->sizeDelta());
    // With `full` the opening also takes the object's anchors, offsets and pivot; otherwise it
    // keeps its own and copies just size, position and scale. Position follows the layout values
    // so that they cannot displace it afterwards.
    if (full) {
        hole->SetAnchorMax(from->anchorMax());
        hole->SetAnchorMin(from->anchorMin());
        hole->SetOffsetMax(from->offsetMax());
        hole->SetOffsetMin(from->offsetMin());
        hole->SetPivot(from->pivot());
    }
    hole->SetPosition(from->position());
    hole->SetLocalScale(from->localScale());
    maskTween_.Kill();
    maskTween_ = ui::Fade(*mask, 1.0f, kOverlaySeconds);
}

void TutorialManager::HideMask(float time) {
    if (!mask) return;
    maskTween_.Kill();
    maskTween_ = ui::Fade(*mask, 0.0f, time);
}

namespace {
// The "tap to continue" line under the next button shows while the button takes taps.
void ShowNextHint(ui::Image* button, bool on) {
    if (!button) return;
    GameObject* o = button->gameObject();
    if (o->childCount() > 0) o->GetChild(0)->SetActive(on);
}
}  // namespace

void TutorialManager::NextOpen() {
    // The flag is lowered before the button takes taps; left true from the previous bubble, it
    // would end the wait in Next immediately.
    next = false;
    if (nextButton) nextButton->raycastTarget = true;
    ShowNextHint(nextButton.get(), true);
}

void TutorialManager::NextClose() {
    next = true;
    if (nextButton) nextButton->raycastTarget = false;
    ShowNextHint(nextButton.get(), false);
}

ArrowPointer* TutorialManager::MakePointer(const platform::engine::Template* prefab) {
    if (!prefab || !arrowTransform) return nullptr;
    GameObject* o = Engine::Current().Instantiate(*prefab, arrowTransform->gameObject());
    ArrowPointer* p = o ? o->GetComponent<ArrowPointer>() : nullptr;
    // The list order matters: FirstPointer and the scripts pick pointers by index, so they must be
    // made in the order they are to be found.
    if (p) arrows.emplace_back(p);
    return p;
}

ArrowPointer* TutorialManager::AddArrow() { return MakePointer(arrowPrefab); }
ArrowPointer* TutorialManager::AddFinger() { return MakePointer(fingerPrefab); }

TutorialInfo* TutorialManager::AddHelp() {
    if (!infoPrefab || !infoTransform) return nullptr;
    GameObject* o = Engine::Current().Instantiate(*infoPrefab, infoTransform->gameObject());
    TutorialInfo* h = o ? o->GetComponent<TutorialInfo>() : nullptr;
    if (h) helps.emplace_back(h);
    return h;
}

void TutorialManager::CloseArrow(bool fast) {
    // The list is emptied before anything hides, so FirstPointer no longer returns a pointer that
    // is still fading out, and the next step's first pointer is again at index 0.
    auto live = std::move(arrows);
    arrows.clear();
    for (auto& a : live)
        if (a) a->Hide(fast);
}

void TutorialManager::CloseHelp(bool fast) {
    auto live = std::move(helps);
    helps.clear();
    for (auto& h : live)
        if (h) h->Hide(fast);
}

// ---- the notation of the scripts ----

ArrowPointer* TutorialManager::ArrowOn(GameObject* target, AnimTypes a, bool reverse, float ox, float oy) {
    ArrowPointer* p = AddArrow();
    if (p) p->Set(target, canvas.get(), a, reverse, ox, oy);
    return p;
}

ArrowPointer* TutorialManager::FingerOn(GameObject* target, AnimTypes a, bool reverse, float ox, float oy) {
    ArrowPointer* p = AddFinger();
    if (p) p->Set(target, canvas.get(), a, reverse, ox, oy);
    return p;
}

TutorialInfo* TutorialManager::TextAt(GameObject* anchor, std::string_view localizationKey, bool reverse) {
    TutorialInfo* h = AddHelp();
    if (h) h->Set(anchor, canvas.get(), LocalizationManager::Localize(localizationKey), reverse);
    return h;
}

platform::engine::GameObject* TutorialManager::FirstPointer() const {
    // If the first pointer is gone the result is nullptr, even when later ones are still there.
    if (arrows.empty() || !arrows.front()) return nullptr;
    return arrows.front()->gameObject();
}

Routine TutorialManager::Next() {
    NextOpen();
    // The wait ends when NextClose raises the flag; nothing here limits how long it takes.
    co_await platform::engine::WaitUntil([this] { return next; });
}

void TutorialManager::Close() {
    CloseArrow(false);
    CloseHelp(false);
}

Routine TutorialManager::TapAs(GameObject* target, std::string name) {
    if (!target) co_return;
    // A weak handle is held across the wait, because the target may be destroyed while the
    // sequence is suspended.
    Ref<GameObject> watched(target);
    find = std::move(name);
    findObject = watched;
    findObjectCheck.reset();
    // Ends in two ways, a completed tap or a vanished target. The caller can't tell them apart
    // from the return alone and has to check its own handle, as Stage1 does.
    co_await platform::engine::WaitUntil([this, watched] { return !findObject || !watched; });
    if (!watched && findObject == watched) {  // the target went away: nothing is watched any more
        find.clear();
        findObject.reset();
        findObjectCheck.reset();
    }
}

Routine TutorialManager::AntiTapWait() {
    Blocker();
    const auto panels = Engine::Current().FindAll("AntiTapPanel");
    // The blocker stays on when this returns, whether there was a panel or not; the caller decides
    // what follows.
    if (panels.empty()) co_return;
    Ref<GameObject> panel(panels.back());
    co_await platform::engine::WaitUntil([panel] { return !panel || !panel->activeInHierarchy(); });
}

void TutorialManager::Freeze() { Time::SetTimeScale(0.0f); }
void TutorialManager::Unfreeze() { Time::SetTimeScale(1.0f); }

void TutorialManager::Lift(GameObject* control, int order) {
    if (!control) return;
    // A control lifted again only gets the new order. Its first record is kept, since a second one
    // would save the lifted state as the original. Stage1 does this with the continue button,
    // first at 5100 and then at 5600.
    for (Lifted& l : lifted_) {
        if (l.control.get() != control) continue;
        if (ui::Canvas* c = l.canvas.get()) c->sortingOrder = order;
        return;
    }
    Lifted l;
    l.control = control;
    ui::Canvas* c = control->GetComponent<ui::Canvas>();
    if (c) {
        // The canvas's own values are saved before they are overwritten below, so Unlift can put
        // them back.
        l.order = c->sortingOrder;
        l.overrideSorting = c->overrideSorting;
    } else {
        c = control->AddComponent<ui::Canvas>();
        l.added = true;
    }
    c->overrideSorting = true;
    c->sortingOrder = order;
    l.canvas = c;
    lifted_.push_back(std::move(l));
}

void TutorialManager::Unlift(GameObject* control) {
    for (size_t i = 0; i < lifted_.size(); ++i) {
        Lifted& l = lifted_[i];
        if (l.control && l.control.get() != control) continue;
        // A record whose control was destroyed matches only a null argument. AbortStage depends on
        // this: it passes the last record's control, possibly null, and each call removes one
        // record, so its loop ends.
        if (!l.control && control) continue;
        if (ui::Canvas* c = l.canvas.get()) {
            if (l.added) Engine::Current().Destroy(c);
            else {
                c->sortingOrder = l.order;
                c->overrideSorting = l.overrideSorting;
            }
        }
        lifted_.erase(lifted_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void TutorialManager::AbortStage(int stageNumber, std::string_view what) {
    platform::system::LogError("TutorialManager: stage " + std::to_string(stageNumber) + " stopped: " +
                               std::string(what) + " is missing");
    // Comes early because a sequence may stop in the middle of a frozen lesson.
    Time::SetTimeScale(1.0f);
    Fade(false, false, kOverlaySeconds);
    Hide(false, false);
    CloseArrow(true);
    CloseHelp(true);
    HideMask(0.0f);
    // The button is shut without calling NextClose, which would also raise `next`.
    if (nextButton) nextButton->raycastTarget = false;
    ShowNextHint(nextButton.get(), false);
    find.clear();
    findObject.reset();
    findObjectCheck.reset();
    while (!lifted_.empty()) Unlift(lifted_.back().control.get());
    // These values are present only while a script has a change of its own to undo. Resetting each
    // one afterwards keeps a later abort from restoring an outdated value.
    if (savedHardMode) {
        if (AppManager* shell = AppManager::Instance()) shell->SetHardMode(*savedHardMode);
        savedHardMode.reset();
    }
    if (savedOrderOffset) {
        AppManager::orderOffset = *savedOrderOffset;
        savedOrderOffset.reset();
    }
    if (savedOrder) {
        AppManager::order = *savedOrder;
        savedOrder.reset();
    }
    // Marked done at its entry, the stage reads open again, so no later save stores it as done;
    // a stage whose goal is already stored stays done.
    const auto storedTable = ParseStoredStages(false);  // kept: Find points into it
    const int32_t* stored = storedTable.Find(StageKey(stageNumber));
    // If Stage1 stops at the missing continue button, its goal is already saved as 1 and the mark
    // stays; stopped in an earlier lesson, the stored value is still 0 and the stage reads open
    // again.
    if (!stored || *stored <= 0) SetStage(stageNumber, 0);
}

// ---- life ----

void TutorialManager::Awake() {
    // Set even when the guide switches itself off, so the static calls reach it from the start.
    if (!instance) instance = this;
    // A second copy leaves `instance` alone and switches itself off, so two guides never drive the
    // same stages.
    if (instance.get() != this || Disabled()) SetEnabled(false);
}

void TutorialManager::Start() {
    // Both layers begin transparent and let taps through, so the game can be used until a script
    // raises them.
    if (ui::Image* fade = backgroundFade.get()) {
        fade->raycastTarget = false;
        fade->color = platform::engine::Color{0, 0, 0, 0};
    }
    if (ui::Image* hide = backgroundHide.get()) {
        hide->raycastTarget = false;
        hide->color = platform::engine::Color{1, 1, 1, 0};
    }
    if (nextButton) nextButton->raycastTarget = false;
    ShowNextHint(nextButton.get(), false);
}

void TutorialManager::OnDestroy() {
    // Tweens belong to this object and stop even for a copy that is not the instance; the shared
    // state below is touched only by the instance itself.
    fadeTween.Kill();
    hideTween.Kill();
    maskTween_.Kill();
    if (instance.get() != this) return;
    instance.reset();
    // Its sequences stop with it; a lesson that froze the battle must not leave it frozen.
    if (Engine* engine = Engine::CurrentOrNull()) engine->SetTimeScale(1.0f);
}

// NextClose is registered by name beside the fields because Next waits for the flag it raises.
void TutorialManager::DeclareFields(ui::Fields<TutorialManager>& f) {
    f.Add("canvas", &TutorialManager::canvas)
        .Add("arrowPrefab", &TutorialManager::arrowPrefab)
        .Add("fingerPrefab", &TutorialManager::fingerPrefab)
        .Add("infoPrefab", &TutorialManager::infoPrefab)
        .Add("arrowTransform", &TutorialManager::arrowTransform)
        .Add("infoTransform", &TutorialManager::infoTransform)
        .Add("backgroundFade", &TutorialManager::backgroundFade)
        .Add("backgroundHide", &TutorialManager::backgroundHide)
        .Add("mask", &TutorialManager::mask)
        .Add("unmask", &TutorialManager::unmask)
        .Add("nextButton", &TutorialManager::nextButton)
        .Method("NextClose", &TutorialManager::NextClose);
}

}  // namespace runemarch
