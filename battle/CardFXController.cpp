/*
 * Plays particle effects on a battle card and drives the overlay's dissolve. PlayFX takes its
 * effect from EffectOf, which returns the one kept in FX or builds it from its template on the
 * spot. SetEffectImage and SetEffectImageDead choose a sprite and then start UpdateEffect, whose
 * tween writes through SetDissolve, so dissolve_ and the material move together. effectTween is
 * the single handle for that movement, and it is killed before a new dissolve or a reset so that
 * two tweens never write the factor at once.
 */
#include "battle/CardFXController.h"

#include <algorithm>

#include "battle/CardViewLinks.h"
#include "battle/ParticlePlay.h"
#include "platform/system/Log.h"

namespace runemarch {

namespace engine = platform::engine;
namespace tween = platform::tween;
namespace ui = platform::ui;

void CardFXController::PlayFX(FXType type) {
    ParticlePlay* effect = EffectOf(static_cast<size_t>(type));
    if (!effect) return;
    effect->gameObject()->SetActive(true);
    effect->PlayAll();
}

ParticlePlay* CardFXController::EffectOf(size_t index) {
    // A short list and an empty entry both fall through to the template, so a kind whose effect
    // has gone is built again.
    if (index < FX.size())
        if (ParticlePlay* made = FX[index].get()) return made;
    if (index >= fxPrefabs.size() || !fxPrefabs[index]) return nullptr;
    engine::GameObject* root = fxRoot.get();
    // A dying card's tree is skipped by every walk and goes at the end of the frame: an effect
    // made under it now would never be seen.
    if (!root || root->destroyPending()) return nullptr;
    engine::Engine& e = engine::Engine::Current();
    e.BeginBuild();
    engine::GameObject* made = fxPrefabs[index]->Build(root);
    // The build is closed before the null check, so a template that yields nothing still leaves
    // BeginBuild and EndBuild paired.
    e.EndBuild();
    if (!made) return nullptr;
    auto* play = made->GetComponent<ParticlePlay>();
    if (!play) {
        platform::system::LogError("CardFXController: the effect template '" + fxPrefabs[index]->TemplateName() +
                                   "' has no ParticlePlay on its root");
        engine::Destroy(made);
        return nullptr;
    }
    // Before the first made effect of a later kind, so that two effects playing at once overlap
    // in kind order, whichever was made first.
    for (size_t later = index + 1; later < FX.size(); ++later)
        if (ParticlePlay* other = FX[later].get())
            if (other->gameObject()->parent() == root) {
                // With kinds 5 and 8 made, a new kind 3 takes the place of 5 and so lands before
                // both. The nearest later kind is enough, hence the break.
                made->SetSiblingIndex(other->gameObject()->GetSiblingIndex());
                break;
            }
    if (FX.size() <= index) FX.resize(std::max<size_t>(index + 1, kFXCount));
    FX[index] = play;
    return play;
}

void CardFXController::SetEffectImage(GameSetting::DamageTypes type) {
    if (engine::GameObject* o = cardEffect.get()) o->SetActive(true);
    // Without a sprite for this type the image keeps the one it had, and the overlay still fades
    // in.
    if (ui::Image* image = cardEffectImage.get())
        if (ui::SpriteRef sprite = cardlinks::EffectTexture(type)) image->sprite = sprite;
    UpdateEffect(1.0f, 0.5f);
}

void CardFXController::SetEffectImageDead() {
    if (engine::GameObject* o = cardEffect.get()) o->SetActive(true);
    if (ui::Image* image = cardEffectImage.get())
        if (ui::SpriteRef sprite = cardlinks::GroundTexture()) image->sprite = sprite;
    UpdateEffect(1.0f, 0.5f);
}

float CardFXController::DissolveFactor() const { return dissolve_; }

void CardFXController::SetDissolve(float value) {
    dissolve_ = value;
    // The factor is stored even when neither image exists, so DissolveFactor and the next tween
    // still start from the right value.
    ui::Image* image = cardEffectUI ? cardEffectUI.get() : cardEffectImage.get();
    if (image) image->GetOwnMaterial().SetFloat(kDissolve, value);
}

void CardFXController::UpdateEffect(float location, float speed) {
    effectTween.Kill();
    engine::Ref<CardFXController> self(this);
    // The tween starts from the current dissolve_, so an interrupted dissolve carries on without a
    // jump. Location 1 aims at factor 0 and location 0 at factor 1; speed is the duration in
    // seconds.
    effectTween = tween::Tween::To<float>([self] { return self ? self->dissolve_ : 1.0f; },
                                          [self](float v) { if (self) self->SetDissolve(v); }, 1.0f - location,
                                          speed)
                      .SetLink(gameObject())
                      .OnComplete([self, location] {
                          if (self && location <= 0.001f) self->ResetEffectUI();
                      });
}

void CardFXController::ResetEffectUI() {
    effectTween.Kill();
    if (engine::GameObject* o = cardEffect.get()) o->SetActive(false);
    // Back to fully dissolved, so the next overlay fades in from nothing.
    SetDissolve(1.0f);
}

void CardFXController::OnCloned(const CloneMap& map) {
    UIBehaviour::OnCloned(map);
    // The copied handle refers to the original's tween, so it is dropped here, not killed.
    effectTween.Clear();
}

void CardFXController::OnDestroy() { effectTween.Kill(); }

void CardFXController::DeclareFields(ui::Fields<CardFXController>& f) {
    f.Add("FX", &CardFXController::FX)
        .Add("fxRoot", &CardFXController::fxRoot)
        .Add("fxPrefabs", &CardFXController::fxPrefabs)
        .Add("cardEffect", &CardFXController::cardEffect)
        .Add("cardEffectImage", &CardFXController::cardEffectImage)
        .Add("cardEffectUI", &CardFXController::cardEffectUI);
}

}  // namespace runemarch
