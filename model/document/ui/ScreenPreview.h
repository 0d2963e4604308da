// The live preview of one screen, run on a copy so the screen itself is never touched.
#pragma once

class CDesignDoc;
class CVRKScreenBase;
class QWidget;

// Shows the preview owned by OWNER and returns when it closes. The copy's windows go with it.
// Throws CArchiveException when the copy cannot be made.
void PreviewScreen(CDesignDoc& document, CVRKScreenBase& screen, QWidget* owner);
