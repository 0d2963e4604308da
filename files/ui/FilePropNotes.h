// The Notes page of the file and folder-reference sheets: the entry's free-form notes.
#pragma once

#include "files/ui/FilePropSheet.h"

#include <string>

class QPlainTextEdit;

class CFilePropNotes : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    explicit CFilePropNotes(QWidget* parent = nullptr);

    // Set by the sheet's builder; read back after OK.
    std::string m_strNotes;
    bool m_bFolderRef = false;

    std::string GetHelpTopic() const override { return m_bFolderRef ? "FOLDER_REF_PROP_NOTES" : "FILE_PROP_NOTES"; }
    QPlainTextEdit* Edit() const { return m_edit; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QPlainTextEdit* m_edit;
};
