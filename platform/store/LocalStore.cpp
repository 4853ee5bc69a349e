/*
 * Simulates a shop with a queue of delayed answers and a file-backed list of unconfirmed
 * purchases. Requests put closures in due_ and Pump runs them; a paid purchase enters unfinished_,
 * is written to the file, goes to the listener and leaves through Remove. The closures look at
 * listener_ when they run, so Detach silences queued answers without touching the queue.
 */
#include "platform/store/LocalStore.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/system/Log.h"

namespace runemarch::platform::store {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// ReadFile accepts this value alone and sets any other file aside as damaged, so raising it
// without a migration drops the purchases players still have waiting.
constexpr int kFileFormat = 1;
}  // namespace

// extension_ reads the name from options_, not from the moved-from parameter; this works because
// options_ is declared first.
LocalStore::LocalStore(LocalStoreOptions options) : options_(std::move(options)), extension_(options_.storeName) {
    if (options_.answerFrames < 0) options_.answerFrames = 0;
    ReadFile();
}

// The current service is cleared only when it is this store, so destroying an old store leaves a
// newer one registered.
LocalStore::~LocalStore() {
    // Unfinished purchases are already in the file; nothing else outlives the store.
    if (StoreService* self = this; &StoreService::Current() == self) StoreService::SetCurrent(nullptr);
}

void LocalStore::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
    listener_ = &listener;
    initialized_ = false;
    products_.clear();
    std::vector<ProductDefinition> wanted = builder.Products();
    Later([this, wanted = std::move(wanted)] {
        if (!listener_) return;
        if (initFailure_) {
            listener_->OnInitializeFailed(*initFailure_);
            return;
        }
        products_.clear();
        for (const ProductDefinition& d : wanted) {
            Product p;
            p.definition = d;
            const std::string& storeId = d.StoreSpecificId(options_.storeName);
            // A product without a catalogue entry is still listed, with no price and not available
            // to purchase.
            for (const LocalCatalogueEntry& e : options_.catalogue)
                if (e.storeId == storeId) {
                    p.metadata = {e.localizedPrice, e.title, options_.currencyCode};
                    p.availableToPurchase = !offSale_.contains(storeId);
                }
            products_.push_back(std::move(p));
        }
        initialized_ = true;
        listener_->OnInitialized(this, this);
        // What was paid in an earlier run and never confirmed comes again, oldest first.
        const std::vector<StoredPurchase> earlier = unfinished_;
        // The loop needs its copy: a listener that answers Complete makes Deliver erase from
        // unfinished_. The listener is checked each time because it may detach while handling a
        // purchase.
        for (const StoredPurchase& s : earlier) {
            if (!listener_) return;
            Deliver(s);
        }
    });
}

// A late call from a listener that has already been replaced changes nothing.
void LocalStore::Detach(StoreListener& listener) {
    if (listener_ == &listener) listener_ = nullptr;
}

void LocalStore::Later(std::function<void()> run) { due_.push_back({options_.answerFrames, std::move(run)}); }

// Each queued entry gets one turn per pump: it either runs or loses a frame and goes to the back,
// which keeps the order of requests. With answerFrames 2, the first two pumps count 2 to 1 to 0
// and the third runs the answer. The empty check covers an answer that itself calls Pump.
size_t LocalStore::Pump() {
    // Answers asked for from inside an answer wait for a later pump.
    size_t ran = 0;
    const size_t count = due_.size();
    for (size_t i = 0; i < count && !due_.empty(); ++i) {
        Due d = std::move(due_.front());
        due_.pop_front();
        if (d.frames > 0) {
            --d.frames;
            due_.push_back(std::move(d));
            continue;
        }
        d.run();
        ++ran;
    }
    return ran;
}

const Product* LocalStore::ByProductId(std::string_view id) const { return WithID(id); }

