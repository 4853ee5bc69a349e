#pragma once
// One row of a card's values (an icon, a name, a value and, for a level preview, the increase
// "(+N)"), and one line of the card's unlock page.
//
// CardInfoAbility turns an ability definition into its rows at a card level: every row is a new
// copy of a template row under a parent, in the order the card information popup lists them, and
// a tap on a row explains it in the info popup. The levelling screens reuse the same rows to
// preview the values one level up (SetAvailableForUpgrade, ShowUpgradeValue, ClearUpgradeValue).
//
// The texts are built from localized pieces; V, T, D and C below are the localized
// "PopUps.CardInfo.Value", ".Turns", ".Damage" and ".Count".
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameSetting.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class PassiveAbility;

class CardInfoAbility : public platform::ui::UIBehaviour {
    RM_COMPONENT(CardInfoAbility, "CardInfoAbility")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    static constexpr const char* kInfoPrefix = "Info.CardInfo.Text.";
    static constexpr const char* kUpgradeFormat = "(+{0})";

    // Fields, in declared order (the first four set in the template).
    Ref<platform::ui::Image> AbilityImage;
    Ref<platform::ui::Label> effectNameText;
    Ref<platform::ui::Label> effectValueText;
    Ref<platform::ui::Label> upgradedValueText;  // may be absent: the row shows no preview then
    bool canBeUpgraded = false;
    bool isStrenthParam = true;
    int32_t upgradableValue = 0;
    int32_t startValue = 0;  // the value shown at the current level
    int32_t baseValue = 0;   // the unscaled value the level formula starts from
    std::string infoLabel;
    std::string infoText;
    Ref<platform::ui::RectTransform> rect;
    GameSetting::RarityType rarityType = GameSetting::RarityType::R1;

    // Sets the icon when one is given, and the two texts.
    void Setup(platform::ui::SpriteRef icon, const std::string& name, const std::string& value);
    // The row's explanation: "Info.CardInfo.Text." + key + "Label" and "Info.CardInfo.Text." + key.
    void SetText(const std::string& key);
    // The info popup with the row's localized explanation, placed at the row.
    void ShowInfo();

    // A copy of the template under the parent, shown and set up; nullptr without a template.
    static CardInfoAbility* AddAbilityParam(platform::ui::SpriteRef icon, const std::string& name,
                                            const std::string& value, CardInfoAbility* rowTemplate,
                                            platform::engine::GameObject* parent);
    // Adds the ability's rows at the card level and returns them in order. An empty entry, a
    // SpellBlock and a definition whose type is not its kind's add none.
    std::vector<CardInfoAbility*> SetupAbilityInfo(PassiveAbility* ability, int32_t cardLevel,
                                                   CardInfoAbility* rowTemplate, platform::engine::GameObject* parent);

    // Level preview (the levelling screens).
    void SetAvailableForUpgrade(int32_t inBase, int32_t inStartVal, bool isStrength, GameSetting::RarityType InRarityType);
    // Shows the value at the next level and the increase, the latter only when above 0.
    void ShowUpgradeValue(int32_t nextLevel);
    // Back to the current value; resetCanUpgradeState also ends the row's preview for good.
    void ClearUpgradeValue(bool resetCanUpgradeState);

    // The element-turn name for element X and word W: B(X) + " " + T + " " + the localized
    // "PopUps.CardInfo." + W + ", " + V, where B(X) is the localized "Main.Text.Abilities.Effect" + X.
    static std::string AddText(const std::string& element, const std::string& word);
    // The game-icon atlas's sprite of that name (none when missing).
    static platform::ui::SpriteRef GameIcon(const std::string& name);
    // A percent value as the player reads it: up to seven significant digits, then " %".
    static std::string PercentText(float value);

    void Awake() override;
    static void DeclareFields(platform::ui::Fields<CardInfoAbility>& f);
};

// One line of the unlock page: a lock while the ability is still closed.
class UnlockableAbilityItemUI : public platform::ui::UIBehaviour {
    RM_COMPONENT(UnlockableAbilityItemUI, "UnlockableAbilityItemUI")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    static constexpr const char* kLockedFormat = "UNLOCKS AT LEVEL {0}";

    Ref<platform::ui::Label> abilityText;
    Ref<platform::engine::GameObject> lockIcon;
    Ref<platform::ui::Image> abilityIcon;  // authored in the template; the popup leaves it

    // Locked: the lock and "UNLOCKS AT LEVEL n"; open: the kind's name as written ("Buff").
    // These texts are the same in every language.
    void Setup(PassiveAbility* ability, bool bIsLocked, int32_t unlockLevel);

    static void DeclareFields(platform::ui::Fields<UnlockableAbilityItemUI>& f);
};

}  // namespace runemarch
