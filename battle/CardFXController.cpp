#include "battle/CardFXController.h"

#include "battle/CardViewLinks.h"
#include "battle/ParticlePlay.h"

namespace runemarch {

namespace engine = platform::engine;
namespace tween = platform::tween;
namespace ui = platform::ui;

void CardFXController::PlayFX(FXType type) {
    const auto index = static_cast<size_t>(type);
    if (index >= FX.size()) return;
    ParticlePlay* effect = FX[index].get();
    if (!effect) return;
    effect->gameObject()->SetActive(true);
    effect->PlayAll();
}

void CardFXController::SetEffectImage(GameSetting::DamageTypes type) {
    if (engine::GameObject* o = cardEffect.get()) o->SetActive(true);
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
    ui::Image* image = cardEffectUI ? cardEffectUI.get() : cardEffectImage.get();
    if (image) image->GetOwnMaterial().SetFloat(kDissolve, value);
}

void CardFXController::UpdateEffect(float location, float speed) {
    effectTween.Kill();
    engine::Ref<CardFXController> self(this);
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
    SetDissolve(1.0f);
}

void CardFXController::OnCloned(const CloneMap& map) {
    UIBehaviour::OnCloned(map);
    effectTween.Clear();
}

void CardFXController::OnDestroy() { effectTween.Kill(); }

void CardFXController::DeclareFields(ui::Fields<CardFXController>& f) {
    f.Add("FX", &CardFXController::FX)
        .Add("cardEffect", &CardFXController::cardEffect)
        .Add("cardEffectImage", &CardFXController::cardEffectImage)
        .Add("cardEffectUI", &CardFXController::cardEffectUI);
}

}  // namespace runemarch
