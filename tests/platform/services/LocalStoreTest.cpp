// The desktop store: answers from Pump, the catalogue's prices, every failure it can be told to
// give, and the purchases file that keeps what was paid until it is confirmed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/LocalStore.h"
#include "platform/system/Log.h"

namespace runemarch::platform::store {
namespace {

namespace fs = std::filesystem;

// Records every answer; ProcessPurchase answers what `result` says (and may look at the file).
class Listener final : public StoreListener {
public:
    void OnInitializeFailed(InitializationFailureReason reason) override {
        trace.push_back(std::string("init failed ") + InitializationFailureReasonName(reason));
    }
    // Records the product before onProcess runs, and answers only after it, so a test's callback
    // sees the store as it is during the hand-over. The answer decides what happens to the
    // purchase: Complete finishes it, Pending leaves it until ConfirmPendingPurchase.
    ProcessingResult ProcessPurchase(const PurchaseEvent& event) override {
        trace.push_back("process " + event.purchasedProduct.definition.id);
        delivered.push_back(event.purchasedProduct);
        if (onProcess) onProcess(event.purchasedProduct);
        return result;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        trace.push_back("failed " + product.definition.id + " " + PurchaseFailureReasonName(reason));
    }
    // Sets the controller, which is null until then; tests may look up products only once Start
    // has returned.
    void OnInitialized(StoreController* c, ExtensionProvider* e) override {
        controller = c;
        extensions = e;
        trace.push_back("initialized");
    }

    std::vector<std::string> trace;
    std::vector<Product> delivered;
    ProcessingResult result = ProcessingResult::Complete;
    std::function<void(const Product&)> onProcess;
    StoreController* controller = nullptr;
    ExtensionProvider* extensions = nullptr;
};

class LocalStoreTest : public ::testing::Test {
protected:
    LocalStoreTest() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("runemarch_store_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "store_purchases.json";
        // Each product has the game's id and the store's own: 10_gems is sold as pile_of_gems. The
        // catalogue in MakeStore lists two of the three, which leaves 999_gems as the one not for
        // sale.
        builder.AddProduct("10_gems", ProductType::Consumable, {{"GooglePlay", "pile_of_gems"}})
            .AddProduct("35_gems", ProductType::Consumable, {{"GooglePlay", "sack_of_gems"}})
            .AddProduct("999_gems", ProductType::Consumable, {{"GooglePlay", "mountain_of_gems"}});
    }
    ~LocalStoreTest() override { fs::remove_all(dir); }

