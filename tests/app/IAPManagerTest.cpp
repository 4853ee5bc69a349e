// The gem pack purchases service against the local store: the probe before every purchase, one
// purchase in progress behind the wait panel, every failure's panel, and grants that survive a
// kill at any moment exactly once.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "app/IAPManager.h"
#include "platform/net/CurlHttpClient.h"
#include "tests/support/StoreFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;
using Reason = platform::store::PurchaseFailureReason;

// Takes gem purchases through the whole service, using a local store that can be told to fail,
// hold its deliveries or lose confirmations. A purchase runs over several frames: the internet
// probe answers, the store delivers, the callback gives the gems, one flush saves them with the
// record of the grant, and the store gets its confirmation. Tests therefore step the game after
// buying and then compare the recorded callbacks, the gem count, the store's unfinished purchases
// and the two panels. A restart in the middle of that path shows which steps are repeated and
// which must not be.
class IAPManagerTest : public StoreFixture {
protected:
    // A purchase of the pack; each callback call is recorded with whether the wait panel still showed.
    void Buy(IAPManager* iap, const std::string& id) {
        // The id is captured by value because the callback runs frames after Buy has returned. For
        // a purchase made here the callback itself adds the gems. The wait panel is sampled before
        // that, so an expected entry without "(waiting)" proves that the panel had already closed.
        iap->OnPurchaseClicked(id, [this, id](bool completed) {
            calls.push_back(id + (completed ? " completed" : " failed") + (WaitShown() ? " (waiting)" : ""));
            if (completed) PlayerData::AddResource(RT::Gem, IAPManager::GemsOfProduct(id));
        });
    }
    std::string Localized(const char* key) { return LocalizationManager::Localize(key); }
    std::vector<std::string> calls;
};

TEST_F(IAPManagerTest, RegistersTheSixPacksAndOneInstanceServes) {
    MakeStore();
    IAPManager* iap = StartIap();
    ASSERT_TRUE(iap->IsInitialized());
    EXPECT_EQ(AppManager::IAPManager(), iap);
    for (const auto& pack : IAPManager::kPacks) {
        const IAPManager::Product* p = iap->GetProduct(pack.productId);
        ASSERT_NE(p, nullptr) << pack.productId;
        // Each pack has two ids: the game asks by product id, and the store knows the pack by its
        // own.
        EXPECT_EQ(p->definition.StoreSpecificId("GooglePlay"), pack.storeId);
        EXPECT_TRUE(p->availableToPurchase);
        EXPECT_EQ(p->metadata.isoCurrencyCode, "EUR");
    }
    EXPECT_EQ(iap->GetProduct("2_gems"), nullptr);
    // A second instance stays idle.
    auto* second = engine().CreateObject("Second")->AddComponent<IAPManager>();
    // These frames give the second manager time to start up, so its idle state is a refusal and
    // not just a start still to come.
    game.Step(4);
    EXPECT_EQ(IAPManager::instance.get(), iap);
    EXPECT_FALSE(second->IsInitialized());
}

TEST_F(IAPManagerTest, OfflineShowsNoInternetAndTheStoreIsNeverAsked) {
    MakeStore();
    IAPManager* iap = StartIap();
    // The connection goes only after the store is initialised, which leaves the probe as the one
    // possible cause of the panel.
    SetOnline(false);
    Buy(iap, "35_gems");
    game.Step(6);
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(ErrorText(), Localized("Info.Error.NoInternet"));
    EXPECT_FALSE(WaitShown());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(store->Unfinished().empty());
    // A single request means that the failed probe was not repeated. The assert also guards the
    // indexing below.
    ASSERT_EQ(game.http().Requests().size(), 1u);
    EXPECT_EQ(game.http().Requests()[0].url, kProbe);
    EXPECT_TRUE(game.http().Requests()[0].async);
    EXPECT_DOUBLE_EQ(game.http().Requests()[0].options.timeoutSeconds, IAPManager::kProbeTimeoutSeconds);
}