void LocalStore::InitiatePurchase(const Product& product) {
    const std::string id = product.definition.id;
    // The dialog counts as open from the request until its answer runs, so a second request in
    // between fails. The closures hold the product by value because products_ may be rebuilt
    // before they run.
    if (dialogOpen_) {
        Later([this, product] {
            if (listener_) listener_->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
        });
        return;
    }
    dialogOpen_ = true;
    Later([this, product, id] {
        // Cleared before any callback, so a listener may start a new purchase from inside
        // OnPurchaseFailed.
        dialogOpen_ = false;
        if (!listener_) return;
        auto fail = [&](PurchaseFailureReason reason) { listener_->OnPurchaseFailed(product, reason); };
        const Product* known = ByProductId(id);
        if (!initialized_) return fail(PurchaseFailureReason::PurchasingUnavailable);
        // A consumable is sold again only once its last purchase has been confirmed.
        for (const StoredPurchase& s : unfinished_)
            if (s.productId == id) return fail(PurchaseFailureReason::ExistingPurchasePending);
        if (purchaseFailure_) return fail(*purchaseFailure_);
        if (!known || !known->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
        // The id is drawn before the write, so the advanced counter reaches the file together with
        // the purchase.
        StoredPurchase paid{NewTransactionID(), id, known->definition.StoreSpecificId(options_.storeName)};
        unfinished_.push_back(paid);
        // No money is taken for a purchase the store could not keep.
        if (!WriteFile()) {
            unfinished_.pop_back();
            return fail(PurchaseFailureReason::Unknown);
        }
        // A held purchase gets no answer now; it stays in unfinished_ and is delivered after the
        // next successful initialisation.
        if (!holdDeliveries_) Deliver(paid);
    });
}

// The argument must not refer into unfinished_, because Remove reads its transaction id while
// erasing there; both callers pass copies. A purchase whose product is no longer listed is still
// delivered, carrying just its ids.
void LocalStore::Deliver(const StoredPurchase& stored) {
    if (!listener_) return;
    Product p;
    if (const Product* known = ByProductId(stored.productId)) p = *known;
    else p.definition.id = stored.productId;
    p.transactionID = stored.transactionID;
    if (listener_->ProcessPurchase(PurchaseEvent{p}) == ProcessingResult::Complete) Remove(stored.transactionID);
}

void LocalStore::ConfirmPendingPurchase(const Product& product) { Remove(product.transactionID); }

// An unknown or already confirmed transaction matches nothing and causes no write.
void LocalStore::Remove(const std::string& transactionID) {
    const size_t before = unfinished_.size();
    std::erase_if(unfinished_, [&](const StoredPurchase& s) { return s.transactionID == transactionID; });
    // With loseConfirmations_ the purchase is gone from memory but stays in the file until a later
    // purchase rewrites it.
    if (unfinished_.size() != before && !loseConfirmations_) WriteFile();
}

StoreExtension* LocalStore::GetExtension(std::string_view storeName) {
    return storeName == extension_.StoreName() ? &extension_ : nullptr;
}

void LocalStore::SetOnSale(const std::string& storeId, bool onSale) {
    if (onSale) offSale_.erase(storeId);
    else offSale_.insert(storeId);
}

std::string LocalStore::NewTransactionID() {
    // The clock keeps ids unique even when a damaged file restarted the counter.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return "LOCAL-" + std::to_string(ms) + "-" + std::to_string(nextTransaction_++);
}

void LocalStore::ReadFile() {
    const fs::path& path = options_.purchasesFile;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value; is_object() is false for it, so
    // it takes the damaged path below.
    json doc = json::parse(text.str(), nullptr, false);
    std::vector<StoredPurchase> read;
    bool ok = doc.is_object() && doc.value("format", 0) == kFileFormat && doc.contains("purchases") &&
              doc["purchases"].is_array();
    if (ok) {
        if (doc.contains("nextTransaction") && doc["nextTransaction"].is_number_unsigned())
            nextTransaction_ = doc["nextTransaction"].get<uint64_t>();
        for (const json& p : doc["purchases"]) {
            // One bad entry condemns the whole file: the entries read so far are dropped and
            // unfinished_ stays empty. A missing storeId is tolerated.
            if (!p.is_object() || !p.contains("transactionID") || !p["transactionID"].is_string() ||
                !p.contains("productId") || !p["productId"].is_string() || p["transactionID"].get<std::string>().empty()) {
                ok = false;
                break;
            }
            read.push_back({p["transactionID"].get<std::string>(), p["productId"].get<std::string>(),
                            p.value("storeId", std::string())});
        }
    }
    if (!ok) {
        fs::path aside = path;
        aside += ".damaged";
        fs::rename(path, aside, ec);
        platform::system::LogError("LocalStore: the purchases file " + path.string() + " is damaged; kept as " +
                                   aside.string());
        return;
    }
    unfinished_ = std::move(read);
}

bool LocalStore::WriteFile() {
    const fs::path& path = options_.purchasesFile;
    if (path.empty()) return true;  // a store kept in memory only
    json list = json::array();
    for (const StoredPurchase& s : unfinished_)
        list.push_back({{"transactionID", s.transactionID}, {"productId", s.productId}, {"storeId", s.storeId}});
    const std::string text =
        json{{"format", kFileFormat}, {"nextTransaction", nextTransaction_}, {"purchases", list}}.dump(1) + "\n";
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the old file in one step.
    fs::path temp = path;
    temp += ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // ok comes last in these conditions so that flush, sync and above all close run even after
        // an earlier failure. The sync has to precede the rename, or a power cut could leave the
        // new name on unwritten data.
        ok = std::fflush(f) == 0 && ok;
        ok = ::fsync(fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    std::error_code ec;
    if (ok) fs::rename(temp, path, ec);
    // On failure the previous purchases file is untouched; InitiatePurchase relies on the false to
    // take its purchase back.
    if (!ok || ec) {
        fs::remove(temp, ec);
        platform::system::LogError("LocalStore: could not write the purchases file " + path.string());
        return false;
    }
    return true;
}

}  // namespace runemarch::platform::store
