// The License Agreement screen: the licence text over two options, "I agree" and "I do not
// agree". The option chosen when a preview closes becomes the one checked next time.
#pragma once

#include "screens/VRKScreenNavigateBtnsBase.h"

// Control IDs of the two options.
enum : int { LICENSE_AGREE = 602, LICENSE_DISAGREE = 603 };

class CVRKScreenLicenseAgreement : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenLicenseAgreement)
public:
    CVRKScreenLicenseAgreement();

    // The base's record, then a version and Checked.
    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;
    // Keeps the option chosen (Checked 1 for disagree), then destroys the windows.
    void DestroyControlWindows() override;
    // The option the preview closed with.
    void TakePreviewChoices(const CVRKScreenBase& preview) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    int GetChecked() const { return m_nChecked; }
    void SetChecked(int checked) { m_nChecked = checked; }

private:
    // 1: the disagree option is checked when the screen opens; 0: the agree option.
    int m_nChecked = 0;
};
