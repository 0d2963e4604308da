// Every text box of the program's windows takes only characters the program's text can hold
// (code page 1252), so nothing shown is later kept as "?". A line box refuses one typed or
// pasted beyond them (it does not appear); a multi-line box takes it out again at once, as one
// step the user can undo; in both a tip under the box says why. A line box with a validator of
// its own keeps it, and file dialogs' boxes are left alone: a file they name is refused by name
// when it is chosen (ChosenFileName).
#pragma once

// Watches the boxes of the running application as they are first shown. Call it once the
// application object exists; calling it again changes nothing.
void GuardHeldTextInTextBoxes();
