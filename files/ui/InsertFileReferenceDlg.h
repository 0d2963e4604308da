// Picks a file of the project and gives back the path it will have on the target system, for
// example "%AppFolder%\Docs\readme.txt", to be typed into a text, a script or a setting. The list
// shows one kind of project file at a time: archive files, external files or primer files
// (which the setup unpacks into its temporary launch folder); Add File puts a new file of the
// shown kind into the project and selects it.
#pragma once

#include "platform/qt/Dialog.h"

#include <functional>
#include <string>
#include <vector>

class CDesignDoc;
class CSetupFileData;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CInsertFileReferenceDlg : public CDialog {
    Q_OBJECT
public:
    enum Kind : int { archiveFiles = 0, externalFiles = 1, primerFiles = 2 };

    explicit CInsertFileReferenceDlg(CDesignDoc& doc, QWidget* parent = nullptr);

    // Set before the dialog is shown.
    int m_nKind = archiveFiles;
    std::string m_strMask = "*.*";
    bool m_bArchiveAllowed = true;
    bool m_bExternalAllowed = true;
    bool m_bPrimerAllowed = true;
    // Adds a file to the archive (0) or external (1) list as that list's view does; the new
    // entry, or none when the file is already in the project or cannot be added.
    std::function<CSetupFileData*(int kind, const std::string& path)> m_addFile;
    // The chosen reference, after OK.
    std::string m_strResult;

    // The references of a kind whose file name matches one of the "|"-separated masks, each
    // reference once, sorted as the list shows them.
    std::vector<std::string> CollectReferences(int kind, const std::string& mask) const;
    // Refills the list from the controls' kind and mask.
    void FillList();
    void OnAddFile();

    QRadioButton* KindButton(int kind) const { return m_kinds[kind]; }
    QListWidget* List() const { return m_list; }
    QLineEdit* MaskEdit() const { return m_mask; }
    QPushButton* RefreshButton() const { return m_refresh; }
    QPushButton* AddFileButton() const { return m_add; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void done(int result) override;
    // Asks for one existing file; empty when cancelled.
    virtual std::string ChooseFile();

private:
    // Fills the list and selects the reference when it is listed.
    void FillAndSelect(const std::string& reference);

    CDesignDoc& m_doc;
    QRadioButton* m_kinds[3];
    QListWidget* m_list;
    QLineEdit* m_mask;
    QPushButton* m_refresh;
    QPushButton* m_add;
};
