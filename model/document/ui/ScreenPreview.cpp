/*
 * Runs a copy of the screen as the only one in its own controller, then destroys the copy's
 * windows before its choices are taken over.
 */
#include "model/document/ui/ScreenPreview.h"

#include "model/document/DesignDoc.h"
#include "screens/ui/ScreenController.h"

#include <memory>
#include <vector>

void PreviewScreen(CDesignDoc& document, CVRKScreenBase& screen, QWidget* owner) {
    std::unique_ptr<CVRKScreenBase> copy = document.MakePreviewCopy(screen);
    const std::vector<CVRKScreenBase*> screens{copy.get()};
    CScreenController controller;
    controller.Run(&screens, owner, std::string(), 0);
    copy->DestroyControlWindows();
    screen.TakePreviewChoices(*copy);
}
