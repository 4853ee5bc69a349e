// Stages 2 to 5: the second battle, the first deck-editor visit, the first campaign level and
// the first summoning.
#include "tutorial/TutorialManager.h"

namespace runemarch {

platform::engine::Routine TutorialManager::Stage2() { co_return; }
platform::engine::Routine TutorialManager::Stage3() { co_return; }
platform::engine::Routine TutorialManager::Stage4(bool /*full*/) { co_return; }
platform::engine::Routine TutorialManager::Stage5() { co_return; }

}  // namespace runemarch
