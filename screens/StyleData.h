// The look of a screen: colours, fonts, banner and body images, control-area margins, the
// banner text position and the screen size. Screens and themes hold it by value.
#pragma once

#include "common/QNFont.h"
#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "platform/SystemColors.h"
#include "screens/StyleControlAreaOffsets.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

// The style's colours, in their stored order.
enum EStyleColor : int {
    STYLE_CLR_TOPBANNER_BG = 0,
    STYLE_CLR_BODY_BG,
    STYLE_CLR_FOOTER_BG,
    STYLE_CLR_TOPBANNER_TEXT,
    STYLE_CLR_BODY_TEXT,
    STYLE_CLR_CTRL_BG,
    STYLE_CLR_3DFACE,
    STYLE_CLR_3DHIGHLIGHT,
    STYLE_CLR_3DLIGHT,
    STYLE_CLR_3DSHADOW,
    STYLE_CLR_BUTTON_TEXT,
    STYLE_CLR_CTRL_TEXT,
    STYLE_CLR_DISABLED_TEXT,
    STYLE_CLR_PROGRESS,
    STYLE_CLR_3DDKSHADOW,
    STYLE_COLOR_COUNT
};

// The style's fonts, in their stored order.
enum EStyleFont : int {
    STYLE_FONT_HEADER = 0,
    STYLE_FONT_SUBHEADER,
    STYLE_FONT_HEADING,
    STYLE_FONT_BODY,
    STYLE_FONT_CONTROL,
    STYLE_FONT_COUNT
};

class CStyleData : public CObject {
    VRK_DECLARE_SERIAL(CStyleData)
public:
    CStyleData() { SetDefaults(); }
    CStyleData(const CStyleData& other) = default;
    CStyleData& operator=(const CStyleData& other) = default;

    // The default look; the colours are the classic scheme's, whatever the desktop shows.
    int SetDefaults();
    void Serialize(CArchive& ar) override;
    // Adds a StyleData child to the current element; 1.
    int WriteXML(CXMLOutput out) const;
    // Reads the StyleData at the child position, else the first StyleData child; 0 without one.
    // Missing values keep their current ones.
    int ReadXML(CQNXMLDocument& doc);

    int32_t m_nCustomColors = 0;
    COLORREF m_colors[STYLE_COLOR_COUNT] = {};
    int32_t m_nCustomFonts = 0;
    CQNFont m_fonts[STYLE_FONT_COUNT];
    std::string m_strTopBannerImage;
    std::string m_strSideBannerImage;
    std::string m_strBodyImage;
    int32_t m_nBodyFill = 0;
    int32_t m_nHeaderSeparator = 1;
    int32_t m_nFooterSeparator = 1;
    // Indexed by banner kind: top, side, none.
    CStyleControlAreaOffsets m_offsets[3];
    int32_t m_nBannerTextX = 10;
    int32_t m_nBannerTextY = 10;
    int32_t m_nScreenWidth = 497;
    int32_t m_nScreenHeight = 362;
};

// The element name of a style colour; indexes below 0 count as 0, above 14 as 14.
std::string GetStyleColorElementName(int index);
