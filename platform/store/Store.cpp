/*
 * Names the failure reasons, collects product definitions and keeps the one store service the game
 * talks to. A pointer in a function-local static holds the current service, and while it is null a
 * fallback answers each initialisation with a failure. The engine's input phase pumps whichever
 * service is current at that moment.
 */
#include "platform/store/Store.h"

#include <deque>
#include <utility>

#include "platform/engine/Engine.h"

namespace runemarch::platform::store {

// The reverse lookup compares against these names, so a new reason needs a case here and an entry
// in kAllPurchaseFailureReasons. The return after the switch catches values outside the enum.
const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
        case PurchaseFailureReason::Interrupted: return "Interrupted";
    }
    return "Unknown";
}

// The match is exact, including case; an unknown name gives nullopt rather than Unknown.
std::optional<PurchaseFailureReason> PurchaseFailureReasonFromName(std::string_view name) {
    for (PurchaseFailureReason r : kAllPurchaseFailureReasons)
        if (name == PurchaseFailureReasonName(r)) return r;
    return std::nullopt;
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "PurchasingUnavailable";
}

// An identifier mapped to an empty string counts as absent. The result refers into this
// definition, so it must not outlive it.
const std::string& ProductDefinition::StoreSpecificId(std::string_view storeName) const {
    auto it = storeIds.find(storeName);
    return it != storeIds.end() && !it->second.empty() ? it->second : id;
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type,
                                                       std::map<std::string, std::string, std::less<>> storeIds) {
    ProductDefinition d{std::move(id), type, std::move(storeIds)};
    // A replacement keeps its place in the list: adding A, B and then A again leaves the new A
    // before B.
    for (ProductDefinition& p : products_)
        if (p.id == d.id) {
            p = std::move(d);
            return *this;
        }
    products_.push_back(std::move(d));
    return *this;
}

// The pointer leads into the list from Products() and goes stale when the store rebuilds that
// list; copy the product to keep it.
const Product* StoreController::WithID(std::string_view id) const {
    for (const Product& p : Products())
        if (p.definition.id == id) return &p;
    return nullptr;
}

namespace {

// Without a store every initialisation fails, from the next pump like a real one.
class NoStore final : public StoreService {
public:
    void Initialize(StoreListener& listener, const ConfigurationBuilder&) override { waiting_.push_back(&listener); }
    void Detach(StoreListener& listener) override { std::erase(waiting_, &listener); }
    size_t Pump() override {
        std::deque<StoreListener*> due;
        // The queue is emptied before any callback, so a listener that retries from inside
        // OnInitializeFailed waits for the next pump instead of changing the list being walked.
        due.swap(waiting_);
        for (StoreListener* l : due) l->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        return due.size();
    }

private:
    std::deque<StoreListener*> waiting_;
};

// Built on first use, so it is ready even for code that runs during static initialisation.
NoStore& Fallback() {
    static NoStore store;
    return store;
}
StoreService*& Slot() {
    static StoreService* current = nullptr;
    return current;
}

}  // namespace

StoreService& StoreService::Current() { return Slot() ? *Slot() : Fallback(); }
void StoreService::SetCurrent(StoreService* service) { Slot() = service; }

// The handler looks up the current service on each call instead of capturing it, so a store set or
// removed later is honoured from the next pump on.
uint64_t InstallStorePump(engine::Engine& engine) {
    return engine.AddPhaseHandler(engine::Phase::Input, [] { StoreService::Current().Pump(); });
}

}  // namespace runemarch::platform::store
