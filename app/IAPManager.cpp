/*
 * Carries a gem purchase from the tap to the store's confirmation. A tap runs an internet probe as
 * a coroutine, AfterProbe then hands the product to the store, and the store answers through
 * ProcessPurchase or OnPurchaseFailed. The fields product, message and purchaseInProgress describe
 * the one request under way, and the answers use them to tell it from other deliveries. Deliveries
 * that can't be granted at once wait in held_, which Update retries each frame. The list of
 * granted transactions in Preferences keeps a repeated delivery from paying out twice.
 */
#include "app/IAPManager.h"

#include <algorithm>
#include <utility>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "data/EconomyConfig.h"
#include "data/GlobalSetting.h"
#include "data/PlayerData.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"

namespace runemarch {

namespace store = platform::store;
using platform::prefs::Preferences;

platform::engine::Ref<IAPManager> IAPManager::instance;

// One internet check in flight, shared by the coroutine's frame, the response callback and
// probes_, so it lives until the last of them lets go.
struct IAPManager::Probe {
    uint64_t request = 0;
    bool finished = false;
    bool connected = false;
};

void IAPManager::Awake() {
    if (instance) return;  // a second instance stays idle
    instance = this;
    // Marks this as the instance that registered with the store. OnDestroy relies on it rather
    // than on instance, which ResetStatics may already have cleared.
    active_ = true;
    store::ConfigurationBuilder builder;
    for (const Pack& pack : kPacks)
        builder.AddProduct(pack.productId, store::ProductType::Consumable, {{kStoreName, pack.storeId}});
    store::StoreService::Current().Initialize(*this, builder);
}

void IAPManager::OnDestroy() {
    // The idle second instance leaves here, so destroying it doesn't detach the live one from the
    // store.
    if (!active_) return;
    store::StoreService::Current().Detach(*this);
    // A finished request has already written its result and only waits for its coroutine to
    // resume, so there is nothing to cancel.
    for (const auto& probe : probes_)
        if (!probe->finished) platform::net::HttpClient::Current().Cancel(probe->request);
    probes_.clear();
    if (instance.get() == this) instance.reset();
    active_ = false;
}

void IAPManager::Update() {
    if (!held_.empty()) GrantHeld();
}

bool IAPManager::IsInitialized() const {
    // All three are needed: a null provider, or one with no extension for kStoreName, leaves the
    // manager uninitialised even with a controller, and GetProduct then returns nullptr.
    return controller != nullptr && extensions != nullptr && googlePlayStoreExtensions != nullptr;
}

const IAPManager::Product* IAPManager::GetProduct(const std::string& productId) const {
    return IsInitialized() ? controller->WithID(productId) : nullptr;
}

// ------------------------------------------------------------------ purchase requests

void IAPManager::OnPurchaseClicked(const std::string& productId, Message callback) {
    // The probe's answer can come frames later, when this component may be gone, so the lambda
    // keeps a Ref and tests it instead of using a raw this.
    platform::engine::Ref<IAPManager> self(this);
    StartCoroutine(CheckInternetConnection([self, productId, callback = std::move(callback)](bool connected) {
        if (self) self->AfterProbe(connected, productId, callback);
    }));
}

platform::engine::Routine IAPManager::CheckInternetConnection(std::function<void(bool)> done) {
    auto probe = std::make_shared<Probe>();
    probes_.push_back(probe);
    platform::net::HttpRequestOptions options;
    options.timeoutSeconds = kProbeTimeoutSeconds;
    probe->request = platform::net::HttpClient::Current().GetAsync(
        internetProbeAddress,
        [probe](const platform::net::HttpResponse& response) {
            probe->finished = true;
            // A status of 302 counts as connected, 404 or 500 doesn't, and 0 is treated as no
            // answer.
            probe->connected = response.ok() && response.status > 0 && response.status < 400;
        },
        options);
    // The frame holds the probe; the condition reads it through a plain pointer (a capture with a
    // destructor inside a co_await expression is destroyed twice by this compiler).
    const Probe* waiting = probe.get();
    co_await platform::engine::WaitUntil([waiting] { return waiting->finished; });
    // The local pointer still holds the probe after the erase, so its result can be read below.
    std::erase(probes_, probe);
    if (done) done(probe->connected);
}

void IAPManager::AfterProbe(bool connected, const std::string& productId, Message callback) {
    AppManager* shell = AppManager::Instance();
    if (!connected) {
        if (shell) shell->OpenErrorPanel("Info.Error.NoInternet", true);
        return;
    }
    // The purchase in progress keeps its product and its callback.
    if (purchaseInProgress) return;
    message = std::move(callback);
    const Product* found = GetProduct(productId);
    if (found && found->availableToPurchase) {
        // The product is copied and the flag raised before InitiatePurchase, so an answer arriving
        // during that call is already recognised as this request's.
        product = *found;
        purchaseInProgress = true;
        if (shell) shell->OpenWaitPanel();
        controller->InitiatePurchase(product);
        return;
    }
    // Reached when the store isn't initialised, doesn't know the id or doesn't offer it now. No
    // wait panel was opened, so none has to be closed.
    if (shell) shell->OpenErrorPanel("Info.Error.NoInternet", true);
}

// ------------------------------------------------------------------ the store's answers

void IAPManager::OnInitializeFailed(store::InitializationFailureReason reason) {
    platform::system::LogInfo(std::string("IAPManager: the store did not initialise: ") +
                              store::InitializationFailureReasonName(reason));
}

store::ProcessingResult IAPManager::ProcessPurchase(const store::PurchaseEvent& event) {
    const Product& purchased = event.purchasedProduct;
    // Comparing the id as well as the flag keeps an old unconfirmed 35_gems delivery from being
    // taken for a running 120_gems request.
    const bool requested = purchaseInProgress && purchased.definition.id == product.definition.id;
    if (requested) {
        purchaseInProgress = false;
        if (AppManager* shell = AppManager::Instance()) shell->CloseWaitPanel();
    }
    // A repeat delivery of a purchase already granted (the confirmation was lost) is only confirmed.
    if (WasGranted(purchased.transactionID)) return store::ProcessingResult::Complete;
    {
        // The gems and the record that they were given land in one flush: a kill between two
        // flushes would grant them again when the store hands the purchase over at the next start.
        Preferences::Transaction grant(true);
        if (requested && message) {
            // Taking the callback out first leaves message empty while it runs, so this request
            // can't call it a second time.
            Message granted = std::move(message);
            message = nullptr;
            granted(true);
        } else if (!GrantFromProductId(purchased)) {
            held_.push_back(purchased);
            // Returning here skips RememberGranted. Recording the transaction now would make
            // GrantHeld confirm it later with no gems given.
            return store::ProcessingResult::Pending;
        }
        RememberGranted(purchased.transactionID);
    }
    return store::ProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const Product& failed, store::PurchaseFailureReason reason) {
    // A failure of some other product (the store refusing a second dialog) leaves the one in progress alone.
    if (purchaseInProgress && !failed.definition.id.empty() && failed.definition.id != product.definition.id) return;
    AppManager* shell = AppManager::Instance();
    const std::string key = ErrorKeyFor(store::PurchaseFailureReasonName(reason));
    if (shell && !key.empty()) shell->OpenErrorPanel(key, true);
    // A failure with an empty product id also gets here and ends the current request. The callback
    // is dropped without being called, so it never hears false from this class.
    purchaseInProgress = false;
    message = nullptr;
    if (shell) shell->CloseWaitPanel();
}

void IAPManager::OnInitialized(store::StoreController* storeController, store::ExtensionProvider* provider) {
    controller = storeController;
    extensions = provider;
    googlePlayStoreExtensions = provider ? provider->GetExtension(kStoreName) : nullptr;
}

std::string IAPManager::ErrorKeyFor(std::string_view reasonName) {
    static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
        {"PurchasingUnavailable", "Info.Error.Unavailable"},
        {"ExistingPurchasePending", "Info.Error.PurchaseWasAlready"},
        {"ProductUnavailable", "Info.Error.Unavailable"},
        {"SignatureInvalid", "Info.Error.Failed"},
        {"UserCancelled", "Info.Error.Cancelled"},
        {"PaymentDeclined", "Info.Error.PaymentDeclined"},
        {"DuplicateTransaction", "Info.Error.Duplicate"},
        {"Unknown", "Info.Error.Unavailable"},
    };
    // A name outside the table gives an empty key. OnPurchaseFailed then opens no error panel but
    // still ends the request.
    for (const auto& [name, key] : kKeys)
        if (name == reasonName) return std::string(key);
    return {};
}

