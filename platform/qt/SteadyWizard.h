// A wizard keeps one size on every page: were it to grow on a larger page, its buttons would move
// and a second click where "Next >" was would land on another button.
#pragma once

class QWizard;

// Gives every page of WIZARD (all added) the size of the largest one, so that the wizard takes
// that size from its first page on and its buttons stay where they are.
void HoldWizardSize(QWizard* wizard);
