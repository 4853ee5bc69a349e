#pragma once
// GameAssetsManager: the battle scene's registry of templates and sprites, set in the scene and
// read through static accessors of the same names. One live instance, set when it wakes and
// cleared when it is destroyed; with no live instance every accessor reads empty (nullptr, an
// empty list, a null sprite), so a reloaded battle scene never sees the last battle's assets.
//
// Layout fields: antiTapPanel (object path), cardDefaultPrefab, itemDefaultPrefab, typeIconPrefab,
// summonFX, summonBolide (template names), arrows, waves (lists of six template names; the plain
// arrow is "Default_Ball"), groundTexture, poisonTexture, frostTexture, fireTexture,
// lightningTexture (sprite names).
#include <vector>

#include "battle/BattleTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/UiCommon.h"

namespace runemarch {

class GameAssetsManager : public platform::engine::Component {
    RM_COMPONENT(GameAssetsManager, "GameAssetsManager")
public:
    using Template = platform::engine::Template;
    using SpriteRef = platform::ui::SpriteRef;

    static GameAssetsManager* instance();

    // Fields, in declared order.
    Ref<GameObject> antiTapPanel;
    const Template* cardDefaultPrefab = nullptr;
    const Template* itemDefaultPrefab = nullptr;
    const Template* typeIconPrefab = nullptr;
    const Template* summonFX = nullptr;
    const Template* summonBolide = nullptr;
    std::vector<const Template*> arrows;
    std::vector<const Template*> waves;
    SpriteRef groundTexture;
    SpriteRef poisonTexture;
    SpriteRef frostTexture;
    SpriteRef fireTexture;
    SpriteRef lightningTexture;

    GameAssetsManager() = default;
    GameAssetsManager(const GameAssetsManager&) = default;

    // Full-screen input blocker, on while the game plays a sequence.
    static GameObject* AntiTapPanel();
    // Every battle card, dealt or summoned.
    static const Template* CardDefaultPrefab();
    static const Template* ItemDefaultPrefab();
    // One ability icon on a card.
    static const Template* TypeIconPrefab();
    // Burst on the slot a summon lands in; the projectile carrying a summon.
    static const Template* SummonFX();
    static const Template* SummonBolide();
    // Projectiles of ranged attacks and spells; of melee splash hits.
    static const std::vector<const Template*>& Arrows();
    static const std::vector<const Template*>& Waves();
    static SpriteRef GroundTexture();
    static SpriteRef PoisonTexture();
    static SpriteRef FrostTexture();
    static SpriteRef FireTexture();
    static SpriteRef LightningTexture();

    void Awake() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<GameAssetsManager>& f);
};

}  // namespace runemarch
