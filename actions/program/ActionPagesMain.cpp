// Writes the action reference pages of the help folders during the build.
// Usage: vrk_action_pages ACTIONS_FOLDER (PAGES_FOLDER HOME_LINK)...
// Each PAGES_FOLDER gets one page per action of ACTIONS_FOLDER and an index whose last link
// leads to HOME_LINK (a path relative to that folder; "-" for none).
#include "actions/ActionReferencePages.h"
#include "actions/ActionTemplateManager.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s ACTIONS_FOLDER (PAGES_FOLDER HOME_LINK)...\n", argv[0]);
        return 2;
    }
    CActionTemplateManager catalogue;
    if (!catalogue.LoadTemplates(argv[1])) {
        std::fprintf(stderr, "%s: the action definitions in %s cannot be read\n", argv[0], argv[1]);
        return 1;
    }
    std::vector<const CActionTemplate*> actions;
    for (const auto& action : catalogue.GetTemplates())
        actions.push_back(action.get());
    if (actions.empty()) {
        std::fprintf(stderr, "%s: %s holds no action definitions\n", argv[0], argv[1]);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string home = argv[i + 1] == std::string("-") ? std::string() : argv[i + 1];
        std::string error;
        if (!WriteActionReferencePages(actions, argv[i], home, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 1;
        }
    }
    return 0;
}
