#pragma once
// One level button of the campaign map. Its template holds one look per EMapLevelState, in the
// enumeration's order, all hidden; Setup shows the look of the level's status (the boss variant
// when the level's enemy deck holds a boss) and writes the level number into every number label.
// The current level's look breathes: its second child's first child scales 1 -> 1.1 -> 1 for ever.
// A tap makes the level current and opens the level information popup.
#include <cstdint>
#include <vector>

#include "data/EnumNames.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class DungeonData;

class MapLevelButton : public platform::ui::UIBehaviour {
    RM_COMPONENT(MapLevelButton, "MapLevelButton")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    enum class EMapLevelState : int32_t {
        Locked = 0,
        Current = 1,
        Opened = 2,
        BossLocked = 3,
        BossCurrent = 4,
        BossOpened = 5
    };
    static constexpr int kStateCount = 6;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.75f;

    std::vector<Ref<platform::engine::GameObject>> state;
    std::vector<Ref<platform::ui::Label>> levelNumText;
    EMapLevelState levelState = EMapLevelState::Locked;
    int32_t levelNum = 0;
    platform::tween::Tween tweenScale;

    // The look of a stored level status: 1 the next level to play, 2 finished, anything else
    // (0, or a damaged stored byte) locked; a boss level adds 3.
    static EMapLevelState StateFor(int32_t status, bool boss);
    // Whether any card of the enemy deck is defined as a boss (cards without a definition count not).
    static bool IsBossLevel(DungeonData* dungeonData);

    void Setup(EMapLevelState inState, int32_t inLevelNum, DungeonData* dungeonData);
    void SetState(EMapLevelState inState);
    void AnimScale(platform::engine::Transform& obj);
    void OnLevelClicked();

    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<MapLevelButton>& f);
};

template <> struct EnumNames<MapLevelButton::EMapLevelState> {
    using E = MapLevelButton::EMapLevelState;
    static constexpr std::array<EnumEntry<E>, 6> table{{{E::Locked, "Locked"}, {E::Current, "Current"},
        {E::Opened, "Opened"}, {E::BossLocked, "BossLocked"}, {E::BossCurrent, "BossCurrent"},
        {E::BossOpened, "BossOpened"}}};
};

}  // namespace runemarch
