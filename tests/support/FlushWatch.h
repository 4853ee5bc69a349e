#pragma once
// Whole-or-nothing checks for one player action on the in-memory store: every flush the action
// makes is looked at as a kill right after it would leave the disk. For the keys that hold the
// payment and what it bought, each such state must be the one before the action or the one after
// it, never a mix (the payment kept and the purchase lost, or the reverse).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/Preferences.h"

namespace runemarch::test {

// The given keys of a stored state (a missing key reads as missing).
inline platform::prefs::PrefMap PickKeys(const platform::prefs::PrefMap& m, const std::vector<std::string>& keys) {
    platform::prefs::PrefMap out;
    for (const auto& k : keys)
        if (auto it = m.find(k); it != m.end()) out.emplace(k, it->second);
    return out;
}

// Flushes what is pending, runs `action`, and checks every state of `keys` it flushed: the one
// before it or the one after it, never a mix, and the last one after it. `changed` receives the
// two states; the action must change at least one key and flush.
inline void ExpectWholeOrNothing(const std::vector<std::string>& keys, const std::function<void()>& action,
                                 std::pair<platform::prefs::PrefMap, platform::prefs::PrefMap>* changed = nullptr) {
    using platform::prefs::PrefMap;
    auto* prefs = dynamic_cast<platform::prefs::MemoryPreferences*>(&platform::prefs::Preferences::Current());
    ASSERT_NE(prefs, nullptr) << "the check needs the in-memory store";
    ASSERT_TRUE(platform::prefs::Preferences::Flush());
    const PrefMap before = PickKeys(prefs->Flushed(), keys);
    std::vector<PrefMap> stored;
    prefs->onFlush = [&](const PrefMap& m) { stored.push_back(PickKeys(m, keys)); };
    action();
    prefs->onFlush = nullptr;
    const PrefMap after = PickKeys(prefs->Values(), keys);
    if (changed) *changed = {before, after};
    ASSERT_NE(before, after) << "the action changed nothing";
    ASSERT_FALSE(stored.empty()) << "the action was never flushed";
    EXPECT_EQ(stored.back(), after) << "the action is not durable";
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(stored[i] == before || stored[i] == after)
            << "flush " << i + 1 << " of " << stored.size() << " stored half the action";
}

// The same for a purchase: the keys that hold the payment (`paid`) and the purchase (`bought`;
// the same key when both are counters) must both change.
inline void ExpectOneWholeFlush(const std::vector<std::string>& paid, const std::vector<std::string>& bought,
                                const std::function<void()>& action) {
    std::vector<std::string> keys = paid;
    keys.insert(keys.end(), bought.begin(), bought.end());
    std::pair<platform::prefs::PrefMap, platform::prefs::PrefMap> changed;
    ExpectWholeOrNothing(keys, action, &changed);
    EXPECT_NE(PickKeys(changed.first, paid), PickKeys(changed.second, paid)) << "nothing was paid";
    EXPECT_NE(PickKeys(changed.first, bought), PickKeys(changed.second, bought)) << "nothing was bought";
}

// A row of a table of such actions (a parameterised test of `Fixture`): the keys of its payment
// and of what it buys, and the arrangement that returns the tap (or call) to watch.
template <class Fixture>
struct PaidAction {
    const char* what;
    std::vector<std::string> paid, bought;
    std::function<void()> (Fixture::*arrange)();
};

template <class Fixture>
void PrintTo(const PaidAction<Fixture>& a, std::ostream* os) {
    *os << a.what;
}

template <class Fixture>
std::string ActionName(const ::testing::TestParamInfo<PaidAction<Fixture>>& i) {
    return i.param.what;
}

}  // namespace runemarch::test
