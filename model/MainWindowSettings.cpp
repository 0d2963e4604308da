/*
 * Gives the background window its defaults and moves its settings to and from the archive and XML.
 * Two tables carry the work: kTextLines holds what differs between the headline, subheading and
 * footer, and kFields names each stored member. SetDefaults runs over the first, while Serialize,
 * WriteXML and ReadXML hand the object to the second. The texts keep their %...% constants until
 * ExpandConstants replaces them.
 */
#include "model/MainWindowSettings.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"

namespace {

// The defaults of one line of text and the members they go to.
struct TextLine {
    // Pointers to members, not to data: they name a field of the class, so one constant table
    // serves every settings object.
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
    {&S::Headline, &S::HeadlineFont, &S::HeadlineTextColor, &S::Headline3DColor, &S::HeadlineAlign,
     &S::Headline3d, "%ProductName%", -37, 700, true, 1},
    {&S::SubHeading, &S::SubHeadingFont, &S::SubHeadingTextColor, &S::SubHeading3DColor,
     &S::SubHeadingAlign, &S::SubHeading3d, "v%ProductVer%", -18, 700, true, 1},
    {&S::Footer, &S::FooterFont, &S::FooterTextColor, &S::Footer3DColor, &S::FooterAlign,
     &S::Footer3d, "%Copyright%. All rights reserved. %CompanyURL%", -16, 400, false, 0},
};

using Table = CFieldTable<S>;

// A line's font: its own FontData inside an element named for the line.
template <CQNFont S::*Font, const char* Element>
constexpr Table::Custom FontOfLine() {
    // Three functions in the order XML write, XML read, archive. The read enters the element only
    // if it is found, so a missing font keeps its values, and it leaves the element again so that
    // the next field is searched at the right level.
    return {[](CXMLOutput out, const S& settings) {
                out.Open(Element);
                (settings.*Font).WriteXML(out);
                out.Close();
            },
            [](CQNXMLDocument& doc, S& settings) {
                if (doc.FindChildElement(Element) && doc.EnterElement()) {
                    (settings.*Font).ReadXML(doc);
                    doc.LeaveElement();
                }
            },
            [](CArchive& ar, S& settings) { (settings.*Font).Serialize(ar); }};
}

// Named arrays are used because a string literal cannot itself be a template argument.
constexpr char kHeadingFont[] = "HeadingFont";
constexpr char kSubHeadingFont[] = "SubHeadingFont";
constexpr char kFooterFont[] = "FooterFont";

// A new stored member needs an entry here, or neither the archive nor the XML form carries it.
const Table kFields = {
    Table::ArchiveVersion{1},
    {"ShowBackGroundWindow", &S::ShowBackGroundWindow},
    {"WindowStyle", &S::WindowStyle},
    {"WindowAppearance", &S::WindowAppearance},
    {"SolidBackColor", &S::SolidBackColor, EFieldText::HexColor},
    {"GradientBackColor", &S::GradientBackColor, EFieldText::HexColor},
    {"GradientForeColor", &S::GradientForeColor, EFieldText::HexColor},
    {"ImageFile", &S::ImageFile},
    {"UseCustomIcon", &S::UseCustomIcon},
    {"CustomIcon", &S::CustomIcon},
    {"HideTaskbarIcon", &S::HideTaskbarIcon},
    {"AlwaysOnTop", &S::AlwaysOnTop},
    {"Headline", &S::Headline},
    FontOfLine<&S::HeadlineFont, kHeadingFont>(),
    {"HeadlineTextColor", &S::HeadlineTextColor, EFieldText::HexColor},
    {"Headline3DColor", &S::Headline3DColor, EFieldText::HexColor},
    {"HeadlineAlign", &S::HeadlineAlign},
    {"Headline3d", &S::Headline3d},
    {"SubHeading", &S::SubHeading},
    FontOfLine<&S::SubHeadingFont, kSubHeadingFont>(),
    {"SubHeadingTextColor", &S::SubHeadingTextColor, EFieldText::HexColor},
    {"SubHeading3DColor", &S::SubHeading3DColor, EFieldText::HexColor},
    {"SubHeadingAlign", &S::SubHeadingAlign},
    {"SubHeading3d", &S::SubHeading3d},
    {"Footer", &S::Footer},
    FontOfLine<&S::FooterFont, kFooterFont>(),
    {"FooterTextColor", &S::FooterTextColor, EFieldText::HexColor},
    {"Footer3DColor", &S::Footer3DColor, EFieldText::HexColor},
    {"FooterAlign", &S::FooterAlign},
    {"Footer3d", &S::Footer3d},
};

} // namespace

CMainWindowSettings::CMainWindowSettings() {
    SetDefaults();
}

// The constructor runs this after the member initialisers in the header, so where both give a
// value the one here holds. Keep the two in agreement.
void CMainWindowSettings::SetDefaults() {
    ShowBackGroundWindow = 0;
    WindowStyle = 0;
    WindowAppearance = 1;
    // A COLORREF holds blue, green and red from the high byte down, so 0x808000 is red 0, green
    // 128, blue 128, a teal.
    SolidBackColor = 0x808000;
    GradientBackColor = 0xE3C2B4;
    GradientForeColor = 0xB67159;
    ImageFile.clear();
    UseCustomIcon = 0;
    CustomIcon.clear();
    HideTaskbarIcon = 0;
    AlwaysOnTop = 0;

    for (const TextLine& line : kTextLines) {
        // The dot binds tighter than ->*, so this picks the member that line.text names. The first
        // round sets Headline to "%ProductName%" and its font to height -37, weight 700 and
        // italic.
        this->*line.text = line.defaultText;
        CQNFont& font = this->*line.font;
        // Only the font members named here are reset; others that CQNFont may have keep their
        // values.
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
    kFields.Serialize(ar, *this);
}

bool CMainWindowSettings::WriteXML(CXMLOutput out) const {
    if (!out.Open("MainWindowSettings"))
        return false;
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CMainWindowSettings::ReadXML(CQNXMLDocument& doc) {
    // Both failures come before any field is read, so false means that nothing has changed.
    if (!FindXMLElement(doc, "MainWindowSettings") || !doc.EnterElement())
        return false;
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}

void CMainWindowSettings::ExpandConstants(const CSessionVariableManager& variables) {
    // The expanded text overwrites the member, so a save made afterwards stores the result and no
    // longer the constant.
    for (std::string* text : {&ImageFile, &CustomIcon, &Headline, &SubHeading, &Footer})
        *text = variables.ExpandSessionVariables(*text);
}
