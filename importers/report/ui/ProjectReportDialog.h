// The Generate Project Report dialog: where the report goes, which report items it covers (a
// check-box tree whose states the profile keeps) and whether it opens once written. The report
// path defaults to "Reports/<project name>_Report.htm" beside a saved project, else to the last
// report folder. An existing report is only replaced once a new one is complete (the writer's
// temporary file), so answering the overwrite question never deletes anything.
#pragma once

#include "importers/report/SetupReporter.h"
#include "platform/qt/Dialog.h"

#include <string>

class CDesignDoc;
class CProjectReportCheckTreeCtrl;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CProjectReportDialog : public CDialog {
    Q_OBJECT
public:
    static constexpr const char* kPlacementName = "ProjRptDlg";
    static constexpr const char* kHelpTopic = "GENERATE_PROJECT_REPORT";

    explicit CProjectReportDialog(CDesignDoc& doc, QWidget* parent = nullptr);

    std::string m_strReportPath;
    int m_bDisplayReport = 0;
    // Set from the tree on OK.
    CReportSections m_sections;

    CProjectReportCheckTreeCtrl* Tree() const { return m_tree; }
    QLineEdit* PathBox() const { return m_path; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void done(int result) override;
    // The save-file chooser; empty for Cancel (tests replace it).
    virtual std::string ChooseReportFile(const std::string& current);

private:
    void OnBrowse();
    void GetSelections();
    std::string DefaultReportPath() const;

    CDesignDoc& m_doc;
    CProjectReportCheckTreeCtrl* m_tree;
    QLineEdit* m_path;
    QPushButton* m_browse;
    QCheckBox* m_display;
};