TEST_F(IAPManagerTest, OnlineButNothingToSellShowsNoInternetToo) {
    struct Case {
        const char* what;
        bool initFails;
        const char* id;
        bool offSale;
    };
    for (const Case& c : {Case{"the store never initialised", true, "35_gems", false},
                          Case{"an id that is not a pack", false, "36_gems", false},
                          Case{"a pack off sale", false, "35_gems", true}}) {
        SCOPED_TRACE(c.what);
        // The manager of the previous case has to go first, since a second instance stays idle
        // while another one serves.
        if (IAPManager* old = IAPManager::instance.get()) engine().Destroy(static_cast<platform::engine::Component*>(old));
        game.Step(1);
        // A panel left open by the previous case would satisfy the ErrorShown check below without
        // any new failure.
        CloseError();
        auto& s = MakeStore();
        // Both store settings are made before StartIap, so the manager meets them while it
        // initialises.
        if (c.initFails) s.SetInitializeFailure(platform::store::InitializationFailureReason::PurchasingUnavailable);
        // The store is addressed by its own id for the pack, not by the product id that Buy takes.
        if (c.offSale) s.SetOnSale("sack_of_gems", false);
        IAPManager* iap = StartIap();
        Buy(iap, c.id);
        game.Step(8);
        EXPECT_TRUE(ErrorShown());
        EXPECT_EQ(ErrorText(), Localized("Info.Error.NoInternet"));
        EXPECT_FALSE(iap->purchaseInProgress);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(IAPManagerTest, APaidPackIsGrantedOnceAfterTheWaitPanelClosesThenFlushedThenConfirmed) {
    MakeStore();
    IAPManager* iap = StartIap();
    SetResource(RT::Gem, 5);
    Buy(iap, "120_gems");
    game.Step(1);  // the probe answers
    // After one frame the purchase is under way but not yet granted, so the flag and the wait
    // panel must both be up.
    EXPECT_TRUE(iap->purchaseInProgress);
    EXPECT_TRUE(WaitShown());
    // While the store's grant is unconfirmed it is in the purchases file.
    auto& memory = dynamic_cast<platform::prefs::MemoryPreferences&>(Preferences::Current());
    // Counted after the probe has answered, so the difference covers just the delivery and its
    // grant.
    const int flushesBefore = memory.FlushCount();
    game.Step(6);
    // One flush carries the gems and the record that they were given: a kill between two would
    // grant them again at the next start.
    EXPECT_EQ(memory.FlushCount() - flushesBefore, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"120_gems completed"}));
    EXPECT_FALSE(WaitShown());
    EXPECT_FALSE(iap->purchaseInProgress);
    // The 5 gems held before plus the pack's 120: a second grant would give 245.
    EXPECT_EQ(PlayerData::GetGems(), 125);
    EXPECT_TRUE(store->Unfinished().empty());
    // The grant and its transaction reached the disk together.
    auto& prefs = dynamic_cast<platform::prefs::MemoryPreferences&>(Preferences::Current());
    // Flushed holds what reached storage, so these checks cannot be met by values that are only in
    // memory.
    const auto& flushed = prefs.Flushed();
    ASSERT_TRUE(flushed.contains(IAPManager::kGrantedKey));
    EXPECT_TRUE(flushed.contains("Resources"));
    EXPECT_FALSE(ErrorShown());
}

TEST_F(IAPManagerTest, EveryStoreFailureShowsItsPanelClosesTheWaitAndGrantsNothing) {
    struct Case {
        Reason reason;
        const char* key;  // nullptr: no panel
    };
    // Every failure must end the purchase, with or without a panel. Interrupted is the one case
    // that shows none, and three of the reasons share the "Unavailable" text.
    const Case cases[] = {
        {Reason::PurchasingUnavailable, "Info.Error.Unavailable"},
        {Reason::ExistingPurchasePending, "Info.Error.PurchaseWasAlready"},
        {Reason::ProductUnavailable, "Info.Error.Unavailable"},
        {Reason::SignatureInvalid, "Info.Error.Failed"},
        {Reason::UserCancelled, "Info.Error.Cancelled"},
        {Reason::PaymentDeclined, "Info.Error.PaymentDeclined"},
        {Reason::DuplicateTransaction, "Info.Error.Duplicate"},
        {Reason::Unknown, "Info.Error.Unavailable"},
        {Reason::Interrupted, nullptr},
    };
    MakeStore();
    IAPManager* iap = StartIap();
    SetResource(RT::Gem, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::store::PurchaseFailureReasonName(c.reason));
        // Needed above all for the Interrupted case, where a panel left from the case before would
        // look like an unexpected one.
        CloseError();
        store->SetPurchaseFailure(c.reason);
        Buy(iap, "10_gems");
        game.Step(8);
        EXPECT_EQ(ErrorShown(), c.key != nullptr);
        if (c.key) {
            EXPECT_EQ(ErrorText(), Localized(c.key));
        }
        EXPECT_FALSE(iap->purchaseInProgress);
        EXPECT_FALSE(WaitShown());
        EXPECT_TRUE(iap->message == nullptr);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(PlayerData::GetGems(), 0);
    // After every failure the next purchase goes through.
    store->SetPurchaseFailure(std::nullopt);
    // The same manager is used again, so a flag or callback left over from any of the nine
    // failures would block this purchase or add a second entry.
    Buy(iap, "10_gems");
    game.Step(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"10_gems completed"}));
}

TEST_F(IAPManagerTest, TwoQuickTapsBuyTheFirstPackOnlyAndCallItsCallback) {
    MakeStore();
    IAPManager* iap = StartIap();
    SetResource(RT::Gem, 0);
    Buy(iap, "10_gems");
    // No frame passes between the two calls, so the second arrives before the first one's probe
    // has answered. It is dropped silently: the total is 10 gems, not 1510, and no error panel
    // opens.
    Buy(iap, "1500_gems");
    game.Step(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"10_gems completed"}));
    EXPECT_EQ(PlayerData::GetGems(), 10);
    EXPECT_FALSE(ErrorShown());
}

