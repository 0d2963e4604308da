// The images a setup shows: the screens' banners and body images, their slide shows and the
// background windows, converted into numbered files of the build's temporary folder.
#include "builder/SetupBuilderBase.h"

#include "builder/BuildTimeImageConverter.h"
#include "common/QNDeleteFiles.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

namespace {

// Gathers image paths in m_Images and then converts them in one pass, with the resulting files
// listed in m_ImageFiles. CollectImages clears out earlier results, chooses the screen lists that
// apply and calls CollectScreenImages for them, then adds the background images. Conversion has to
// wait until the lists are done, because it uses the largest screen width and height found over
// all of them. Problems with screen images go to m_nFirstImageError and let the work continue,
// while a missing background image sets a code that skips the conversion.
constexpr int kErrImageNotFound = 2053;
constexpr int kErrBackgroundImage = 2054;
constexpr int kErrSaveImage = 2057;
// These two go through ReportWarning and leave the result of the collection unchanged.
constexpr int kWarnNoTopBanner = 7000;
constexpr int kWarnNoSideBanner = 7001;

// Banner styles of a screen.
constexpr int kBannerNone = 0;
constexpr int kBannerSide = 1;
constexpr int kBannerTop = 2;

// Background windows show an image with this appearance.
constexpr int kAppearanceImage = 2;

} // namespace

int CSetupBuilderBase::CollectImages(const std::string& tempBuildFolder) {
    OutputLine("Building image files for setup...");
    m_Images.RemoveAll();
    m_ImageFiles.clear();
    // This member keeps its value between calls, so an error from an earlier run would fail this
    // one if it were not reset.
    m_nFirstImageError = 0;

    // The masks below start with a slash of their own, so the folder must not end in one.
    const std::string folder = WithoutTrailingSeparators(tempBuildFolder);
    OutputLine("> Deleting temporary image files of earlier builds");
    for (const char* mask : {"/QNIMG*.jpg", "/QNIMG*.png", "/QNIMG*.bmp"}) {
        CQNDeleteFiles deleter;
        deleter.m_strSource = folder + mask;
        deleter.m_bContinueAfterFailure = true;
        deleter.m_bRemoveEmptiedFolder = false;
        // The deleter runs only when the mask matches something, so a fresh folder is not treated
        // as a failed deletion.
        if (!FindFiles(deleter.m_strSource).empty())
            deleter.DeleteFiles(false);
        if (PumpAndPollCancelled())
            return kErrCancelled;
    }

    int maxWidth = 0, maxHeight = 0;
    struct ScreenList {
        CObjectList<CVRKScreenBase>* screens;
        const char* label;
    };
    // Progress screens count only when their progress display is on, and the uninstall lists only
    // when an uninstall is created. Images of the other lists are neither checked nor packed, and
    // their screens do not affect the maximum size.
    std::vector<ScreenList> lists = {{&m_BeforeInstallingScreens, "Before Installing Screens"}};
    if (m_DuringInstallingScreens.m_nShowProgress)
        lists.push_back({&m_DuringInstallingScreens.GetScreens(), "While Installing Screens"});
    lists.push_back({&m_AfterInstallingScreens, "After Installing Screens"});
    if (m_UninstallData.CreateUninstall) {
        lists.push_back({&m_UninstallData.AfterScreens, "After Uninstalling Screens"});
        if (m_UninstallData.DuringScreens.m_nShowProgress)
            lists.push_back({&m_UninstallData.DuringScreens.GetScreens(), "While Uninstalling Screens"});
        lists.push_back({&m_UninstallData.BeforeScreens, "Before Uninstalling Screens"});
    }
    // A missing image does not end this loop, since CollectScreenImages returns nonzero only for a
    // null list or a cancel.
    for (const ScreenList& list : lists)
        if (int result = CollectScreenImages(list.screens, list.label, maxWidth, maxHeight))
            return result;

    OutputLine("> Collecting other images");
    int code = 0;
    // The lambda sets code instead of returning it, so the uninstall window is still checked after
    // the main one failed and both can be reported.
    auto background = [&](const CMainWindowSettings& window, const char* message) {
        if (!window.ShowBackGroundWindow || window.WindowAppearance != kAppearanceImage)
            return;
        if (FileExists(window.ImageFile)) {
            m_Images.AddImage(window.ImageFile, IMAGE_KIND_BACKGROUND);
        } else {
            ReportError(message + window.ImageFile, kErrBackgroundImage);
            code = kErrBackgroundImage;
        }
    };
    background(m_ProjectData.MainWindow, "Background image was not found: ");
    background(m_UninstallData.MainWindow, "Uninstall Background image was not found: ");

    // A missing background image already fails the build, so the costly conversion is left out.
    if (code == 0) {
        OutputLine("> Converting images");
        CBuildTimeImageConverter converter(folder);
        for (const auto& image : m_Images) {
            OutputLine(">> Image: " + image->m_strSourcePath);
            std::string converted;
            // The image entry and m_ImageFiles are updated only after a successful conversion, so
            // a failed image adds no path to the list.
            if (converter.Convert(image->m_strSourcePath, converted, image->m_nKind, maxWidth, maxHeight)) {
                image->m_strConvertedPath = converted;
                m_ImageFiles.push_back(converted);
            } else {
                // One code for both, as the build counts them; the words say which side failed.
                const char* what = converter.SourceUnreadable() ? "Image could not be read: "
                                                                : "Error saving converted image: ";
                ReportError(what + image->m_strSourcePath + " :: " + converter.GetLastError(),
                            kErrSaveImage);
                if (!m_nFirstImageError)
                    m_nFirstImageError = kErrSaveImage;
            }
            // A cancel goes into code, which takes precedence over m_nFirstImageError in the final
            // return.
            if (PumpAndPollCancelled()) {
                code = kErrCancelled;
                break;
            }
        }
    }
    // A missing or unconvertible image lets the collection go on, so that every one of them is
    // reported, but the setup would miss it: the first of them fails the build.
    return code ? code : m_nFirstImageError;
}

