/*
 * Holds the current battle scene's asset holder in one slot and hands out its fields through
 * static accessors. Awake fills the slot and prepares two of the templates; OnDestroy and
 * ResetStatics empty it. The accessors look the slot up afresh on each call and keep nothing
 * themselves, so callers have to cope with an empty answer before Awake and after the scene is
 * gone.
 */
#include "battle/GameAssetsManager.h"

namespace runemarch {
namespace {

// A function-local static is built on first use, so the slot exists however early another static
// initialiser asks for it.
Ref<GameAssetsManager>& Instance() {
    static Ref<GameAssetsManager> instance;
    return instance;
}

// Arrows and Waves return references, so their empty answer needs a list that outlives the call; a
// temporary would dangle.
const std::vector<const platform::engine::Template*>& NoTemplates() {
    static const std::vector<const platform::engine::Template*> none;
    return none;
}

}  // namespace

GameAssetsManager* GameAssetsManager::instance() { return Instance().get(); }

void GameAssetsManager::Awake() {
    Instance() = this;
    // A battle's first frame makes every card of both decks and their ability icons: their
    // originals are made while the scene loads, so even the session's first battle copies them.
    if (cardDefaultPrefab) cardDefaultPrefab->Prepare();
    if (typeIconPrefab) typeIconPrefab->Prepare();
}

void GameAssetsManager::OnDestroy() {
    // Cleared only by the instance that holds the slot: if a newer scene's manager has already
    // woken, the old one's late destruction must not wipe it.
    if (Instance().get() == this) Instance().reset();
}

void GameAssetsManager::ResetStatics() { Instance().reset(); }

GameObject* GameAssetsManager::AntiTapPanel() {
    auto* a = instance();
    return a ? a->antiTapPanel.get() : nullptr;
}
const platform::engine::Template* GameAssetsManager::CardDefaultPrefab() {
    auto* a = instance();
    return a ? a->cardDefaultPrefab : nullptr;
}
const platform::engine::Template* GameAssetsManager::ItemDefaultPrefab() {
    auto* a = instance();
    return a ? a->itemDefaultPrefab : nullptr;
}
const platform::engine::Template* GameAssetsManager::TypeIconPrefab() {
    auto* a = instance();
    return a ? a->typeIconPrefab : nullptr;
}
const platform::engine::Template* GameAssetsManager::SummonFX() {
    auto* a = instance();
    return a ? a->summonFX : nullptr;
}
const platform::engine::Template* GameAssetsManager::SummonBolide() {
    auto* a = instance();
    return a ? a->summonBolide : nullptr;
}
// The reference points into the live manager, so use it at once or copy the list; it must not be
// kept past the scene.
const std::vector<const platform::engine::Template*>& GameAssetsManager::Arrows() {
    auto* a = instance();
    return a ? a->arrows : NoTemplates();
}
const std::vector<const platform::engine::Template*>& GameAssetsManager::Waves() {
    auto* a = instance();
    return a ? a->waves : NoTemplates();
}
platform::ui::SpriteRef GameAssetsManager::GroundTexture() {
    auto* a = instance();
    return a ? a->groundTexture : nullptr;
}
platform::ui::SpriteRef GameAssetsManager::PoisonTexture() {
    auto* a = instance();
    return a ? a->poisonTexture : nullptr;
}
platform::ui::SpriteRef GameAssetsManager::FrostTexture() {
    auto* a = instance();
    return a ? a->frostTexture : nullptr;
}
platform::ui::SpriteRef GameAssetsManager::FireTexture() {
    auto* a = instance();
    return a ? a->fireTexture : nullptr;
}
platform::ui::SpriteRef GameAssetsManager::LightningTexture() {
    auto* a = instance();
    return a ? a->lightningTexture : nullptr;
}

// The strings are the keys a layout uses for these members, so renaming one means changing the
// layouts too.
void GameAssetsManager::DeclareFields(platform::ui::Fields<GameAssetsManager>& f) {
    f.Add("antiTapPanel", &GameAssetsManager::antiTapPanel)
        .Add("cardDefaultPrefab", &GameAssetsManager::cardDefaultPrefab)
        .Add("itemDefaultPrefab", &GameAssetsManager::itemDefaultPrefab)
        .Add("typeIconPrefab", &GameAssetsManager::typeIconPrefab)
        .Add("summonFX", &GameAssetsManager::summonFX)
        .Add("summonBolide", &GameAssetsManager::summonBolide)
        .Add("arrows", &GameAssetsManager::arrows)
        .Add("waves", &GameAssetsManager::waves)
        .Add("groundTexture", &GameAssetsManager::groundTexture)
        .Add("poisonTexture", &GameAssetsManager::poisonTexture)
        .Add("frostTexture", &GameAssetsManager::frostTexture)
        .Add("fireTexture", &GameAssetsManager::fireTexture)
        .Add("lightningTexture", &GameAssetsManager::lightningTexture);
}

}  // namespace runemarch
