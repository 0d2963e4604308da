// Puts the insert-file-reference dialog behind the file-reference choice of the text fields and
// of the action grid's rows, which live below the file views and cannot open it themselves.
// Installed by the program for its lifetime; the previous choices come back when it goes.
#pragma once

#include "actions/ui/GridDialogs.h"
#include "common/ui/FileReferenceChooser.h"

#include <optional>
#include <string>

class CDesignFileViews;

class CInsertFileReferenceChoosers : public CFileReferenceChooser {
public:
    // The dialog's Add File adds archive and external files through VIEWS; without them it
    // adds only primer files.
    explicit CInsertFileReferenceChoosers(CDesignFileViews* views = nullptr);
    ~CInsertFileReferenceChoosers() override;
    CInsertFileReferenceChoosers(const CInsertFileReferenceChoosers&) = delete;
    CInsertFileReferenceChoosers& operator=(const CInsertFileReferenceChoosers&) = delete;

    // Shows the dialog over the open project as REQUEST asks; true after OK with TEXT set to
    // the reference.
    using CFileReferenceChooser::Choose;
    bool Choose(QWidget* parent, std::string& text, const CFileReferenceRequest& request) override;

private:
    CDesignFileViews* m_views;
    CFileReferenceChooser* m_previous = nullptr;
    CGridDialogs m_previousGrid;
};
