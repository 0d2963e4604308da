#include "screens/StyleData.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/SystemMetrics.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CStyleData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

const char* const kColorNames[STYLE_COLOR_COUNT] = {
    "TBBG", "BDYBG", "FTBG", "TBTXT", "BDYTXT", "CBG", "C3DFACE", "C3DHLT",
    "C3DLIT", "C3DSH", "CBTNTXT", "CTEXT", "CDISTXT", "CPRGRS", "C3DSHDK",
};

// The system colour each style colour starts from; -1 for white.
const int kDefaultColors[STYLE_COLOR_COUNT] = {
    -1,
    SYSCOLOR_BTNFACE,
    SYSCOLOR_BTNFACE,
    SYSCOLOR_BTNTEXT,
    SYSCOLOR_WINDOWTEXT,
    SYSCOLOR_WINDOW,
    SYSCOLOR_BTNFACE,
    SYSCOLOR_BTNFACE,
    SYSCOLOR_BTNHIGHLIGHT,
    SYSCOLOR_BTNSHADOW,
    SYSCOLOR_BTNTEXT,
    SYSCOLOR_WINDOWTEXT,
    SYSCOLOR_GRAYTEXT,
    SYSCOLOR_HIGHLIGHT,
    SYSCOLOR_3DDKSHADOW,
};

struct DefaultFont {
    int points;
    int weight;
};
const DefaultFont kDefaultFonts[STYLE_FONT_COUNT] = {{10, 700}, {10, 700}, {18, 700}, {10, 400}, {10, 400}};

} // namespace

std::string GetStyleColorElementName(int index) {
    return kColorNames[std::clamp(index, 0, STYLE_COLOR_COUNT - 1)];
}

int CStyleData::SetDefaults() {
    m_nCustomColors = 0;
    for (int i = 0; i < STYLE_COLOR_COUNT; ++i)
        m_colors[i] = kDefaultColors[i] < 0 ? VrkRGB(255, 255, 255) : GetClassicSysColor(kDefaultColors[i]);
    m_nCustomFonts = 0;
    for (int i = 0; i < STYLE_FONT_COUNT; ++i) {
        m_fonts[i] = CQNFont();
        m_fonts[i].Height = PointSizeToFontHeight(kDefaultFonts[i].points);
        m_fonts[i].Weight = kDefaultFonts[i].weight;
    }
    m_strTopBannerImage.clear();
    m_strSideBannerImage.clear();
    m_strBodyImage.clear();
    m_nBodyFill = 0;
    m_nHeaderSeparator = 1;
    m_nFooterSeparator = 1;
    for (int kind = 0; kind < 3; ++kind)
        m_offsets[kind] = CStyleControlAreaOffsets(kind, 15);
    m_nBannerTextX = 10;
    m_nBannerTextY = 10;
    m_nScreenWidth = 497;
    m_nScreenHeight = 362;
    return 1;
}

void CStyleData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_nCustomColors;
        for (COLORREF color : m_colors)
            ar << uint32_t(color);
        ar << m_nCustomFonts;
        for (CQNFont& font : m_fonts)
            font.Serialize(ar);
        ar << m_strTopBannerImage << m_strSideBannerImage << m_strBodyImage;
        ar << m_nBodyFill << m_nHeaderSeparator << m_nFooterSeparator;
        for (CStyleControlAreaOffsets& offsets : m_offsets)
            offsets.Serialize(ar);
        ar << m_nBannerTextX << m_nBannerTextY << m_nScreenWidth << m_nScreenHeight;
        return;
    }
    int32_t version;
    ar >> version >> m_nCustomColors;
    for (COLORREF& color : m_colors) {
        uint32_t value;
        ar >> value;
        color = value;
    }
    ar >> m_nCustomFonts;
    for (CQNFont& font : m_fonts)
        font.Serialize(ar);
    ar >> m_strTopBannerImage >> m_strSideBannerImage >> m_strBodyImage;
    ar >> m_nBodyFill >> m_nHeaderSeparator >> m_nFooterSeparator;
    for (CStyleControlAreaOffsets& offsets : m_offsets)
        offsets.Serialize(ar);
    ar >> m_nBannerTextX >> m_nBannerTextY >> m_nScreenWidth >> m_nScreenHeight;
}

