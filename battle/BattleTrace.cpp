/*
 * Keeps battle events in one process-wide list and reads them back as entries, counts per kind or
 * text. Append does not test the on/off switch itself; Record and RecordWith do so before calling
 * it.
 */
#include "battle/BattleTrace.h"

#include <cstdio>

#include "platform/engine/Engine.h"

namespace runemarch {

namespace {
std::vector<BattleTrace::Entry>& Lines() {
    static std::vector<BattleTrace::Entry> lines;
    return lines;
}
}  // namespace

void BattleTrace::Append(Kind kind, std::string text) {
    Entry e;
    e.kind = kind;
    if (platform::engine::Engine* engine = platform::engine::Engine::CurrentOrNull()) {
        e.frame = engine->frameCount();
        e.time = engine->time();
    }
    e.text = std::move(text);
    Lines().push_back(std::move(e));
}

// This is the live list, not a copy: a later record or Clear changes it and can invalidate
// iterators into it.
const std::vector<BattleTrace::Entry>& BattleTrace::Entries() { return Lines(); }

int32_t BattleTrace::Count(Kind kind) {
    int32_t n = 0;
    for (const Entry& e : Lines())
        if (e.kind == kind) ++n;
    return n;
}

void BattleTrace::Clear() { Lines().clear(); }

const char* BattleTrace::KindName(Kind kind) {
    switch (kind) {
        case Deal: return "Deal";
        case Attack: return "Attack";
        case Hit: return "Hit";
        case Death: return "Death";
        case Summon: return "Summon";
        case Transform: return "Transform";
        case EndCheck: return "EndCheck";
    }
    return "?";
}

std::string BattleTrace::ToText() {
    std::string out;
    char head[64];
    for (const Entry& e : Lines()) {
        // Frame 120 at time 2.5 with a Hit reading "Orc 12" gives the line "120 2.500 Hit Orc 12".
        std::snprintf(head, sizeof head, "%llu %.3f ", static_cast<unsigned long long>(e.frame), e.time);
        out += head;
        out += KindName(e.kind);
        out += ' ';
        out += e.text;
        out += '\n';
    }
    return out;
}

void BattleTrace::ResetStatics() {
    enabled_ = false;
    Lines().clear();
}

}  // namespace runemarch
