// The Select Shortcut Folder screen: where the setup makes its shortcuts (a combo box of the
// shortcut folders, bound to a session variable) and whether for the current user or all
// users. Its column shrinks its gaps first and then its texts when the area is too small.
#pragma once

#include "screens/VRKScreenNavigateBtnsBase.h"

#include <string>

// Control IDs of the screen.
enum : int {
    SHORTCUT_FOLDER_TOP = 203,
    SHORTCUT_FOLDER_LABEL = 211,
    SHORTCUT_FOLDER_COMBO = 501,
    SHORTCUT_FOLDER_PER_USER = 600,
    SHORTCUT_FOLDER_ALL_USERS = 601,
};

class CVRKScreenSelectShortcutFolder : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenSelectShortcutFolder)
public:
    CVRKScreenSelectShortcutFolder();

    // The base's record, then a version and NameVariable.
    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    const std::string& GetNameVariable() const { return m_strNameVariable; }
    void SetNameVariable(const std::string& variable) { m_strNameVariable = variable; }

private:
    std::string m_strNameVariable;
};