int CStyleData::WriteXML(CQNXMLDocument& doc) const {
    doc.AddChildElement("StyleData");
    doc.EnterElement();
    WriteXMLInt(doc, "CstClrs", m_nCustomColors);
    for (int i = 0; i < STYLE_COLOR_COUNT; ++i)
        WriteXMLColor(doc, kColorNames[i], m_colors[i], 'h');
    WriteXMLString(doc, "TBIMG", m_strTopBannerImage);
    WriteXMLString(doc, "SBIMG", m_strSideBannerImage);
    WriteXMLString(doc, "BDIMG", m_strBodyImage);
    WriteXMLInt(doc, "BDFILL", m_nBodyFill);
    WriteXMLInt(doc, "HDSEP", m_nHeaderSeparator);
    WriteXMLInt(doc, "FTSEP", m_nFooterSeparator);
    WriteXMLInt(doc, "CstFnts", m_nCustomFonts);
    doc.AddChildElement("Fonts");
    doc.EnterElement();
    for (const CQNFont& font : m_fonts)
        font.WriteXML(doc);
    doc.LeaveElement();
    for (const CStyleControlAreaOffsets& offsets : m_offsets)
        offsets.WriteXML(doc);
    WriteXMLInt(doc, "TBTXTX", m_nBannerTextX);
    WriteXMLInt(doc, "TBTXTY", m_nBannerTextY);
    WriteXMLInt(doc, "ScreenW", m_nScreenWidth);
    WriteXMLInt(doc, "ScreenH", m_nScreenHeight);
    doc.LeaveElement();
    return 1;
}

int CStyleData::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "StyleData") {
        doc.ResetChildPosition();
        if (!doc.FindChildElement("StyleData"))
            return 0;
    }
    doc.EnterElement();
    ReadXMLInt(doc, "CstClrs", m_nCustomColors);
    for (int i = 0; i < STYLE_COLOR_COUNT; ++i)
        ReadXMLColor(doc, kColorNames[i], m_colors[i]);
    ReadXMLString(doc, "TBIMG", m_strTopBannerImage);
    ReadXMLString(doc, "SBIMG", m_strSideBannerImage);
    ReadXMLString(doc, "BDIMG", m_strBodyImage);
    ReadXMLInt(doc, "BDFILL", m_nBodyFill);
    ReadXMLInt(doc, "HDSEP", m_nHeaderSeparator);
    ReadXMLInt(doc, "FTSEP", m_nFooterSeparator);
    ReadXMLInt(doc, "TBTXTX", m_nBannerTextX);
    ReadXMLInt(doc, "TBTXTY", m_nBannerTextY);
    ReadXMLInt(doc, "ScreenW", m_nScreenWidth);
    ReadXMLInt(doc, "ScreenH", m_nScreenHeight);
    ReadXMLInt(doc, "CstFnts", m_nCustomFonts);

    doc.ResetChildPosition();
    if (doc.FindChildElement("Fonts")) {
        doc.EnterElement();
        // Five fonts at most; further FontData elements are not the style's.
        for (CQNFont& font : m_fonts) {
            if (!doc.FindChildElement("FontData"))
                break;
            font.ReadXML(doc, false, nullptr);
        }
        doc.LeaveElement();
    }

    doc.ResetChildPosition();
    while (doc.FindChildElement("CAOff")) {
        CStyleControlAreaOffsets read;
        if (read.ReadXML(doc) && read.m_nType >= 0 && read.m_nType <= 2) {
            CStyleControlAreaOffsets& target = m_offsets[read.m_nType];
            target.m_nLeft = read.m_nLeft;
            target.m_nTop = read.m_nTop;
            target.m_nRight = read.m_nRight;
            target.m_nBottom = read.m_nBottom;
        }
    }
    doc.LeaveElement();
    return 1;
}
