#include "model/MainWindowSettings.h"

#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"
#include "platform/Archive.h"

namespace {

// One line of text with everything that draws it, as members so that the const writer and the
// reader share the table.
struct TextLine {
    const char* prefix;
    const char* fontElement;
    std::string CMainWindowSettings::*text;
    CQNFont CMainWindowSettings::*font;
    COLORREF CMainWindowSettings::*textColor;
    COLORREF CMainWindowSettings::*color3D;
    int32_t CMainWindowSettings::*align;
    uint8_t CMainWindowSettings::*is3D;
    // The line's defaults.
    const char* defaultText;
    int32_t fontHeight;
    int32_t fontWeight;
    bool italic;
    uint8_t default3D;
};

using S = CMainWindowSettings;
const TextLine kTextLines[] = {
    {"Headline", "HeadingFont", &S::Headline, &S::HeadlineFont, &S::HeadlineTextColor,
     &S::Headline3DColor, &S::HeadlineAlign, &S::Headline3d, "%ProductName%", -37, 700, true, 1},
    {"SubHeading", "SubHeadingFont", &S::SubHeading, &S::SubHeadingFont, &S::SubHeadingTextColor,
     &S::SubHeading3DColor, &S::SubHeadingAlign, &S::SubHeading3d, "v%ProductVer%", -18, 700, true,
     1},
    {"Footer", "FooterFont", &S::Footer, &S::FooterFont, &S::FooterTextColor, &S::Footer3DColor,
     &S::FooterAlign, &S::Footer3d, "%Copyright%. All rights reserved. %CompanyURL%", -16, 400,
     false, 0},
};

} // namespace

CMainWindowSettings::CMainWindowSettings() {
    SetDefaults();
}

void CMainWindowSettings::SetDefaults() {
    ShowBackGroundWindow = 0;
    WindowStyle = 0;
    WindowAppearance = 1;
    SolidBackColor = 0x808000;
    GradientBackColor = 0xE3C2B4;
    GradientForeColor = 0xB67159;
    ImageFile.clear();
    UseCustomIcon = 0;
    CustomIcon.clear();
    HideTaskbarIcon = 0;
    AlwaysOnTop = 0;

    for (const TextLine& line : kTextLines) {
        this->*line.text = line.defaultText;
        CQNFont& font = this->*line.font;
        font.FontName = "Arial";
        font.Height = line.fontHeight;
        font.Weight = line.fontWeight;
        font.Italic = line.italic ? 1 : 0;
        font.AntiAlias = 1;
        this->*line.textColor = 0xFFFFFF;
        this->*line.color3D = 0;
        this->*line.align = 0;
        this->*line.is3D = line.default3D;
    }
}

void CMainWindowSettings::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << ShowBackGroundWindow << WindowStyle << WindowAppearance
           << SolidBackColor << GradientBackColor << GradientForeColor << ImageFile << UseCustomIcon
           << CustomIcon << HideTaskbarIcon << AlwaysOnTop;
    } else {
        int32_t version;
        ar >> version >> ShowBackGroundWindow >> WindowStyle >> WindowAppearance >>
            SolidBackColor >> GradientBackColor >> GradientForeColor >> ImageFile >>
            UseCustomIcon >> CustomIcon >> HideTaskbarIcon >> AlwaysOnTop;
    }
    for (const TextLine& line : kTextLines) {
        if (ar.IsStoring())
            ar << this->*line.text;
        else
            ar >> this->*line.text;
        (this->*line.font).Serialize(ar);
        if (ar.IsStoring())
            ar << this->*line.textColor << this->*line.color3D << this->*line.align
               << this->*line.is3D;
        else
            ar >> this->*line.textColor >> this->*line.color3D >> this->*line.align >>
                this->*line.is3D;
    }
}

bool CMainWindowSettings::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement("MainWindowSettings") || !doc.EnterElement())
        return false;
    WriteXMLByte(doc, "ShowBackGroundWindow", ShowBackGroundWindow);
    WriteXMLInt(doc, "WindowStyle", WindowStyle);
    WriteXMLInt(doc, "WindowAppearance", WindowAppearance);
    WriteXMLColor(doc, "SolidBackColor", SolidBackColor, 'h');
    WriteXMLColor(doc, "GradientBackColor", GradientBackColor, 'h');
    WriteXMLColor(doc, "GradientForeColor", GradientForeColor, 'h');
    WriteXMLString(doc, "ImageFile", ImageFile);
    WriteXMLByte(doc, "UseCustomIcon", UseCustomIcon);
    WriteXMLString(doc, "CustomIcon", CustomIcon);
    WriteXMLByte(doc, "HideTaskbarIcon", HideTaskbarIcon);
    WriteXMLByte(doc, "AlwaysOnTop", AlwaysOnTop);
    for (const TextLine& line : kTextLines) {
        const std::string prefix = line.prefix;
        WriteXMLString(doc, prefix, this->*line.text);
        doc.AddChildElement(line.fontElement);
        doc.EnterElement();
        (this->*line.font).WriteXML(doc);
        doc.LeaveElement();
        WriteXMLColor(doc, prefix + "TextColor", this->*line.textColor, 'h');
        WriteXMLColor(doc, prefix + "3DColor", this->*line.color3D, 'h');
        WriteXMLInt(doc, prefix + "Align", this->*line.align);
        WriteXMLByte(doc, prefix + "3d", this->*line.is3D);
    }
    doc.LeaveElement();
    return true;
}

bool CMainWindowSettings::ReadXML(CQNXMLDocument& doc) {
    if (!FindXMLElement(doc, "MainWindowSettings") || !doc.EnterElement())
        return false;
    ReadXMLByte(doc, "ShowBackGroundWindow", ShowBackGroundWindow);
    ReadXMLInt(doc, "WindowStyle", WindowStyle);
    ReadXMLInt(doc, "WindowAppearance", WindowAppearance);
    ReadXMLColor(doc, "SolidBackColor", SolidBackColor);
    ReadXMLColor(doc, "GradientBackColor", GradientBackColor);
    ReadXMLColor(doc, "GradientForeColor", GradientForeColor);
    ReadXMLString(doc, "ImageFile", ImageFile);
    ReadXMLByte(doc, "UseCustomIcon", UseCustomIcon);
    ReadXMLString(doc, "CustomIcon", CustomIcon);
    ReadXMLByte(doc, "HideTaskbarIcon", HideTaskbarIcon);
    ReadXMLByte(doc, "AlwaysOnTop", AlwaysOnTop);
    for (const TextLine& line : kTextLines) {
        const std::string prefix = line.prefix;
        ReadXMLString(doc, prefix, this->*line.text);
        doc.ResetChildPosition();
        if (doc.FindChildElement(line.fontElement) && doc.EnterElement()) {
            (this->*line.font).ReadXML(doc);
            doc.LeaveElement();
        }
        ReadXMLColor(doc, prefix + "TextColor", this->*line.textColor);
        ReadXMLColor(doc, prefix + "3DColor", this->*line.color3D);
        ReadXMLInt(doc, prefix + "Align", this->*line.align);
        ReadXMLByte(doc, prefix + "3d", this->*line.is3D);
    }
    doc.LeaveElement();
    return true;
}

void CMainWindowSettings::ExpandConstants(const CSessionVariableManager& variables) {
    for (std::string* text : {&ImageFile, &CustomIcon, &Headline, &SubHeading, &Footer})
        *text = variables.ExpandSessionVariables(*text);
}
