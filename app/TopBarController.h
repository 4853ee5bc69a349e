#pragma once
// The counter strip at the top of the menu screens: rank, stamina as current over maximum,
// coins and gems (the gem counter twice, with and without a shop button). Several can live at
// once (a scene's own and those inside full-screen popups); the newest live one is in use and
// takes the class-level calls and the flying coins and gems.
#include <cstdint>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/ui/Label.h"

namespace runemarch {

class TopBarController : public platform::ui::UIBehaviour {
    RM_COMPONENT(TopBarController, "TopBarController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    enum class TopBarItem : int32_t { RankBar = 0, StaminaBar = 1, CoinBar = 2, GemBar = 3, GemBarNoBTN = 4 };

    // The bar in use, or nullptr.
    static TopBarController* Instance();

    Ref<GameObject> rankBar, staminaBar, coinBar, gemBar, gemBarNoBTN;
    Ref<platform::ui::Label> rankText, staminaText, coinText, gemsText, gemsTextNoBTN;
    Ref<GameObject> coinPos, gemPos;

    static void ShowAll();
    static void HideAll();
    static void ShowItem(const std::vector<TopBarItem>& items);
    static void HideItem(const std::vector<TopBarItem>& items);
    static void UpdateValues();
    // Where flying coins and gems land (the scene origin without a bar).
    static platform::engine::Vec3 GetCoinPos();
    static platform::engine::Vec3 GetGemPos();

    void OnRankInfoClick();
    void OnStaminaInfoClick();
    void OnCoinInfoClick();
    void OnGemInfoClick();
    void OnGemNoBTNInfoClick();
    void OnShopButtonClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<TopBarController>& f);

private:
    GameObject* Bar(TopBarItem item) const;
    void OpenInfo(const char* labelKey, const char* textKey, const Ref<GameObject>& nextTo);
    platform::engine::Event<>::Token currencyToken_ = 0;
};

}  // namespace runemarch
