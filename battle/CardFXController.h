#pragma once
// CardFXController: a battle card's particle effects by kind, and the elemental overlay
// (poison, frost, fire, lightning, or the grave's ground) with its dissolve. The dissolve
// factor lives in the overlay image's own material as "_Dissolve": 0 fully shown, 1 gone.
// Every reference may be empty (bare cards of rule tests): the calls then do nothing visible.
//
// A card rarely plays more than a few of its thirteen effects, so none is made with the card:
// the first PlayFX of a kind builds that kind's template (fxPrefabs, by FXType) under fxRoot,
// inactive, and keeps it in FX from then on. Effects are drawn in child order, so a kind made
// later still sits among the made ones in kind order. A copy of a live card keeps the effects
// the original had made (FX points at the copy's own) and makes the others on first use.
#include <cstdint>
#include <vector>

#include "data/GameSetting.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

class ParticlePlay;

class CardFXController final : public platform::ui::UIBehaviour {
    RM_COMPONENT(CardFXController, "CardFXController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    // The index into FX; the damage kinds 1 to 4 are an element (DamageTypes) plus 1.
    enum class FXType : int32_t {
        DefaultDamage = 0, PoisonDamage, FrostDamage, FireDamage, LightningDamage, BloodDamage, Boost,
        Deboost, Grave, Death, Revive, Transform, Summoning
    };
    static constexpr int32_t kFXCount = 13;
    static constexpr const char* kDissolve = "_Dissolve";

    // The effects made so far, by FXType (empty entries: not made, or no such effect).
    std::vector<Ref<ParticlePlay>> FX;
    // Where effects are made, and each kind's template (by FXType; a missing one: no effect).
    Ref<platform::engine::GameObject> fxRoot;
    std::vector<const platform::engine::Template*> fxPrefabs;
    Ref<platform::engine::GameObject> cardEffect;
    Ref<platform::ui::Image> cardEffectImage;
    // The image whose material carries the dissolve factor (the overlay itself).
    Ref<platform::ui::Image> cardEffectUI;
    platform::tween::Tween effectTween;

    // Activates that effect's object and plays its systems, making the effect first when its kind
    // has none (its first play, or an effect that removed itself); a kind with no effect and no
    // template: nothing. A card given to Destroy makes no new effect.
    void PlayFX(FXType type);
    void SetEffectImage(GameSetting::DamageTypes type);
    void SetEffectImageDead();
    // location: 1 fully shown, 0 gone; the overlay switches off once fully dissolved.
    void UpdateEffect(float location, float speed);
    void ResetEffectUI();
    float DissolveFactor() const;

    void OnDestroy() override;
    // A copy of a live card starts with no running tweens of its own.
    void OnCloned(const CloneMap& map) override;
    static void DeclareFields(platform::ui::Fields<CardFXController>& f);

private:
    ParticlePlay* EffectOf(size_t index);
    void SetDissolve(float value);
    float dissolve_ = 1.0f;
};

}  // namespace runemarch
