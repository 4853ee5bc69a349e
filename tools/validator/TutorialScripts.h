#pragma once
// What the tutorial's stage scripts look up, checked against the authored content: every text key
// a script shows is in its localization table, and every object name or path a script finds, or
// waits on a tap of, is the name of an object in a scene or template layout (or of a template's
// instance, "Name(Clone)"). The scripts are read from the source tree next to the assets
// (<root>/tutorial beside <root>/assets/localization); without them there is nothing to check.
#include <set>
#include <string>

#include "tools/validator/ContentValidator.h"

namespace runemarch::content {

// The lookups found in the scripts' sources.
struct TutorialLookups {
    std::set<std::string> texts;        // full keys ("TutorialStages6to8.Stage_6.Text_1")
    std::set<std::string> textPrefixes;  // keys completed at run time ("TutorialStage1.Stage_1.Text_")
    std::set<std::string> objects;      // names and paths ("FindTarget", "EpisodeController/Levels")
};
TutorialLookups ReadTutorialLookups(const std::string& scriptsFolder);

// Adds an error for every text or object a script looks up that the content does not hold.
void CheckTutorialScripts(const ContentPaths& paths, ValidationReport& report);
// The same with the folders given (tests).
void CheckTutorialScripts(const std::string& scriptsFolder, const std::string& localizationFolder,
                          const std::string& layoutsFolder, ValidationReport& report);

}  // namespace runemarch::content