// The two maxima are in-out values that grow from list to list, with width and height taken
// separately. Screens of 500 x 400 and 600 x 350 give 600 x 400, a size that neither of them has.
// A null list returns an error code without reporting it.
int CSetupBuilderBase::CollectScreenImages(CObjectList<CVRKScreenBase>* screens, const std::string& label,
                                           int& maxWidth, int& maxHeight) {
    if (!screens)
        return kErrInvalidPointer;
    OutputLine("> Collecting images from " + label);

    const CVRKThemeManager* themes = m_pDocument ? &m_pDocument->m_Themes : nullptr;
    for (const auto& screen : *screens) {
        const CRect bounds = screen->GetScreenRect();
        maxWidth = std::max(maxWidth, int(bounds.Width()));
        maxHeight = std::max(maxHeight, int(bounds.Height()));

        // The reference is not const because resolve writes the theme's path back into the style.
        CStyleData& style = screen->GetStyle();
        const bool overrides = screen->GetOverrideProjTheme() != 0;
        // Only the first error code is kept, but every call reports its file, and the scan goes on
        // with the next image.
        auto missing = [&](const std::string& path) {
            ReportError("Image file not found (screen: " + screen->GetName() + "): " + path, kErrImageNotFound);
            if (!m_nFirstImageError)
                m_nFirstImageError = kErrImageNotFound;
        };
        // A theme's image is a file of the theme's folder; a name that leaves it would pack any
        // file of this machine into the setup.
        auto refused = [&](const std::string& image) {
            // Without a document there is no theme manager, so nothing is refused here and resolve
            // leaves the name as it is.
            if (!themes || !themes->LeavesThemeFolder(image, overrides))
                return false;
            ReportError("Theme image is outside the theme folder (screen: " + screen->GetName() + "): " + image,
                        kErrImageNotFound);
            if (!m_nFirstImageError)
                m_nFirstImageError = kErrImageNotFound;
            return true;
        };
        // This overwrites the name in the style, so refused has to examine the name before this is
        // called.
        auto resolve = [&](std::string& image) {
            if (themes)
                image = themes->ResolveThemeFile(image, overrides);
            return image;
        };
        // Both banners pass through here whatever the screen's style is. The style decides whether
        // an empty path gives a warning and whether a missing file is an error.
        auto banner = [&](std::string& image, int style, int warning, const char* what, int kind) {
            if (refused(image))
                return;
            const std::string path = resolve(image);
            const bool used = screen->GetBannerStyle() == style;
            if (path.empty()) {
                if (used)
                    ReportWarning("Screen \"" + screen->GetName() + "\" uses " + what +
                                      " banner style but no image file specified",
                                  warning);
            } else if (used && !FileExists(path)) {
                missing(path);
            } else {
                m_Images.AddImage(path, kind);
            }
        };
        banner(style.m_strTopBannerImage, kBannerTop, kWarnNoTopBanner, "top", IMAGE_KIND_TOP_BANNER);
        banner(style.m_strSideBannerImage, kBannerSide, kWarnNoSideBanner, "side", IMAGE_KIND_SIDE_BANNER);

        // A refused image becomes an empty path, which skips the block below, its error having
        // been recorded already.
        const std::string body = refused(style.m_strBodyImage) ? std::string() : resolve(style.m_strBodyImage);
        if (!body.empty()) {
            if (!FileExists(body) && screen->GetBannerStyle() == kBannerNone)
                missing(body);
            else
                m_Images.AddImage(body, style.m_nBodyFill ? IMAGE_KIND_BODY_FILL : IMAGE_KIND_BODY);
        }

        // Controls that show images (slide shows) name the files they need themselves.
        std::vector<std::string> files;
        // The controls of one screen append to the same vector, which starts empty for the next
        // screen.
        for (const auto& control : screen->GetControls())
            control->CollectImageFiles(files);
        for (const std::string& file : files)
            if (FileExists(file))
                m_Images.AddImage(file, IMAGE_KIND_SLIDESHOW);

        if (PumpAndPollCancelled())
            return kErrCancelled;
    }
    return 0;
}
