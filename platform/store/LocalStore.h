#pragma once
// The desktop store: a stand-in for the phone's store that takes no money. It sells the
// products of a catalogue (store identifier -> localized price and title, in one local
// currency) and answers as a real store does, from Pump a few frames after each request.
//
// Every paid purchase is written to a JSON file in the data folder (atomically: a new file
// renamed over the old) before it is handed to the listener, and it is removed only when the
// listener confirms it. Whatever was paid and not confirmed when the game stopped - closed,
// crashed or killed - is handed over again after the next initialisation.
//
// Tests (and the debug options) choose how the store answers: an initialisation failure, a
// failure reason for every purchase, a product taken off sale, and two ways of dying mid-way
// (after the payment, before the answer; after the answer, before the confirmation is stored).
// A damaged purchases file is logged and kept aside as "<file>.damaged", never overwritten.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace runemarch::platform::store {

struct LocalCatalogueEntry {
    std::string storeId;
    std::string localizedPrice;  // "€ 0,99"
    std::string title;
};

struct LocalStoreOptions {
    std::filesystem::path purchasesFile;  // the JSON file of unfinished purchases
    std::string storeName = "GooglePlay";  // whose identifiers the catalogue uses
    std::string currencyCode = "EUR";
    std::vector<LocalCatalogueEntry> catalogue;
    int answerFrames = 2;  // pumps between a request and its answer
};

class LocalStore final : public StoreService, public StoreController, public ExtensionProvider {
public:
    explicit LocalStore(LocalStoreOptions options);
    ~LocalStore() override;
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // StoreService
    void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) override;
    void Detach(StoreListener& listener) override;
    size_t Pump() override;
    // StoreController
    const std::vector<Product>& Products() const override { return products_; }
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;
    // ExtensionProvider
    StoreExtension* GetExtension(std::string_view storeName) override;

    // ---- how the store answers ----
    // The next initialisations fail with this reason (nothing: they succeed).
    void SetInitializeFailure(std::optional<InitializationFailureReason> reason) { initFailure_ = reason; }
    // Every purchase from now on fails with this reason (nothing: purchases go through).
    void SetPurchaseFailure(std::optional<PurchaseFailureReason> reason) { purchaseFailure_ = reason; }
    // Takes a product (by store identifier) off sale or back; applies at the next initialisation.
    void SetOnSale(const std::string& storeId, bool onSale);
    // The game "dies" after paying: purchases are paid and stored but never handed over.
    void SetHoldDeliveries(bool hold) { holdDeliveries_ = hold; }
    // The game "dies" after answering: confirmations are not stored.
    void SetLoseConfirmations(bool lose) { loseConfirmations_ = lose; }

    // ---- what it holds ----
    struct StoredPurchase {
        std::string transactionID;
        std::string productId;
        std::string storeId;
    };
    const std::vector<StoredPurchase>& Unfinished() const { return unfinished_; }
    bool IsInitialized() const { return initialized_; }
    const std::string& CurrencyCode() const { return options_.currencyCode; }

private:
    struct Due {
        int frames = 0;
        std::function<void()> run;
    };
    class Extension final : public StoreExtension {
    public:
        explicit Extension(std::string name) : name_(std::move(name)) {}
        const std::string& StoreName() const override { return name_; }

    private:
        std::string name_;
    };

    void Later(std::function<void()> run);
    void Answer(const Product& product);
    void Deliver(const StoredPurchase& stored);
    const Product* ByProductId(std::string_view id) const;
    void Remove(const std::string& transactionID);
    void ReadFile();
    bool WriteFile();
    std::string NewTransactionID();

    LocalStoreOptions options_;
    Extension extension_;
    StoreListener* listener_ = nullptr;
    std::vector<Product> products_;
    std::vector<StoredPurchase> unfinished_;
    std::set<std::string, std::less<>> offSale_;
    std::deque<Due> due_;
    bool initialized_ = false;
    bool dialogOpen_ = false;
    uint64_t nextTransaction_ = 1;
    std::optional<InitializationFailureReason> initFailure_;
    std::optional<PurchaseFailureReason> purchaseFailure_;
    bool holdDeliveries_ = false;
    bool loseConfirmations_ = false;
    bool fileDamaged_ = false;
};

}  // namespace runemarch::platform::store
