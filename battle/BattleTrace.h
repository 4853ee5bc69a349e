#pragma once
// BattleTrace: a record of what happened in a battle, line by line, for tests and the headless
// benchmark: every deal, attack, hit, death, summon, transformation and end check, each with the
// frame number and the scaled game time at which it happened.
//
//   if (BattleTrace::Enabled()) BattleTrace::Record(BattleTrace::Hit, card->CardName() + " 12");
//   BattleTrace::RecordWith(BattleTrace::Death, [&] { return card->CardName(); });
//
// Off by default. While off, Record and RecordWith cost one branch and build nothing (RecordWith
// does not call its text maker); callers that build a text themselves test Enabled() first. The
// texts are the callers' own; two runs of the same battle with the same seed give the same trace.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runemarch {

class BattleTrace {
public:
    // Kinds of line; written `BattleTrace::Deal` (or `BattleTrace::Kind::Deal`).
    enum Kind : int32_t { Deal = 0, Attack = 1, Hit = 2, Death = 3, Summon = 4, Transform = 5, EndCheck = 6 };

    struct Entry {
        Kind kind = Deal;
        uint64_t frame = 0;  // the engine's frame count when recorded (0 with no engine)
        double time = 0;     // scaled game time when recorded
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    static bool Enabled() { return enabled_; }
    // Turning the trace on or off keeps what was recorded; Clear drops it.
    static void SetEnabled(bool on) { enabled_ = on; }

    static void Record(Kind kind, std::string_view text) {
        if (enabled_) Append(kind, std::string(text));
    }
    // The text is made only while the trace is on.
    template <class MakeText>
    static void RecordWith(Kind kind, MakeText&& makeText) {
        if (enabled_) Append(kind, std::string(std::forward<MakeText>(makeText)()));
    }

    static const std::vector<Entry>& Entries();
    // How many lines of a kind were recorded.
    static int32_t Count(Kind kind);
    static void Clear();
    // One line per entry: "frame time kind text", time with three decimals.
    static std::string ToText();
    static const char* KindName(Kind kind);

    // Off and empty (test fixtures).
    static void ResetStatics();

private:
    static void Append(Kind kind, std::string text);
    static inline bool enabled_ = false;
};

}  // namespace runemarch
