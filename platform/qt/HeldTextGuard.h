// Every line box of the program's windows takes only characters the program's text can hold
// (code page 1252): one typed or pasted beyond them does not appear, and a tip under the box
// says why, so nothing shown is later kept as "?". A box with a validator of its own keeps it,
// and file dialogs' boxes are left alone: a file they name is refused by name when it is chosen.
#pragma once

// Watches the boxes of the running application as they are first shown. Call it once the
// application object exists; calling it again changes nothing.
void GuardHeldTextInLineBoxes();
