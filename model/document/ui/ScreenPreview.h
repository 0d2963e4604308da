// The live preview of one screen, run on a copy so that a script or a typed text never
// reaches the screen; only the choices a screen type keeps from its preview do (the License
// Agreement screen's option).
#pragma once

class CDesignDoc;
class CVRKScreenBase;
class QWidget;

// Shows the preview owned by OWNER and returns when it closes; the screen takes the choices
// kept from it. The copy's windows go with it.
// Throws CArchiveException when the copy cannot be made.
void PreviewScreen(CDesignDoc& document, CVRKScreenBase& screen, QWidget* owner);
