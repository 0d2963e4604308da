// The Packages page of the file and folder-reference sheets: a check list of the project's
// packages. For one entry it edits the entry's package names; for several entries at once it
// shows shared packages checked and those of only some entries indeterminate, and hands its
// choice to the packages holder.
#pragma once

#include "files/ui/FilePropSheet.h"

#include <string>
#include <vector>

class CMultiPropPackages;
class CVRKPackage;
class QListWidget;
class QPushButton;
template <class T> class CObjectList;

class CFilePropPackages : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    explicit CFilePropPackages(QWidget* parent = nullptr);

    // Set by the sheet's builder before the sheet is shown.
    const CObjectList<CVRKPackage>* m_pProjectPackages = nullptr;
    // The entry's package names (one entry); read back after OK.
    std::vector<std::string> m_Packages;
    // The holder of several entries' packages; used when m_bMultiSelect is set.
    CMultiPropPackages* m_pMultiProp = nullptr;
    bool m_bMultiSelect = false;
    bool m_bFolderRef = false;

    std::string GetHelpTopic() const override;
    QListWidget* List() const { return m_list; }
    QPushButton* SelectAllButton() const { return m_selectAll; }
    QPushButton* DeselectAllButton() const { return m_deselectAll; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetAll(bool check);
    void UpdateButtons();

    QListWidget* m_list;
    QPushButton* m_selectAll;
    QPushButton* m_deselectAll;
};