    // Each call builds a new store on the same file, so dropping one and making another plays a
    // restart of the game.
    std::unique_ptr<LocalStore> MakeStore() {
        return std::make_unique<LocalStore>(LocalStoreOptions{
            file, "GooglePlay", "EUR", {{"pile_of_gems", "\u20AC 0,99", "Pile"}, {"sack_of_gems", "\u20AC 2,99", "Sack"}}, 2});
    }
    // Pumps until nothing is due (a few frames).
    static void Settle(LocalStore& store) {
        for (int i = 0; i < 10; ++i) store.Pump();
    }
    // Settling also hands over purchases left in the file, so after a restart l.delivered is
    // already filled when this returns. Failures and switches that should act on that have to be
    // set before the call.
    void Start(LocalStore& store, Listener& l) {
        store.Initialize(l, builder);
        Settle(store);
    }
    // Reads the whole file; one that cannot be opened gives an empty text.
    std::string FileText() const {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir, file;
    ConfigurationBuilder builder;
};

TEST_F(LocalStoreTest, InitialisesFromPumpWithTheCataloguePricesAndItsStoresExtension) {
    auto store = MakeStore();
    Listener l;
    store->Initialize(l, builder);
    EXPECT_TRUE(l.trace.empty()) << "never answered inside the call";
    store->Pump();
    store->Pump();
    EXPECT_TRUE(l.trace.empty()) << "answers wait their frames";
    store->Pump();
    ASSERT_EQ(l.trace, (std::vector<std::string>{"initialized"}));
    ASSERT_EQ(l.controller, store.get());
    const Product* pile = l.controller->WithID("10_gems");
    ASSERT_NE(pile, nullptr);
    EXPECT_TRUE(pile->availableToPurchase);
    EXPECT_EQ(pile->metadata.localizedPriceString, "\u20AC 0,99");
    EXPECT_EQ(pile->metadata.isoCurrencyCode, "EUR");
    // A product the catalogue does not list is known but not for sale.
    ASSERT_NE(l.controller->WithID("999_gems"), nullptr);
    EXPECT_FALSE(l.controller->WithID("999_gems")->availableToPurchase);
    // This id was never added to the builder, so the lookup gives null.
    EXPECT_EQ(l.controller->WithID("1500_gems"), nullptr);
    EXPECT_NE(l.extensions->GetExtension("GooglePlay"), nullptr);
    EXPECT_EQ(l.extensions->GetExtension("AppStore"), nullptr);
}

TEST_F(LocalStoreTest, AnInitialisationFailureCanBeChosen) {
    auto store = MakeStore();
    store->SetInitializeFailure(InitializationFailureReason::AppNotKnown);
    Listener l;
    Start(*store, l);
    EXPECT_EQ(l.trace, (std::vector<std::string>{"init failed AppNotKnown"}));
    EXPECT_FALSE(store->IsInitialized());
}

TEST_F(LocalStoreTest, EveryPurchaseFailureReasonCanBeChosenAndNothingIsKept) {
    for (PurchaseFailureReason reason : kAllPurchaseFailureReasons) {
        SCOPED_TRACE(PurchaseFailureReasonName(reason));
        // A new store and listener for each reason, so no answer or setting carries over from the
        // last one.
        auto store = MakeStore();
        Listener l;
        Start(*store, l);
        store->SetPurchaseFailure(reason);
        store->InitiatePurchase(*l.controller->WithID("10_gems"));
        Settle(*store);
        EXPECT_EQ(l.trace.back(), std::string("failed 10_gems ") + PurchaseFailureReasonName(reason));
        EXPECT_TRUE(l.delivered.empty());
        EXPECT_TRUE(store->Unfinished().empty());
        EXPECT_EQ(PurchaseFailureReasonFromName(PurchaseFailureReasonName(reason)), reason);
    }
    EXPECT_EQ(PurchaseFailureReasonFromName("NotAReason"), std::nullopt);
}

TEST_F(LocalStoreTest, RefusesWhatAStoreRefuses) {
    auto store = MakeStore();
    Listener l;
    // Before initialisation.
    Product early;
    // Without a controller there is no product to look up, so one is made with nothing but its id.
    early.definition.id = "10_gems";
    store->InitiatePurchase(early);
    Settle(*store);
    EXPECT_EQ(l.trace, std::vector<std::string>{}) << "no listener yet: nothing to tell";
    // Takes the store's id; the purchase below names the same product by the game's id.
    store->SetOnSale("sack_of_gems", false);
    Start(*store, l);
    store->InitiatePurchase(*l.controller->WithID("35_gems"));
    Settle(*store);
    EXPECT_EQ(l.trace.back(), "failed 35_gems ProductUnavailable");
    // A second dialog while one is open.
    store->InitiatePurchase(*l.controller->WithID("10_gems"));
    // No pump runs between the two calls, so the first is still open when the second arrives. The
    // second fails, the first goes on and is delivered, hence one line of each.
    store->InitiatePurchase(*l.controller->WithID("10_gems"));
    Settle(*store);
    EXPECT_EQ(std::count(l.trace.begin(), l.trace.end(), "failed 10_gems ExistingPurchasePending"), 1);
    EXPECT_EQ(std::count(l.trace.begin(), l.trace.end(), "process 10_gems"), 1);
}

TEST_F(LocalStoreTest, APaidPurchaseIsOnDiskBeforeItIsHandedOverAndGoneOnceComplete) {
    auto store = MakeStore();
    Listener l;
    Start(*store, l);
    std::string seenInFile;
    // Runs inside ProcessPurchase, before Complete is returned. The purchase must already be in
    // the file there: a game that dies during the hand-over would otherwise lose what was paid.
    l.onProcess = [&](const Product& p) {
        EXPECT_FALSE(p.transactionID.empty());
        seenInFile = FileText().find(p.transactionID) != std::string::npos ? "stored" : "missing";
    };
    store->InitiatePurchase(*l.controller->WithID("10_gems"));
    Settle(*store);
    EXPECT_EQ(seenInFile, "stored");
    EXPECT_TRUE(store->Unfinished().empty());
    // Complete takes the entry out of the file, not just out of memory.
    EXPECT_EQ(FileText().find(l.delivered.at(0).transactionID), std::string::npos);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(LocalStoreTest, UnfinishedPurchasesComeAgainAfterTheNextStartUntilConfirmed) {
    std::string transaction;
    {
        // Paid, then the game died before it heard of it.
        auto store = MakeStore();
        Listener l;
        Start(*store, l);
        // Payment goes through and is written down, but ProcessPurchase is not called.
        store->SetHoldDeliveries(true);
        store->InitiatePurchase(*l.controller->WithID("35_gems"));
        Settle(*store);
        EXPECT_TRUE(l.delivered.empty());
        ASSERT_EQ(store->Unfinished().size(), 1u);
        transaction = store->Unfinished()[0].transactionID;
    }
    {
        // Heard of it, answered Pending, and died before confirming.
        auto store = MakeStore();
        Listener l;
        l.result = ProcessingResult::Pending;
        Start(*store, l);
        ASSERT_EQ(l.delivered.size(), 1u);
        EXPECT_EQ(l.delivered[0].definition.id, "35_gems");
        // The transaction id survives the restart, which lets the game recognise a purchase it has
        // seen before.
        EXPECT_EQ(l.delivered[0].transactionID, transaction);
        // The same pack is not sold again while its last purchase is unconfirmed.
        store->InitiatePurchase(*l.controller->WithID("35_gems"));
        Settle(*store);
        EXPECT_EQ(l.trace.back(), "failed 35_gems ExistingPurchasePending");
    }
    {
        // Answered Complete, but the confirmation never reached the disk.
        auto store = MakeStore();
        Listener l;
        // Set before Start, because the left-over purchase is delivered and answered there.
        store->SetLoseConfirmations(true);
        Start(*store, l);
        ASSERT_EQ(l.delivered.size(), 1u);
    }
    {
        auto store = MakeStore();
        Listener l;
        l.result = ProcessingResult::Pending;
        Start(*store, l);
        // Delivered once more although the last run answered Complete: without the confirmation on
        // disk the purchase still counts as unfinished.
        ASSERT_EQ(l.delivered.size(), 1u);
        store->ConfirmPendingPurchase(l.delivered[0]);
        EXPECT_TRUE(store->Unfinished().empty());
    }
    auto store = MakeStore();
    Listener l;
    Start(*store, l);
    EXPECT_TRUE(l.delivered.empty()) << "confirmed for good";
}

TEST_F(LocalStoreTest, ADetachedListenerHearsNothingMore) {
    auto store = MakeStore();
    Listener l;
    Start(*store, l);
    store->InitiatePurchase(*l.controller->WithID("10_gems"));
    // Detached before a pump has run, so the purchase has been asked for but not answered.
    store->Detach(l);
    Settle(*store);
    EXPECT_EQ(l.trace, std::vector<std::string>{"initialized"});
}

TEST_F(LocalStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    {
        // The block closes the stream, so the text is on disk before the store reads it. It is
        // valid JSON; the damage is a transactionID that is a number, where the store uses text.
        std::ofstream out(file);
        out << "{\"format\": 1, \"purchases\": [{\"transactionID\": 7}]}";
    }
    // Has to exist before the store does, as the damage is logged while the store is built.
    platform::system::LogCapture log;
    auto store = MakeStore();
    EXPECT_TRUE(store->Unfinished().empty());
    EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
    EXPECT_TRUE(log.Contains("damaged"));
    Listener l;
    Start(*store, l);
    store->InitiatePurchase(*l.controller->WithID("10_gems"));
    Settle(*store);
    EXPECT_EQ(l.delivered.size(), 1u);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged")) << "never overwritten";
}

}  // namespace
}  // namespace runemarch::platform::store
