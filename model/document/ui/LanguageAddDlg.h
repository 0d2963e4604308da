// Offers the languages of the language map that the project does not have yet; the one chosen
// is the result. A language whose message file is installed shows with " *".
#pragma once

#include "platform/qt/Dialog.h"

class CDesignDoc;
class CVRKLanguageMap;
template <class T> class CObjectList;
class QListWidget;

class CLanguageAddDlg : public CDialog {
    Q_OBJECT
public:
    // PROJECT is the list being edited, which may differ from the document's until the sheet
    // closes.
    CLanguageAddDlg(CDesignDoc& document, const CObjectList<CVRKLanguageMap>& project, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    // The language map's description chosen on OK, or null.
    CVRKLanguageMap* m_pSelectedLanguage = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CDesignDoc& m_document;
    const CObjectList<CVRKLanguageMap>& m_project;
    QListWidget* m_list;
    std::vector<CVRKLanguageMap*> m_offered;
};
