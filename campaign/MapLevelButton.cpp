/*
 * Turns a level's stored status into one of six looks and runs the pulse of the current one. Setup
 * is the way in: it writes the number, adds the boss variant and passes the result to SetState,
 * which shows that look and may start AnimScale. SetState hides nothing, so a second call with
 * another state would leave two looks visible; the map makes new buttons instead of setting old
 * ones again.
 */
#include "campaign/MapLevelButton.h"

#include <string>

#include "app/MenuLinks.h"
#include "data/AssetsManager.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/PlayerData.h"
#include "platform/tween/TransformTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using State = MapLevelButton::EMapLevelState;
namespace ui = platform::ui;

State MapLevelButton::StateFor(int32_t status, bool boss) {
    // A stored status is one byte of the profile; only the two it can mean pick another look.
    const int32_t base = (status == 1 || status == 2) ? status : 0;
    // The boss looks repeat the plain ones in the same order, so a finished boss level gives 2 + 3
    // = 5, BossOpened.
    return static_cast<State>(base + (boss ? 3 : 0));
}

bool MapLevelButton::IsBossLevel(DungeonData* dungeonData) {
    if (!dungeonData) return false;
    for (const DeckCard& card : dungeonData->DungeonCards()) {
        const CardData* definition = GameSetting::FindCardData(card.Name());
        if (definition && definition->CardType() == GameSetting::CardTypes::Boss) return true;
    }
    return false;
}

// inState has to be one of the three plain looks: a boss value such as 4 would be read by StateFor
// as an unknown status and become locked. levelNum stays zero-based, and only the labels add one.
void MapLevelButton::Setup(State inState, int32_t inLevelNum, DungeonData* dungeonData) {
    levelNum = inLevelNum;
    const std::string number = std::to_string(static_cast<int64_t>(inLevelNum) + 1);
    for (const auto& label : levelNumText)
        if (ui::Label* l = label.get()) l->SetText(number);
    // The state given is a plain status look; the boss variant is decided here.
    SetState(StateFor(static_cast<int32_t>(inState), IsBossLevel(dungeonData)));
}

void MapLevelButton::SetState(State inState) {
    levelState = inState;
    const auto index = static_cast<size_t>(inState);
    // A negative state turns into a huge index in the cast, so this one test covers both ends of
    // the range.
    if (index >= state.size()) return;
    GameObject* look = state[index].get();
    if (!look) return;
    look->SetActive(true);
    if (inState != State::Current && inState != State::BossCurrent) return;
    // A look without the nested child is still shown, only without the pulse.
    if (look->childCount() < 2 || look->GetChild(1)->childCount() < 1) return;
    AnimScale(look->GetChild(1)->GetChild(0)->transform());
}

void MapLevelButton::AnimScale(platform::engine::Transform& obj) {
    if (tweenScale.IsActive()) tweenScale.Kill();
    GameObject* target = obj.gameObject();
    // One round takes 1.5 s, and -1 loops it without end, so it stops only by being killed or
    // through its link to the scaled object.
    tweenScale = platform::tween::Sequence::Create()
                     .Append(platform::tween::Scale(obj, kPulseScale, kPulseSeconds))
                     .Append(platform::tween::Scale(obj, 1.0f, kPulseSeconds))
                     .SetLoops(-1)
                     .SetLink(target);
}

void MapLevelButton::OnLevelClicked() {
    // The popup gets no level as an argument, so the level has to be stored before it opens.
    PlayerData::SetCurrentLevel(levelNum);
    MenuLinks::Open(AssetsManager::DungeonInfoPopup());
}

void MapLevelButton::OnDestroy() {
    if (tweenScale.IsActive()) tweenScale.Kill();
}

void MapLevelButton::DeclareFields(ui::Fields<MapLevelButton>& f) {
    f.Add("state", &MapLevelButton::state)
        .Add("levelNumText", &MapLevelButton::levelNumText)
        .Method("OnLevelClicked", &MapLevelButton::OnLevelClicked);
}

}  // namespace runemarch