TEST_F(IAPManagerTest, APurchaseInterruptedByAKillIsDeliveredAtTheNextStartAndGrantedOnce) {
    MakeStore();
    IAPManager* iap = StartIap();
    SetResource(RT::Gem, 5);
    // Saves the 5 gems, so the restarted game has a stored amount to add the late grant to.
    PlayerData::SaveResources();
    // Killed after paying, before the game heard of it: nothing granted yet.
    store->SetHoldDeliveries(true);
    Buy(iap, "35_gems");
    game.Step(8);
    EXPECT_TRUE(calls.empty());
    // The store has the payment on record while the game has given nothing, which is the state the
    // restart must settle.
    ASSERT_EQ(store->Unfinished().size(), 1u);
    KillAndRestart();
    // 5 + 35 = 40. The callback of the earlier run never fired, so the manager works out the gems
    // from the product id by itself.
    EXPECT_EQ(PlayerData::GetGems(), 40) << "granted from its product id at the next start";
    EXPECT_TRUE(store->Unfinished().empty());

    // Killed after granting and flushing, before the confirmation was stored: delivered again,
    // confirmed, never granted a second time.
    store->SetLoseConfirmations(true);
    // The restart replaced the manager, so the pointer held from before must not be used any more.
    iap = IAPManager::instance.get();
    Buy(iap, "35_gems");
    game.Step(8);
    // 40 + 35 = 75, given through the callback this time; only the confirmation is lost.
    EXPECT_EQ(PlayerData::GetGems(), 75);
    KillAndRestart();
    // The store delivers the purchase again, and the saved record of the grant turns it into a
    // bare confirmation. A second grant would give 110.
    EXPECT_EQ(PlayerData::GetGems(), 75);
    EXPECT_TRUE(store->Unfinished().empty());
    // With nothing unfinished left, one more restart must change nothing.
    KillAndRestart();
    EXPECT_EQ(PlayerData::GetGems(), 75);
}

TEST_F(IAPManagerTest, AnUnrequestedPurchaseWaitsUnconfirmedUntilTheProfileIsLoaded) {
    MakeStore();
    IAPManager* iap = StartIap();
    SetResource(RT::Gem, 0);
    store->SetHoldDeliveries(true);
    Buy(iap, "250_gems");
    game.Step(8);
    // Cleared before the restart, so the held purchase is delivered while there is no profile to
    // put the gems in.
    AppManager::SetProfileLoaded(false);
    KillAndRestart();
    EXPECT_EQ(PlayerData::GetGems(), 0);
    EXPECT_EQ(store->Unfinished().size(), 1u) << "not confirmed without its grant";
    AppManager::SetProfileLoaded(true);
    // One frame after the profile is loaded is enough; the player does not have to buy or restart
    // again.
    game.Step(1);
    EXPECT_EQ(PlayerData::GetGems(), 250);
    EXPECT_TRUE(store->Unfinished().empty());
}

// The probe over real HTTP: a server on 127.0.0.1 that answers, one that answers with an error
// status, and a port where nothing listens.
TEST_F(IAPManagerTest, TheProbeOverRealHttpCountsOnlyAnAnswerWithoutAnErrorStatus) {
    httplib::Server server;
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    // The port is bound before the thread starts, so its number is known here and the system picks
    // a free one.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Replaces the fake client for this test only; the last line puts a fake one back.
    platform::net::HttpClient::SetCurrent(std::make_unique<platform::net::CurlHttpClient>());
    MakeStore();
    IAPManager* iap = StartIap();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    auto probe = [&](const std::string& url) {
        iap->internetProbeAddress = url;
        // Starts empty, so a probe that never answers comes back as nullopt and fails both the
        // true and the false expectations.
        std::optional<bool> answer;
        iap->StartCoroutine(iap->CheckInternetConnection([&](bool connected) { answer = connected; }));
        // A real connection needs real time as well as frames, hence the sleep in each round. The
        // limit of 400 rounds of 5 ms gives up after about two seconds.
        for (int i = 0; i < 400 && !answer; ++i) {
            game.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return answer;
    };
    EXPECT_EQ(probe(base + "/"), std::optional<bool>(true));
    // The server did answer, but with status 503, and that counts as no connection.
    EXPECT_EQ(probe(base + "/down"), std::optional<bool>(false));
    // The server is stopped and its thread joined before the next probe, so nothing listens on the
    // port any more.
    server.stop();
    thread.join();
    EXPECT_EQ(probe(base + "/"), std::optional<bool>(false));
    // Bought through the real probe as well (the server is gone: no connection).
    Buy(iap, "10_gems");
    // The probe address still points at the stopped server, so this purchase fails at the probe
    // and ends in the same panel as being offline.
    for (int i = 0; i < 400 && !ErrorShown(); ++i) {
        game.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ErrorText(), Localized("Info.Error.NoInternet"));
    platform::net::HttpClient::SetCurrent(std::make_unique<platform::net::FakeHttpClient>());
}

}  // namespace
}  // namespace runemarch::test
