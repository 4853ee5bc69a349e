#pragma once
// CardFXController: a battle card's particle effects by kind, and the elemental overlay
// (poison, frost, fire, lightning, or the grave's ground) with its dissolve. The dissolve
// factor lives in the overlay image's own material as "_Dissolve": 0 fully shown, 1 gone.
// Every reference may be empty (bare cards of rule tests): the calls then do nothing visible.
#include <cstdint>
#include <vector>

#include "data/GameSetting.h"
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

    std::vector<Ref<ParticlePlay>> FX;
    Ref<platform::engine::GameObject> cardEffect;
    Ref<platform::ui::Image> cardEffectImage;
    // The image whose material carries the dissolve factor (the overlay itself).
    Ref<platform::ui::Image> cardEffectUI;
    platform::tween::Tween effectTween;

    // Activates that effect's object and plays its systems (a kind with no effect: nothing).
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
    void SetDissolve(float value);
    float dissolve_ = 1.0f;
};

}  // namespace runemarch
