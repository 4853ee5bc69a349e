#pragma once
// The in-app store service: consumable products with per-store identifiers, an asynchronous
// initialisation, purchases, purchase processing, failure reasons, and each product's localized
// price string and currency code.
//
// Everything runs on the main thread. A backend never calls its listener from inside the call
// that asked (Initialize, InitiatePurchase): answers wait in a queue until Pump, which the engine
// calls once per frame (InstallStorePump), so a listener may ask again from inside an answer.
//
// Purchase processing: the store hands every paid purchase to `ProcessPurchase`. Returning
// `Complete` confirms it at once; returning `Pending` keeps it with the store until
// `ConfirmPendingPurchase`. A purchase that was paid and never confirmed (the game was closed
// or killed before it answered) is handed over again after the next initialisation, so the
// listener must grant by transaction and confirm only after its grant is durable.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runemarch::platform::engine { class Engine; }

namespace runemarch::platform::store {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

// The reasons a purchase fails, named as the store reports them (PurchaseFailureReasonName).
// `Interrupted` is the local store's own: the payment dialog was closed by the store going away.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
    Interrupted = 8,
};
inline constexpr PurchaseFailureReason kAllPurchaseFailureReasons[] = {
    PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ExistingPurchasePending,
    PurchaseFailureReason::ProductUnavailable,    PurchaseFailureReason::SignatureInvalid,
    PurchaseFailureReason::UserCancelled,         PurchaseFailureReason::PaymentDeclined,
    PurchaseFailureReason::DuplicateTransaction,  PurchaseFailureReason::Unknown,
    PurchaseFailureReason::Interrupted,
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> PurchaseFailureReasonFromName(std::string_view name);
const char* InitializationFailureReasonName(InitializationFailureReason reason);

enum class ProcessingResult { Complete = 0, Pending = 1 };

struct ProductDefinition {
    std::string id;  // the game's product id
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string, std::less<>> storeIds;  // store name -> its identifier

    // The identifier on that store; the product id when the store has none of its own.
    const std::string& StoreSpecificId(std::string_view storeName) const;
};

struct ProductMetadata {
    std::string localizedPriceString;  // as the store shows it ("€ 1,99")
    std::string localizedTitle;
    std::string isoCurrencyCode;  // "EUR"
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    std::string transactionID;  // set on a purchased product
};

struct PurchaseEvent {
    Product purchasedProduct;
};

// The products a listener asks the store for.
class ConfigurationBuilder {
public:
    // Adds a product; a second product of the same id replaces the first.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type,
                                     std::map<std::string, std::string, std::less<>> storeIds = {});
    const std::vector<ProductDefinition>& Products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

// Given to the listener once initialisation succeeds; lives as long as the store.
class StoreController {
public:
    virtual ~StoreController() = default;
    virtual const std::vector<Product>& Products() const = 0;
    // The product of that id, or nullptr.
    const Product* WithID(std::string_view id) const;
    // Starts the store's purchase of the product; the answer comes through the listener.
    virtual void InitiatePurchase(const Product& product) = 0;
    // Confirms a purchase that ProcessPurchase answered with Pending (by its transaction).
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// A store-specific extension (the store named "GooglePlay" has one).
class StoreExtension {
public:
    virtual ~StoreExtension() = default;
    virtual const std::string& StoreName() const = 0;
};

class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
    // The extension of that store, or nullptr.
    virtual StoreExtension* GetExtension(std::string_view storeName) = 0;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual ProcessingResult ProcessPurchase(const PurchaseEvent& event) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(StoreController* controller, ExtensionProvider* extensions) = 0;
};

class StoreService {
public:
    virtual ~StoreService() = default;
    // Starts the initialisation; its answer goes to `listener` from a later Pump. A second call
    // replaces the listener and starts over.
    virtual void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) = 0;
    // The listener goes away: nothing more is delivered to it (purchases stay with the store).
    virtual void Detach(StoreListener& listener) = 0;
    // Delivers the answers that are due; returns how many ran.
    virtual size_t Pump() = 0;

    // The service the game uses. Unset, one whose initialisation always fails (no store).
    static StoreService& Current();
    // nullptr restores the store-less service. The caller keeps ownership.
    static void SetCurrent(StoreService* service);
};

// Pumps the current store once per frame in the engine's input phase; returns the phase token.
uint64_t InstallStorePump(engine::Engine& engine);

}  // namespace runemarch::platform::store
