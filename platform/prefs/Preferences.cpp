/*
 * Holds the installed store, the write latch and the transaction state in function-local statics,
 * so each is set up on first use. A flush requested while a transaction is open is only recorded,
 * and the outermost destructor performs it.
 */
#include "platform/prefs/Preferences.h"

#include "platform/prefs/MemoryPreferences.h"

namespace runemarch::platform::prefs {
namespace {
std::unique_ptr<PreferencesStore>& Slot() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}
struct Held {
    int depth = 0;
    bool flushWanted = false;
};
Held& Hold() {
    static Held h;
    return h;
}
}  // namespace

PreferencesStore& Preferences::Current() {
    auto& s = Slot();
    if (!s) s = std::make_unique<MemoryPreferences>();
    return *s;
}

namespace {
bool& Latched() {
    static bool latched = false;
    return latched;
}
}  // namespace

void Preferences::LatchWrites() { Latched() = true; }
bool Preferences::WritesLatched() { return Latched(); }

void Preferences::SetCurrent(std::unique_ptr<PreferencesStore> store) {
    Latched() = false;
    // Assigning destroys the previous store, so a reference taken earlier from Current() must not
    // be used afterwards.
    Slot() = store ? std::move(store) : std::make_unique<MemoryPreferences>();
}

bool Preferences::Flush() {
    if (Hold().depth > 0) {
        Hold().flushWanted = true;
        return true;
    }
    return Current().Flush();
}

Preferences::Transaction::Transaction(bool flushAtEnd) : flushAtEnd_(flushAtEnd) { ++Hold().depth; }

Preferences::Transaction::~Transaction() {
    Held& h = Hold();
    // Recorded before the depth test so an inner transaction's request survives: depth 2 drops to
    // 1 and returns, then 1 drops to 0 and flushes once.
    if (flushAtEnd_) h.flushWanted = true;
    if (--h.depth > 0) return;
    h.depth = 0;
    if (!h.flushWanted) return;
    h.flushWanted = false;
    Current().Flush();  // a failure keeps the writes pending for the next flush, all together
}

bool Preferences::Transaction::FlushHeld() { return Hold().flushWanted; }
int Preferences::Transaction::Depth() { return Hold().depth; }

}  // namespace runemarch::platform::prefs
