/*
 * Gives a screen style its defaults and moves it to and from archives and XML. One field table
 * drives both forms: plain entries serve the two alike, while custom entries carry separate
 * functions for the arrays of colours, fonts and margins. The order of the table is the order of
 * the stored data, so entries can't be moved freely. Defaults are set on construction, and reading
 * then overwrites what the input holds.
 */
#include "screens/StyleData.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "platform/SystemMetrics.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CStyleData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// Element names by EStyleColor value. The two lists must keep the same order, or a colour would be
// written and read under another colour's name.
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
// Point size and weight by EStyleFont value: the heading is 18 points bold, body and control text
// 10 points at normal weight.
const DefaultFont kDefaultFonts[STYLE_FONT_COUNT] = {{10, 700}, {10, 700}, {18, 700}, {10, 400}, {10, 400}};

using D = CStyleData;
using Table = CFieldTable<D>;

// A custom entry lists its XML writer, its XML reader and its archive function, in that order;
// null marks a form the entry takes no part in. The single archive function serves loading and
// saving alike.
const Table kFields = {
    Table::ArchiveVersion{1},
    {"CstClrs", &D::m_nCustomColors},
    Table::Custom{[](CXMLOutput out, const D& d) {
                      for (int i = 0; i < STYLE_COLOR_COUNT; ++i)
                          WriteXMLColor(out, kColorNames[i], d.m_colors[i], 'h');
                  },
                  [](CQNXMLDocument& doc, D& d) {
                      for (int i = 0; i < STYLE_COLOR_COUNT; ++i)
                          ReadXMLColor(doc, kColorNames[i], d.m_colors[i]);
                  },
                  [](CArchive& ar, D& d) {
                      // No count goes into the archive, so the number of colours is part of the
                      // format: another STYLE_COLOR_COUNT would shift everything that follows. The
                      // fonts and margins below depend on their array sizes in the same way.
                      for (COLORREF& color : d.m_colors)
                          fieldtable::Exchange(ar, color);
                  }},
    // The archive form has the fonts before the images, the XML form after the separators.
    {"CstFnts", &D::m_nCustomFonts, field::kArchiveOnly},
    Table::Custom{nullptr, nullptr,
                  [](CArchive& ar, D& d) {
                      for (CQNFont& font : d.m_fonts)
                          font.Serialize(ar);
                  }},
    {"TBIMG", &D::m_strTopBannerImage},
    {"SBIMG", &D::m_strSideBannerImage},
    {"BDIMG", &D::m_strBodyImage},
    {"BDFILL", &D::m_nBodyFill},
    {"HDSEP", &D::m_nHeaderSeparator},
    {"FTSEP", &D::m_nFooterSeparator},
    {"CstFnts", &D::m_nCustomFonts, field::kXMLOnly},
    Table::Custom{[](CXMLOutput out, const D& d) {
                      out.Open("Fonts");
                      for (const CQNFont& font : d.m_fonts)
                          font.WriteXML(out);
                      out.Close();
                  },
                  [](CQNXMLDocument& doc, D& d) {
                      // Without a Fonts element the style keeps the fonts it has.
                      if (!doc.FindChildElement("Fonts"))
                          return;
                      doc.EnterElement();
                      // Five fonts at most; further FontData elements are not the style's.
                      for (CQNFont& font : d.m_fonts) {
                          // Fonts are matched by position alone. With three FontData elements the
                          // first three fonts are read and the last two stay as they were.
                          if (!doc.FindChildElement("FontData"))
                              break;
                          font.ReadXML(doc, false, nullptr);
                      }
                      doc.LeaveElement();
                  },
                  nullptr},
    Table::Custom{[](CXMLOutput out, const D& d) {
                      for (const CStyleControlAreaOffsets& offsets : d.m_offsets)
                          offsets.WriteXML(out);
                  },
                  [](CQNXMLDocument& doc, D& d) {
                      // Elements may come in any order because each names its own slot by type;
                      // when a type occurs twice, the later one wins.
                      while (doc.FindChildElement("CAOff")) {
                          // A fresh object for each element keeps values of the previous one from
                          // carrying over.
                          CStyleControlAreaOffsets read;
                          // The type is used as an index into the three offsets, so an element
                          // with any other type is dropped here.
                          if (read.ReadXML(doc) && read.m_nType >= 0 && read.m_nType <= 2) {
                              CStyleControlAreaOffsets& target = d.m_offsets[read.m_nType];
                              // Only the margins are copied; the slot keeps its own type, which
                              // equals its index.
                              target.m_nLeft = read.m_nLeft;
                              target.m_nTop = read.m_nTop;
                              target.m_nRight = read.m_nRight;
                              target.m_nBottom = read.m_nBottom;
                          }
                      }
                  },
                  [](CArchive& ar, D& d) {
                      for (CStyleControlAreaOffsets& offsets : d.m_offsets)
                          offsets.Serialize(ar);
                  }},
    {"TBTXTX", &D::m_nBannerTextX},
    {"TBTXTY", &D::m_nBannerTextY},
    {"ScreenW", &D::m_nScreenWidth},
    {"ScreenH", &D::m_nScreenHeight},
};

} // namespace

std::string GetStyleColorElementName(int index) {
    // Clamping keeps the index inside the table: 20 gives "C3DSHDK" and -3 gives "TBBG".
    return kColorNames[std::clamp(index, 0, STYLE_COLOR_COUNT - 1)];
}

int CStyleData::SetDefaults() {
    m_nCustomColors = 0;
    for (int i = 0; i < STYLE_COLOR_COUNT; ++i)
        m_colors[i] = kDefaultColors[i] < 0 ? VrkRGB(255, 255, 255) : GetClassicSysColor(kDefaultColors[i]);
    m_nCustomFonts = 0;
    for (int i = 0; i < STYLE_FONT_COUNT; ++i) {
        // Starting from a new font drops every attribute an earlier font had, not just the height
        // and weight set next.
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
    // Each slot gets its own index as banner kind, the match that the XML reader relies on.
    for (int kind = 0; kind < 3; ++kind)
        m_offsets[kind] = CStyleControlAreaOffsets(kind, 15);
    m_nBannerTextX = 10;
    m_nBannerTextY = 10;
    m_nScreenWidth = 497;
    m_nScreenHeight = 362;
    return 1;
}

void CStyleData::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

int CStyleData::WriteXML(CXMLOutput out) const {
    out.Open("StyleData");
    kFields.WriteXML(out, *this);
    out.Close();
    return 1;
}

int CStyleData::ReadXML(CQNXMLDocument& doc) {
    // A StyleData at the current position is taken as it is; otherwise the search restarts from
    // the first child, so the element may stand before the current position.
    if (doc.GetChildElementName() != "StyleData") {
        doc.ResetChildPosition();
        if (!doc.FindChildElement("StyleData"))
            return 0;
    }
    doc.EnterElement();
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}