// ------------------------------------------------------------------ grants without a request

int32_t IAPManager::GemsOfProduct(const std::string& productId) {
    const PricesInfo* prices = GlobalSetting::PricesInfo();
    if (!prices || productId.empty()) return 0;
    // The first matching entry decides. A missing amount or a negative one such as -5 becomes 0,
    // which GrantFromProductId refuses to grant.
    for (const PriceInfo& p : prices->prices)
        if (p.Currency() == PriceInfo::PurchasedCurrency::Money && p.Product() == PriceInfo::PurchasedProduct::Gem &&
            p.Price() == productId)
            return std::max(p.AmountValue().value_or(0), 0);
    return 0;
}

bool IAPManager::GrantFromProductId(const Product& purchased) {
    // Before the profile is loaded a grant would be overwritten by the load.
    if (!AppManager::ProfileLoaded() || !GlobalSetting::PricesInfo()) return false;
    const int32_t gems = GemsOfProduct(purchased.definition.id);
    if (gems <= 0) {
        platform::system::LogError("IAPManager: no gem pack sells the product \"" + purchased.definition.id + "\"");
        return false;
    }
    PlayerData::AddResource(GameSetting::ResourceType::Gem, gems);
    AnalyticsManager::LogResourcePurchased(GameSetting::ResourceType::Gem, gems);
    return true;
}

