// The base of the progress screens: a Cancel button in the footer and two sets of events, one
// for a screen shown while the files are installed and one for a stand-alone step.
#pragma once

#include "screens/VRKScreenBase.h"

class CVRKProgressScreenBase : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CVRKProgressScreenBase)
public:
    // The progress record (version and mode), then the base's record.
    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void CreateDefaultEvents() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;
    void OnCtrlMessage(CScreenCtrlMsg* message) override;
    // The base's reader, then the events of the mode read.
    int ReadXML(CQNXMLDocument& doc, int withLanguages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    int IsWhileInstallingMode() const override { return m_nWhileInstallingMode; }

    // A change of mode rebuilds the default events at once.
    void SetWhileInstallingMode(int mode);
    int HasCtrlMessages() const { return m_nHasCtrlMessages; }

protected:
    int m_nWhileInstallingMode = 0;
    // The stand-alone events include "On Ctrl Message" (set by screens whose controls report).
    int m_nHasCtrlMessages = 0;
};
