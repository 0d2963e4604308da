// The fonts a setup carries: those of the background window's texts and the custom fonts of
// every screen, each found with its font file; excluded faces are left out.
#include "builder/SetupBuilderBase.h"

#include "model/document/DesignDoc.h"

namespace {

// Offers fonts to m_FontManager, which both methods share and which decides whether a font is
// taken. CollectFonts empties the manager, loads the excluded faces before the first request, adds
// the fonts of the background window and then hands six screen lists to AddFont. FontRequest
// reduces a font to weight, italic, character set and face name for these requests.
CQNTTFInfo FontRequest(const CQNFont& font) {
    CQNTTFInfo request;
    request.m_weight = font.Weight;
    request.m_italic = font.Italic;
    request.m_characterSet = font.CharacterSet;
    request.m_faceName = font.FontName;
    return request;
}

} // namespace

int CSetupBuilderBase::CollectFonts() {
    OutputLine("Collecting fonts...");
    m_FontManager.RemoveAll();
    if (m_pDocument)
        m_pDocument->m_Preferences.GetExcludedFonts(m_FontManager.m_excludedFonts);

    auto add = [this](const CQNFont& font) {
        if (m_FontManager.AddFont(FontRequest(font)))
            OutputLine("> Font added: " + font.FontName);
    };
    const CMainWindowSettings& window = m_ProjectData.MainWindow;
    // A hidden window needs no fonts, and neither does a text that was left empty.
    if (window.ShowBackGroundWindow) {
        if (!window.Headline.empty())
            add(window.HeadlineFont);
        if (!window.SubHeading.empty())
            add(window.SubHeadingFont);
        if (!window.Footer.empty())
            add(window.FooterFont);
    }

    CObjectList<CVRKScreenBase>* lists[] = {
        &m_BeforeInstallingScreens,     &m_DuringInstallingScreens.GetScreens(),
        &m_AfterInstallingScreens,      &m_UninstallData.AfterScreens,
        &m_UninstallData.DuringScreens.GetScreens(), &m_UninstallData.BeforeScreens,
    };
    for (CObjectList<CVRKScreenBase>* list : lists) {
        const int result = AddFont(list);
        PumpMessages();
        // The cancel may arrive during PumpMessages, after AddFont returned 0, and is then
        // reported here. A nonzero result is passed on without a second report.
        if (IsCancelled()) {
            if (result == 0) {
                ReportError(kCancelledText, kErrCancelled);
                return kErrCancelled;
            }
            return result;
        }
        if (result)
            return result;
    }
    return 0;
}

// A null list counts as empty. A font the manager does not take is no error, so a cancel is the
// one nonzero result.
int CSetupBuilderBase::AddFont(CObjectList<CVRKScreenBase>* screens) {
    if (!screens)
        return 0;
    // The heading's font first: it is the one every screen shows.
    static const int kOrder[] = {STYLE_FONT_HEADING, STYLE_FONT_HEADER, STYLE_FONT_SUBHEADER, STYLE_FONT_BODY,
                                 STYLE_FONT_CONTROL};
    for (const auto& screen : *screens) {
        const CStyleData& style = screen->GetStyle();
        if (style.m_nCustomFonts)
            for (int index : kOrder)
                if (m_FontManager.AddFont(FontRequest(style.m_fonts[index])))
                    OutputLine("> Font added: " + style.m_fonts[index].FontName);
        if (PumpAndPollCancelled())
            return kErrCancelled;
    }
    return 0;
}
