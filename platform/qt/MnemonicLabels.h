// A label's "&" marks the key that moves the focus to the control it names, as a dialog label
// does on Windows; Qt shows the "&" itself unless the label knows that control (its buddy).
#pragma once

class QLabel;
class QWidget;

// Gives every plain-text label under ROOT whose text has a mnemonic and no buddy the control it
// names: the next control after it that takes the focus in its layout (else among the widgets
// made after it in the same parent). A label that names no control loses its marks ("&&" shows
// as "&"), so no "&" meant as a mark is ever shown. Each label is looked at once.
void LinkMnemonicLabels(QWidget* root);
// Whether LABEL shows an "&" that was meant as a mark: a plain-text label with an "&" that has
// no buddy and was never rid of its marks.
bool ShowsMnemonicMark(const QLabel* label);
