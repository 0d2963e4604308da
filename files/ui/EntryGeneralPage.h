// What the General pages of a file's and of a folder reference's sheets share: the local folder
// with its Browse button, the description, the run-time folder (edited only for an entry of the
// external list: an archive entry always runs from the archive), the destination and the
// overwrite choice; the checks of these boxes, and where the run-time folder and destination go
// when the local folder changes. Each page adds its own source rows and checks around them.
#pragma once

#include "files/ui/FilePropSheet.h"

#include <functional>
#include <string>
#include <vector>

class CDataExchange;
class CDesignDoc;
class CVRKEdit;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

class CEntryGeneralPage : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    // Set by the sheet's builder; read back after OK.
    std::string m_strSource;
    std::string m_strDesc;
    std::string m_strRTSource;
    std::string m_strDest;
    int m_nOverwrite = -1;
    // The entry is in the external list (its run-time folder can be edited).
    bool m_bExternal = false;
    // Asks for a folder starting at the given one; empty when cancelled (a folder dialog when unset).
    std::function<std::string(const std::string& start)> m_chooseFolder;

    CVRKEdit* SourceEdit() const { return m_source; }
    CVRKEdit* DescEdit() const { return m_desc; }
    CVRKEdit* RunTimeEdit() const { return m_rtSource; }
    CVRKEdit* DestEdit() const { return m_dest; }
    QComboBox* OverwriteList() const { return m_overwrite; }
    QPushButton* BrowseButton() const { return m_browse; }

protected:
    CEntryGeneralPage(CDesignDoc& doc, QWidget* parent);

    // The page's own constructor builds its source group with these, in the order of its rows,
    // so that Tab follows the rows. Each box keeps the insert commands given
    // (FilePropEditCommands); the run-time folder's box keeps them all.
    // The local folder with Browse on ROW.
    void AddSourceRow(QGridLayout* grid, int row, unsigned commands);
    // The description on ROW and the run-time folder below it.
    void AddDescAndRunTimeRows(QGridLayout* grid, int row, unsigned descCommands);
    // The destination group, and the page's source group above it.
    void LayOut(QGroupBox* source, unsigned destCommands);

    bool OnInitDialog() override;
    // The description, run-time folder, destination and overwrite choice.
    void ExchangeDescAndDestination(CDataExchange& dx);
    // The local folder is not empty and the destination passes its check; then the local folder
    // loses its trailing separators. False (the message shown) on the first failure.
    bool CheckSourceAndDestination();
    // An external entry's run-time folder passes its check and loses its trailing separators.
    bool CheckRunTimeFolder();

    // Takes the page's values and asks for a folder starting at the local folder; empty when
    // cancelled.
    std::string ChooseSourceFolder();
    // The local folder became FOLDER: an external entry's run-time folder and the destination
    // follow it, taking MAPPED values (what the view's add-files map gives) where there are any.
    void FollowSourceFolder(const std::string& folder, const std::string& mappedDest = {},
                            const std::string& mappedRunTime = {});

    CDesignDoc& m_doc;
    CVRKEdit* m_source = nullptr;
    QPushButton* m_browse = nullptr;
    CVRKEdit* m_desc = nullptr;
    QLabel* m_rtLabel = nullptr;
    CVRKEdit* m_rtSource = nullptr;
    CVRKEdit* m_dest = nullptr;
    QComboBox* m_overwrite = nullptr;

private:
    std::vector<std::string> BuiltInConstantNames() const;
};
