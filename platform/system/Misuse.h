#pragma once
// Loud for programmers, gentle for data. A mistake in how code uses the engine (asking for the
// live engine when there is none, an EndBuild without its BeginBuild, a teardown that cannot
// finish, the tree changed under one of the engine's own walks) is reported with Misuse(): the
// message goes to the log as an error, then a Debug build or a test stops at once (abort, with
// the message on stderr), so the mistake is found where it is made. A Release build logs and
// goes on with the fallback written beside the check. Faults in authored content (a broken
// layout, an unknown component name, a missing scene) never come here: they keep their log line
// and their fallback, in every build.
//
// Every message says what went wrong and what to do instead.
//
//   if (buildDepth_ == 0) {
//       Misuse("Engine::EndBuild without a BeginBuild: ... pair them in one scope");
//       return;  // the Release fallback
//   }
//
// A test that wants to see a check fire without stopping holds a MisuseTrap: while it lives,
// reports are recorded instead and the fallback runs, as in Release. Death tests see the stop.
#include <string>
#include <string_view>
#include <vector>

namespace runemarch::platform::system {

void Misuse(std::string_view message);
// Whether a report stops the program now: Debug builds and tests, unless a trap is held.
bool MisuseStops();

class MisuseTrap {
public:
    MisuseTrap();
    ~MisuseTrap();
    MisuseTrap(const MisuseTrap&) = delete;
    MisuseTrap& operator=(const MisuseTrap&) = delete;
    // The reports since the trap was set, without the "Misuse: " prefix the log line carries.
    const std::vector<std::string>& Reports() const { return reports_; }
    bool Caught(std::string_view fragment) const;

private:
    friend void Misuse(std::string_view message);
    std::vector<std::string> reports_;
    MisuseTrap* previous_ = nullptr;
};

}  // namespace runemarch::platform::system
