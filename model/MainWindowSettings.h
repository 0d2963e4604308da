// The background window that a setup (or uninstaller) can show behind its screens: a solid,
// gradient or image background and three lines of text, each with its own font, colours,
// alignment and 3-D effect. Embedded in its owner and written in place (no class information).
#pragma once

#include "common/QNFont.h"
#include "common/XMLOutput.h"
#include "model/base/XMLValues.h"

#include <cstdint>
#include <string>

class CArchive;
class CQNXMLDocument;
class CSessionVariableManager;

class CMainWindowSettings {
public:
    CMainWindowSettings();
    virtual ~CMainWindowSettings() = default;

    // Hidden, appearance 1, the product name, version and copyright lines in their fonts.
    void SetDefaults();

    // Reads the "MainWindowSettings" element at the child position, or else the first one among
    // the current element's children; false (nothing changed) without one. Missing children,
    // fonts included, keep their values.
    virtual bool ReadXML(CQNXMLDocument& doc);
    // Adds a "MainWindowSettings" child to the current element; true.
    virtual bool WriteXML(CXMLOutput out) const;
    virtual void Serialize(CArchive& ar);

    // The image, the icon and the three texts, in place.
    void ExpandConstants(const CSessionVariableManager& variables);

    uint8_t ShowBackGroundWindow = 0;
    int32_t WindowStyle = 0;
    int32_t WindowAppearance = 1;
    COLORREF SolidBackColor = 0x808000;
    COLORREF GradientBackColor = 0xE3C2B4;
    COLORREF GradientForeColor = 0xB67159;
    std::string ImageFile;
    uint8_t UseCustomIcon = 0;
    std::string CustomIcon;
    uint8_t HideTaskbarIcon = 0;
    uint8_t AlwaysOnTop = 0;

    std::string Headline;
    CQNFont HeadlineFont;
    COLORREF HeadlineTextColor = 0xFFFFFF;
    COLORREF Headline3DColor = 0;
    int32_t HeadlineAlign = 0;
    uint8_t Headline3d = 1;

    std::string SubHeading;
    CQNFont SubHeadingFont;
    COLORREF SubHeadingTextColor = 0xFFFFFF;
    COLORREF SubHeading3DColor = 0;
    int32_t SubHeadingAlign = 0;
    uint8_t SubHeading3d = 1;

    std::string Footer;
    CQNFont FooterFont;
    COLORREF FooterTextColor = 0xFFFFFF;
    COLORREF Footer3DColor = 0;
    int32_t FooterAlign = 0;
    uint8_t Footer3d = 0;
};
