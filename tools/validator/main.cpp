// content_validator [source root]: checks the authored content and prints what is wrong, file and
// field. Exit status 0 when nothing is wrong, 1 otherwise.
#include <cstdio>
#include <string>

#include "tools/validator/ContentValidator.h"

int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : std::string(RUNEMARCH_SOURCE_DIR);
    const auto report = runemarch::content::ValidateContent(runemarch::content::ContentPaths::InSourceTree(root));
    std::fputs(report.Text().c_str(), stdout);
    std::printf("%zu error(s), %zu warning(s)\n", report.errors.size(), report.warnings.size());
    return report.ok() ? 0 : 1;
}
