#pragma once
// IAPManager: sells the six gem packs for real money through the platform's store. It lives on
// the persistent application object (the first one that wakes; a second stays idle), registers
// the packs with the store, probes the internet before every purchase, keeps one purchase in
// progress behind the shell's wait panel and reports failures in the shell's error panel.
//
// Who grants what:
// - the purchase in progress is granted by the caller's callback (`Message` with true), which
//   adds the gems of its own price entry;
// - a purchase the store hands over with no matching request (paid in an earlier run and never
//   confirmed, or arriving after its request was given up) is granted here from its product id:
//   the gems of the Money price entry whose price is that id.
// Either way the transaction is remembered with the grant, the profile is flushed, and only then
// is the purchase confirmed to the store; a transaction already granted is confirmed without a
// second grant. A purchase that cannot be granted yet (the profile or the price table not
// loaded) stays unconfirmed with the store and is granted once they are.
//
// The store controller and extension provider belong to the store service, which outlives
// every scene; they are held as the store gave them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/store/Store.h"
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class IAPManager : public platform::ui::UIBehaviour, public platform::store::StoreListener {
    RM_COMPONENT(IAPManager, "IAPManager")
public:
    using Message = std::function<void(bool completed)>;
    using Product = platform::store::Product;

    // The store whose identifiers the packs carry.
    static constexpr const char* kStoreName = "GooglePlay";
    // The probe gives up after this long. (A probe that waited longer would leave the tap with no
    // answer at all; the network-time request uses the same limit.)
    static constexpr double kProbeTimeoutSeconds = 2.5;
    // Transactions remembered as granted (newest last, ";"-separated).
    static constexpr const char* kGrantedKey = "StoreGrantedPurchases";
    static constexpr size_t kGrantedKept = 64;

    struct Pack {
        const char* productId;
        const char* storeId;
    };
    static constexpr Pack kPacks[] = {
        {"10_gems", "pile_of_gems"},  {"35_gems", "sack_of_gems"},   {"120_gems", "bag_of_gems"},
        {"250_gems", "box_of_gems"},  {"700_gems", "chest_of_gems"}, {"1500_gems", "wagon_of_gems"},
    };

    // ---- fields, in declared order ----
    static platform::engine::Ref<IAPManager> instance;
    Message message;
    platform::store::StoreController* controller = nullptr;
    platform::store::ExtensionProvider* extensions = nullptr;
    Product product;
    platform::store::StoreExtension* googlePlayStoreExtensions = nullptr;
    bool purchaseInProgress = false;
    // The probe's address: the root page of a public web site (a setting of the layout).
    std::string internetProbeAddress = "https://example.com/";

    // Probes, then starts the purchase of the product id; `callback` hears of its success.
    void OnPurchaseClicked(const std::string& productId, Message callback);
    bool IsInitialized() const;
    // The store's record of the product; nullptr before initialisation and for an id the store
    // does not list (the shop shows such a pack as not ready).
    const Product* GetProduct(const std::string& productId) const;

    // The store's listener, in the store's order.
    void OnInitializeFailed(platform::store::InitializationFailureReason reason) override;
    platform::store::ProcessingResult ProcessPurchase(const platform::store::PurchaseEvent& event) override;
    void OnPurchaseFailed(const Product& failed, platform::store::PurchaseFailureReason reason) override;
    void OnInitialized(platform::store::StoreController* storeController,
                       platform::store::ExtensionProvider* provider) override;

    // The internet probe: a non-blocking GET of internetProbeAddress; `done` hears whether it
    // ended without a network error and without an HTTP error status.
    platform::engine::Routine CheckInternetConnection(std::function<void(bool)> done);

    // The error panel's key for a store failure reason, matched by the reason's name; empty for
    // a reason that shows no panel.
    static std::string ErrorKeyFor(std::string_view reasonName);
    // The gems of the Money price entry whose price is the product id; 0 when there is none.
    static int32_t GemsOfProduct(const std::string& productId);
    static bool WasGranted(const std::string& transactionID);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<IAPManager>& f);

private:
    struct Probe;
    void AfterProbe(bool connected, const std::string& productId, Message callback);
    // Grants a purchase with no request behind it; false when it cannot be granted yet.
    bool GrantFromProductId(const Product& purchased);
    static void RememberGranted(const std::string& transactionID);
    void GrantHeld();

    bool active_ = false;  // the live instance (a second one stays idle)
    std::vector<std::shared_ptr<Probe>> probes_;
    std::vector<Product> held_;  // delivered, not yet grantable, not confirmed
};

}  // namespace runemarch
