// The Select Install Folder screen: the folder the software goes into (an edit box bound to a
// session variable, with a browse button) and the space required and available. Its controls
// stack in one column; when they do not fit, the gaps shrink first, then the texts are cut.
#pragma once

#include "screens/VRKScreenNavigateBtnsBase.h"

#include <array>
#include <string>

// Control IDs of the screen.
enum : int {
    INSTALL_FOLDER_TOP = 203,
    INSTALL_FOLDER_LABEL = 211,
    INSTALL_FOLDER_EDIT = 801,
    INSTALL_FOLDER_BROWSE = 110,
    INSTALL_FOLDER_SPACE_REQUIRED = 208,
    INSTALL_FOLDER_SPACE_AVAILABLE = 207,
};

class CVRKScreenInstallFolder : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenInstallFolder)
public:
    CVRKScreenInstallFolder();

    // The base's record, then a version and Variable.
    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    const std::string& GetVariable() const { return m_strVariable; }
    void SetVariable(const std::string& variable) { m_strVariable = variable; }

    // The gaps from the top: top text to label, label to edit box, edit box to space required,
    // space required to space available.
    using Gaps = std::array<int, 4>;

private:
    // Lowers every gap above 5 by one until the gaps and FIXED fit into ROOM or every gap is 5;
    // whether they fit.
    static bool ShrinkGaps(Gaps& gaps, int room, int fixed);
    // Cuts the rectangle's bottom a pixel at a time while it is taller than PERCENT of ROOM,
    // until it fits with OTHERS; whether it fits.
    static bool ShrinkRect(CRect& rect, int room, int others, double percent);

    std::string m_strVariable;
};
