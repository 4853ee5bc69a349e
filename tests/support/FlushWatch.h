#pragma once
// Whole-or-nothing checks for one player action on the in-memory store: every flush the action
// makes is looked at as a kill right after it would leave the disk. For the keys that hold the
// payment and what it bought, each such state must be the one before the action or the one after
// it, never a mix (the payment kept and the purchase lost, or the reverse).
#include <gtest/gtest.h>

#include <functional>
#include <string>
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

// Flushes what is pending, runs `action`, and checks every state it flushed of the keys that
// hold the payment (`paid`) and the purchase (`bought`; the same key when both are counters).
// The action must change both and leave its last state on the disk.
inline void ExpectOneWholeFlush(const std::vector<std::string>& paid, const std::vector<std::string>& bought,
                                const std::function<void()>& action) {
    using platform::prefs::PrefMap;
    auto* prefs = dynamic_cast<platform::prefs::MemoryPreferences*>(&platform::prefs::Preferences::Current());
    ASSERT_NE(prefs, nullptr) << "the check needs the in-memory store";
    std::vector<std::string> keys = paid;
    keys.insert(keys.end(), bought.begin(), bought.end());
    ASSERT_TRUE(platform::prefs::Preferences::Flush());
    const PrefMap before = PickKeys(prefs->Flushed(), keys);
    std::vector<PrefMap> stored;
    prefs->onFlush = [&](const PrefMap& m) { stored.push_back(PickKeys(m, keys)); };
    action();
    prefs->onFlush = nullptr;
    const PrefMap after = PickKeys(prefs->Values(), keys);
    ASSERT_NE(PickKeys(before, paid), PickKeys(after, paid)) << "nothing was paid";
    ASSERT_NE(PickKeys(before, bought), PickKeys(after, bought)) << "nothing was bought";
    ASSERT_FALSE(stored.empty()) << "the action was never flushed";
    EXPECT_EQ(stored.back(), after) << "the action is not durable";
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(stored[i] == before || stored[i] == after)
            << "flush " << i + 1 << " of " << stored.size() << " stored half the action";
}

}  // namespace runemarch::test