void IAPManager::GrantHeld() {
    // Confirming needs the controller, so held purchases stay queued until there is one.
    if (!controller) return;
    // The queue is moved into a local list because failed entries are pushed back onto held_
    // inside the loop, which could invalidate iterators over it.
    std::vector<Product> waiting = std::move(held_);
    held_.clear();
    for (Product& p : waiting) {
        if (!WasGranted(p.transactionID)) {
            Preferences::Transaction grant(true);  // the grant and its record in one flush
            if (!GrantFromProductId(p)) {
                held_.push_back(std::move(p));
                continue;
            }
            RememberGranted(p.transactionID);
        }
        // This runs after the transaction's scope has closed, so the grant is recorded before the
        // store is told. An entry already remembered skips the grant and comes straight here.
        controller->ConfirmPendingPurchase(p);
    }
}

bool IAPManager::WasGranted(const std::string& transactionID) {
    if (transactionID.empty()) return false;
    // Built by appending: GCC 12's -Wrestrict misreads the operator+ chain in Release.
    std::string list(1, ';');
    list += Preferences::GetString(kGrantedKey, "");
    list += ';';
    std::string needle(1, ';');
    needle += transactionID;
    needle += ';';
    return list.find(needle) != std::string::npos;
}

void IAPManager::RememberGranted(const std::string& transactionID) {
    if (transactionID.empty()) return;
    std::vector<std::string> ids;
    const std::string text = Preferences::GetString(kGrantedKey, "");
    // Splits the stored text at the separators and skips empty pieces, so "a;;b" yields a and b.
    // Stepping to end + 1 also ends the loop after the last id.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ids.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ids.push_back(transactionID);
    // The oldest ids are at the front, so with 65 entries the first is dropped and the newest 64
    // stay.
    if (ids.size() > kGrantedKept) ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(kGrantedKept));
    std::string joined;
    for (const std::string& id : ids) joined += (joined.empty() ? "" : ";") + id;
    Preferences::SetString(kGrantedKey, joined);
}

// The probe address is the one declared field; the store pointers and the purchase state are
// filled at run time.
void IAPManager::DeclareFields(platform::ui::Fields<IAPManager>& f) {
    f.Add("internetProbeAddress", &IAPManager::internetProbeAddress);
}

}  // namespace runemarch
