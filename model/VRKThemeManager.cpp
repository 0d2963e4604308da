/*
 * Finds themes on disk, keeps them in one list and copies their styles into the project's screens.
 * Finding a theme, resolving its image names and restyling screens all go through that list, so
 * they find nothing until LoadThemes has run or a theme was added. Saving under a new name,
 * building from a style and recovering a missing theme first put files into the users' themes
 * folder and add the theme to the list only at the end. The folders of the last load are
 * remembered, because they help decide what deleting a theme may remove.
 */
#include "model/VRKThemeManager.h"

#include "common/DirectoryManager.h"
#include "common/FileInfo.h"
#include "common/FileInfoArray.h"
#include "common/PathFunctions.h"
#include "common/QNCopyFiles.h"
#include "common/QNDeleteFiles.h"
#include "common/QNDelimitedString.h"
#include "common/QNXMLDocument.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/FolderPicker.h"
#include "platform/FullPath.h"
#include "platform/MakeFolder.h"
#include "platform/NumberText.h"
#include "platform/PathKind.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/UniqueSubfolder.h"
#include "screens/VRKScreenBase.h"

#include <memory>

namespace {

// Folder ids of the directory manager.
constexpr int kShippedThemesFolder = 1;
constexpr int kUsersThemesFolder = 2;
// File-system folders only, edit box, new dialog style, no new-folder button.
constexpr unsigned kThemeFolderBrowseFlags = 0x351;

// A full copy of one record through its archive form.
void CopyThroughArchive(const CObject& from, CObject& to) {
    std::vector<uint8_t> bytes;
    {
        CArchive store(bytes, CArchive::store);
        // Serialize serves both directions and so is not const; the cast lets a const record be
        // stored.
        const_cast<CObject&>(from).Serialize(store);
    }
    // The storing archive has ended with the block above, so the bytes are complete before they
    // are read back.
    CArchive load(bytes, CArchive::load);
    to.Serialize(load);
}

// The path of a file that a theme names (an image) inside the theme's folder: the name's steps,
// separated by "/" or "\\", below the folder. Empty for a name that could reach outside the
// folder (an absolute path, a drive, a ".." step) and for an empty name: such a name is never
// resolved in, nor deleted from, the folder.
std::string PathInThemeFolder(const std::string& folder, const std::string& name) {
    // A colon is refused anywhere in the name, so "C:\a.png" and "C:a.png" both end here.
    if (name.empty() || IsPathSeparator(name.front()) || name.find(':') != std::string::npos)
        return std::string();
    std::string path = WithoutTrailingSeparators(folder);
    bool anyStep = false;
    size_t start = 0;
    // Takes the name step by step. With the folder "/themes/Blue", the name "img\./top.png" has
    // the steps "img", "." and "top.png" and gives "/themes/Blue/img/top.png". Doubled or final
    // separators only make empty steps, which are skipped.
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsPathSeparator(name[end]))
            ++end;
        const std::string step = name.substr(start, end - start);
        // Refused even where later steps would lead back inside, as in "a/../b.png", so the result
        // never depends on how the steps add up.
        if (step == "..")
            return std::string();
        if (!step.empty() && step != ".") {
            path += "/" + step;
            anyStep = true;
        }
        start = end + 1;
    }
    // A name such as "./" leaves no step. Without this test the folder itself would be returned as
    // if it were an image.
    return anyStep ? path : std::string();
}

// Every "*.xml" file below a folder, at any depth, in scan order.
CFileInfoArray ScanThemeFiles(const std::string& folder) {
    CFileInfoArray files;
    files.m_noPump = true;
    files.AddFolder(WithoutTrailingSeparators(folder) + "/", "*.xml", true, CFileInfoArray::noSort, false);
    return files;
}

// FORMAT with its first "%s" replaced by A and its second by B.
std::string Format(const std::string& format, const std::string& a, const std::string& b = std::string()) {
    std::string out = format;
    const size_t first = out.find("%s");
    if (first == std::string::npos)
        return out;
    out.replace(first, 2, a);
    // The search goes on behind the inserted text, so a "%s" that is part of A, for example in a
    // theme's name, is not taken for the second place.
    const size_t second = out.find("%s", first + a.size());
    if (second != std::string::npos)
        out.replace(second, 2, b);
    return out;
}

} // namespace

std::vector<std::string> CVRKThemeManager::GetThemeFolders(const std::string& additionalFolders) {
    std::vector<std::string> folders{GetProgramFolder(kShippedThemesFolder), GetProgramFolder(kUsersThemesFolder)};
    size_t start = 0;
    // Splits at each ";" and drops empty parts: "a;;b;" adds "a" and "b". An empty text makes one
    // pass and adds nothing.
    while (start <= additionalFolders.size()) {
        size_t end = additionalFolders.find(';', start);
        if (end == std::string::npos)
            end = additionalFolders.size();
        std::string folder = additionalFolders.substr(start, end - start);
        if (!folder.empty())
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

bool CVRKThemeManager::IsValidThemeName(const std::string& name) {
    // The length 1 is needed: without it the literal would become an empty set of characters,
    // which find_first_of never finds, and a name holding a zero character would pass.
    return !name.empty() && name != "." && name != ".." && IsValidFileName(name) &&
           name.find_first_of(std::string("\0", 1)) == std::string::npos;
}

// Adds the error text to the static test, so a caller that returns false on it needs to set no
// message of its own.
bool CVRKThemeManager::CheckThemeName(const std::string& name) {
    if (IsValidThemeName(name))
        return true;
    m_strLastError = "Invalid theme name: \"" + name +
                     "\". A theme name becomes a folder name: it must not be empty, \".\" or \"..\", "
                     "and must not hold any of \\ / : * ? \" < > |";
    return false;
}

// Gives an empty name without a project, so callers can look the theme up without testing
// m_project first.
std::string CVRKThemeManager::ProjectTheme() const { return m_project ? m_project->GetProjectTheme() : std::string(); }

// Fills THEME as it goes, so after a false result the name and the default mark may already be
// set; LoadThemes relies on this for the mark. The theme's file and folder are left for the caller
// to set.
bool CVRKThemeManager::ReadThemeFile(const std::string& path, CVRKThemeData& theme, bool readDefault) {
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.FindElement() || doc.GetTagName() != "VRK7ThemeData")
        return false;
    // The position is reset before each search, so the order of the elements in the file does not
    // matter.
    doc.ResetChildPosition();
    if (!doc.FindChildElement("Name"))
        return false;
    theme.m_strName = doc.GetChildElementText();
    if (readDefault) {
        doc.ResetChildPosition();
        if (doc.FindChildElement("IsDefault"))
            theme.m_nIsDefault = TextToInt32(doc.GetChildElementText());
    }
    doc.ResetChildPosition();
    return theme.m_style.ReadXML(doc) != 0;
}

// A missing folder or a file that is no theme is passed over, and the result is true in every
// case. The list is emptied first, so a pointer from an earlier FindTheme must not be kept across
// a call.
bool CVRKThemeManager::LoadThemes(const std::vector<std::string>& folders) {
    RemoveAll();
    m_loadedFolders.clear();
    bool defaultSeen = false;
    for (const std::string& given : folders) {
        const std::string folder = WithoutTrailingSeparators(given);
        // Remembered before the folder is looked for, so a folder that is missing now still counts
        // as a themes folder in ThemesRoots.
        m_loadedFolders.push_back(folder);
        if (!FolderExists(folder))
            continue;
        for (const CFileInfo& file : ScanThemeFiles(folder)) {
            auto theme = std::make_unique<CVRKThemeData>();
            theme->m_strThemeFile = file.GetFilePath();
            theme->m_strThemeFolder = WithoutTrailingSeparators(file.GetDriveAndFolder());
            // Once a default was seen, the mark of later files is not even read and their
            // m_nIsDefault stays 0.
            if (!ReadThemeFile(file.GetFilePath(), *theme, !defaultSeen)) {
                // The mark is used up even when the rest of the file fails.
                defaultSeen = defaultSeen || theme->m_nIsDefault != 0;
                continue;
            }
            defaultSeen = defaultSeen || theme->m_nIsDefault != 0;
            // Each load removes the earlier theme of the same name before adding its own, so there
            // is at most one to find and the loop can stop there. The new theme goes to the end
            // and does not take the old one's place.
            for (size_t i = 0; i < m_themes.GetCount(); ++i) {
                if (m_themes[i]->m_strName == theme->m_strName) {
                    m_themes.RemoveAt(i);
                    break;
                }
            }
            m_themes.AddTail(theme.release());
        }
    }
    return true;
}

CVRKThemeData* CVRKThemeManager::FindTheme(const std::string& name) const {
    for (size_t i = 0; i < m_themes.GetCount(); ++i) {
        if (m_themes[i]->m_strName == name)
            return m_themes[i];
    }
    return nullptr;
}

void CVRKThemeManager::ApplyThemeToScreen(CVRKScreenBase* screen, const CVRKThemeData* theme) const {
    if (!theme)
        theme = FindTheme(ProjectTheme());
    // Tested after the fallback, because the project's theme may not be in the list either; the
    // screen then keeps the style it has.
    if (!theme || !screen || screen->GetOverrideProjTheme())
        return;
    // The screen gets its own copy, so deleting or reloading the theme later does not touch it.
    CopyThroughArchive(theme->m_style, screen->GetStyle());
}

void CVRKThemeManager::UpdateScreenThemes(bool ask, const std::string& name) {
    const std::string wanted = name.empty() ? ProjectTheme() : name;
    CVRKThemeData* theme = FindTheme(wanted);
    if (!theme) {
        if (ask)
            theme = LocateMissingTheme(wanted);
        if (!theme) {
            // The project's theme name has to change along with the screens: ResolveThemeFile
            // finds the image folder through that name, not through the style a screen was given.
            if (m_project)
                m_project->SetProjectTheme("Default");
            theme = FindTheme("Default");
        }
    }
    if (!theme) {
        ShowMessage("Error: Could not locate project theme or Default theme. You should re-install the program "
                    "and try again.",
                    "Error", MB_OK | MB_ICONERROR);
        return;
    }
    // Comes after the search, so a missing theme is asked for or reported even when no project is
    // set.
    if (!m_project)
        return;
    // The theme is passed on explicitly, since NAME may differ from the project's theme. Screens
    // that keep their own style are skipped inside the call.
    for (CVRKScreenBase* screen : m_project->GetThemedScreens())
        ApplyThemeToScreen(screen, theme);
}

// For a theme in "/themes/Blue", "top.png" gives "/themes/Blue/top.png" if that exists and stays
// "top.png" if not, while "../top.png" gives an empty text. Without an installed project theme the
// name comes back as it is.
std::string CVRKThemeManager::ResolveThemeFile(const std::string& name, bool overrides) const {
    if (overrides || name.empty())
        return name;
    const CVRKThemeData* theme = FindTheme(ProjectTheme());
    if (!theme)
        return name;
    const std::string path = PathInThemeFolder(theme->m_strThemeFolder, name);
    if (path.empty())
        return std::string();
    return PathExists(path) ? path : name;
}

// Must agree with ResolveThemeFile: it is true just where that method turns a name that is not
// empty into an empty text. This includes a name without a real step, such as ".".
bool CVRKThemeManager::LeavesThemeFolder(const std::string& name, bool overrides) const {
    if (overrides || name.empty())
        return false;
    const CVRKThemeData* theme = FindTheme(ProjectTheme());
    return theme && PathInThemeFolder(theme->m_strThemeFolder, name).empty();
}

bool CVRKThemeManager::SaveTheme(CVRKThemeData* theme) {
    // Cleared first, so the text always belongs to the latest call. A null theme returns false and
    // leaves it empty.
    m_strLastError.clear();
    if (!theme)
        return false;
    // The folder is not made here; SaveThemeAs and CreateThemeFromStyle make theirs before they
    // call this.
    if (!FolderExists(theme->m_strThemeFolder)) {
        m_strLastError = "Could not locate theme folder: \"" + theme->m_strThemeFolder + "\"";
        return false;
    }
    // The document is written beside the old file and renamed over it, so a failed save keeps
    // the old theme.
    CQNXMLDocument doc;
    doc.AddElement("VRK7ThemeData");
    // The theme's file and folder paths are not part of the XML form; LoadThemes sets them from
    // where it finds the file.
    theme->WriteXML(doc);
    if (!doc.SaveFile(theme->m_strThemeFile)) {
        m_strLastError = "Failed to write theme file: \"" + theme->m_strThemeFile + "\"";
        return false;
    }
    return true;
}

bool CVRKThemeManager::SaveThemeAs(const CVRKThemeData* source, const std::string& newName) {
    m_strLastError.clear();
    if (!source || !CheckThemeName(newName))
        return false;
    const std::string newFolder = WithoutTrailingSeparators(GetProgramFolder(kUsersThemesFolder)) + "/" + newName;
    const std::string newFile = newFolder + "/" + newName + ".xml";
    if (!CreateFolderPath(newFolder)) {
        m_strLastError = "Failed to create folder: " + newFolder;
        return false;
    }
    auto theme = std::make_unique<CVRKThemeData>();
    // The archive form also carries the source's name, default mark, file and folder, so all four
    // must be set anew below before saving.
    CopyThroughArchive(*source, *theme);

    const std::string sourceFolder = WithoutTrailingSeparators(source->m_strThemeFolder);
    // Saving a theme under its own name would copy the folder onto itself and then delete its
    // theme file, so both steps are left out when the folders are the same.
    if (!AsciiEqualNoCase(sourceFolder, newFolder)) {
        CQNCopyFiles copy;
        copy.m_strSource = sourceFolder + "/*.*";
        copy.m_strDestination = newFolder;
        copy.m_bOverwrite = true;
        copy.m_bContinueAfterFailure = true;
        copy.CopyFiles();
        // The copied theme file of the old name goes; the new one is written below.
        CQNDeleteFiles del;
        // Has to run before SaveTheme, as the pattern would match the new file too. A theme file
        // left behind would be loaded as a second theme, because LoadThemes takes every "*.xml"
        // file.
        del.m_strSource = newFolder + "/*.xml";
        del.m_bContinueAfterFailure = true;
        del.m_bRemoveEmptiedFolder = false;
        del.DeleteFiles(false);
    }

    // Only one theme carries the mark, and a copy with it could not be deleted from the theme
    // page.
    theme->m_nIsDefault = 0;
    theme->m_strThemeFolder = newFolder;
    theme->m_strThemeFile = newFile;
    theme->m_strName = newName;
    // Until the save succeeds the theme belongs to this method alone, so a failure frees it and
    // leaves the list as it was.
    if (!SaveTheme(theme.get()))
        return false;
    m_themes.AddTail(theme.release());
    return true;
}

bool CVRKThemeManager::CreateThemeFromStyle(const CStyleData* style, const std::string& name) {
    m_strLastError.clear();
    if (!style || !CheckThemeName(name))
        return false;
    const std::string folder = WithoutTrailingSeparators(GetProgramFolder(kUsersThemesFolder)) + "/" + name;
    if (!CreateFolderPath(folder)) {
        m_strLastError = "Failed to create folder: " + folder;
        return false;
    }
    auto theme = std::make_unique<CVRKThemeData>();
    // Copied before the image names are shortened, so the caller's style keeps its own paths.
    CopyThroughArchive(*style, theme->m_style);
    theme->m_nIsDefault = 0;
    theme->m_strThemeFolder = folder;
    theme->m_strThemeFile = folder + "/" + name + ".xml";
    theme->m_strName = name;

    // Sources point into the caller's style and targets into the copy at the same index. The full
    // source path therefore stays available after the target was cut down to a file name:
    // "/pics/top.png" becomes "top.png", and the file is copied to that name in the theme's
    // folder.
    const std::string* sources[] = {&style->m_strTopBannerImage, &style->m_strSideBannerImage, &style->m_strBodyImage};
    std::string* targets[] = {&theme->m_style.m_strTopBannerImage, &theme->m_style.m_strSideBannerImage,
                              &theme->m_style.m_strBodyImage};
    for (int i = 0; i < 3; ++i) {
        if (targets[i]->empty())
            continue;
        std::string sourceFolder, fileName;
        SplitFolderAndName(*sources[i], sourceFolder, fileName);
        // When the split yields no file name, the whole text is used as the name.
        if (fileName.empty())
            fileName = *sources[i];
        *targets[i] = fileName;
        const std::string destination = folder + "/" + fileName;
        CQNCopyFiles copy;
        copy.m_strSource = *sources[i];
        copy.m_strDestination = destination;
        copy.m_bOverwrite = true;
        // A theme without one of its images is not added: the first failed copy ends the call
        // before the theme file is written.
        if (copy.CopyFiles() != CQNCopyFiles::Success) {
            m_strLastError = "Failed to copy file: " + *sources[i] + " > " + destination;
            return false;
        }
    }
    if (!SaveTheme(theme.get()))
        return false;
    m_themes.AddTail(theme.release());
    return true;
}

// The two program folders are added even when nothing was loaded from them, so they are protected
// before the first LoadThemes too. A folder may appear twice, which does no harm as the callers
// only search the list.
std::vector<std::string> CVRKThemeManager::ThemesRoots() const {
    std::vector<std::string> roots = m_loadedFolders;
    roots.push_back(GetProgramFolder(kShippedThemesFolder));
    roots.push_back(GetProgramFolder(kUsersThemesFolder));
    return roots;
}

bool CVRKThemeManager::IsOwnThemeFolder(const std::string& folder) const {
    if (IsThemesRoot(folder))
        return false;
    for (size_t i = 0; i < m_themes.GetCount(); ++i) {
        // Tested in both directions, since emptying either a folder inside another theme's or one
        // around it could take that theme's files. The theme itself must have left the list by
        // now, or its folder would be compared with itself.
        const std::string other = WithoutTrailingSeparators(m_themes[i]->m_strThemeFolder);
        if (IsPathUnderFolder(other, folder) || IsPathUnderFolder(folder, other))
            return false;
    }
    // Strictly inside a themes folder, each step from there a real folder, never a link.
    std::string path;
    if (!FullPath(folder, path))
        return false;
    path = WithoutTrailingSeparators(path);
    for (const std::string& root : ThemesRoots()) {
        std::string base;
        if (!FullPath(root, base))
            continue;
        base = WithoutTrailingSeparators(base);
        // The character after the base must be a separator: with the base "/themes",
        // "/themes/Blue" passes, but "/themes2/Blue" does not. The length test also rejects the
        // base itself and keeps the index in range.
        if (path.size() <= base.size() + 1 || path.compare(0, base.size(), base) != 0 || path[base.size()] != '/')
            continue;
        bool real = true;
        // Checks each folder below the base. For "/themes/a/b" with the base "/themes" these are
        // "/themes/a" and then the full path, which substr gives when no further separator is
        // found. The break must come before the loop's step, where npos + 1 would wrap to 0 and
        // start the search again.
        for (size_t end = path.find('/', base.size() + 1); real; end = path.find('/', end + 1)) {
            real = PathKind(path.substr(0, end)) == EPathKind::Folder;
            if (end == std::string::npos)
                break;
        }
        if (real)
            return true;
    }
    return false;
}

bool CVRKThemeManager::IsThemesRoot(const std::string& folder) const {
    for (const std::string& root : ThemesRoots()) {
        // Only the root is trimmed here, so FOLDER must come without a final separator. Letter
        // case is ignored, which makes the test protect more folders rather than fewer.
        if (AsciiEqualNoCase(WithoutTrailingSeparators(root), folder))
            return true;
    }
    return false;
}

void CVRKThemeManager::DeleteThemeFiles(CVRKThemeData* theme) {
    if (!theme)
        return;
    // Everything needed later is copied out first, because the list owns the theme and THEME must
    // not be used once it was removed.
    const std::string folder = WithoutTrailingSeparators(theme->m_strThemeFolder);
    const std::string themeFile = theme->m_strThemeFile;
    const std::string images[] = {theme->m_style.m_strTopBannerImage, theme->m_style.m_strSideBannerImage,
                                  theme->m_style.m_strBodyImage};
    for (size_t i = 0; i < m_themes.GetCount(); ++i) {
        if (m_themes[i] == theme) {
            m_themes.RemoveAt(i);
            break;
        }
    }
    // An empty path or a bare "/" is never worked on. The theme has already left the list at this
    // point, so one whose folder is gone can still be removed.
    if (folder.size() < 2 || !FolderExists(folder))
        return;

    // Only what is the theme's own goes: its file and the images that it names inside its
    // folder and no remaining theme names. Anything else in the folder stays, and the folder
    // (or an image's subfolder) goes only when that leaves it empty.
    DeleteFileAnyCase(themeFile);
    for (const std::string& image : images) {
        const std::string path = PathInThemeFolder(folder, image);
        if (path.empty())
            continue;
        // Full paths are compared, so an equal image name in another theme's folder does not count
        // as use. PATH is not empty here, so a name that PathInThemeFolder refuses cannot match
        // it.
        bool used = false;
        for (size_t i = 0; i < m_themes.GetCount() && !used; ++i) {
            const CVRKThemeData* other = m_themes[i];
            for (const std::string* named : {&other->m_style.m_strTopBannerImage, &other->m_style.m_strSideBannerImage,
                                             &other->m_style.m_strBodyImage})
                used = used || AsciiEqualNoCase(PathInThemeFolder(other->m_strThemeFolder, *named), path);
        }
        if (used || !DeleteFileAnyCase(path))
            continue;
        // Climbs from the image's folder up to, but not including, the theme's folder. For
        // "/t/Blue/img/a/x.png" in "/t/Blue" it tries "/t/Blue/img/a" and then "/t/Blue/img". A
        // folder that still holds something cannot be removed, which ends the climb.
        for (std::string emptied = path.substr(0, path.rfind('/')); emptied.size() > folder.size();
             emptied = emptied.substr(0, emptied.rfind('/')))
            if (!RemoveDirectory(emptied))
                break;
    }
    if (IsOwnThemeFolder(folder)) {
        // Only the top of the folder: a subfolder keeps what the theme does not name.
        for (const CFindData& entry : FindFiles(WithoutTrailingSeparators(folder) + "/*")) {
            const std::string path = WithoutTrailingSeparators(folder) + "/" + entry.name;
            const EPathKind kind = entry.unheldCharacter ? EPathKind::Nothing : PathKind(path);
            // Subfolders and other kinds of entry stay, and then the removal of the folder below
            // fails and keeps them.
            if (kind == EPathKind::RegularFile || kind == EPathKind::Link)
                DeleteFileAnyCase(path);
        }
    }
    // Removes only an empty folder, so one that still holds another theme's files remains. An
    // empty themes folder would go too, hence the test.
    if (!IsThemesRoot(folder))
        RemoveDirectory(folder);
}

bool CVRKThemeManager::CopyThemeFolder(const CVRKThemeData* theme, const std::string& themesFolder,
                                       std::string& newFolder) {
    if (!theme)
        return false;
    const std::string source = WithoutTrailingSeparators(theme->m_strThemeFolder);
    std::string parent, folderName;
    SplitFolderAndName(source, parent, folderName);
    // Without a last step in the source path there is no name to give the copy.
    if (folderName.empty())
        return false;
    const std::string root = WithoutTrailingSeparators(themesFolder);
    // The copy goes into a folder this call makes, never into one that was there already.
    std::string destination = root + "/" + folderName;
    // The result is not needed: if the root could not be made, making the folder below it fails
    // and ends the call.
    CreateFolderPath(root);
    if (const int err = MakeNewFolder(destination, 0777); err == EEXIST)
        destination = CreateUniqueSubfolder(root, folderName, 0777);
    else if (err != 0)
        return false;
    if (destination.empty())
        return false;
    CQNCopyFiles copy;
    copy.m_strSource = source + "/*.*";
    copy.m_strDestination = destination;
    copy.m_bOverwrite = true;
    copy.m_bContinueAfterFailure = true;
    if (copy.CopyFiles() != CQNCopyFiles::Success)
        return false;
    // Set only after a full copy, so the caller's text is unchanged on failure.
    newFolder = destination;
    return true;
}

// Works in four steps: ask, let the user pick a folder, copy the theme found there, then read the
// theme again from the copy. The result belongs to the list, not to the caller.
CVRKThemeData* CVRKThemeManager::LocateMissingTheme(const std::string& name) {
    CFolderPicker* picker = CFolderPicker::Current();
    if (!picker)
        return nullptr;
    const std::string usersFolder = GetProgramFolder(kUsersThemesFolder);
    const int answer = ShowMessage(
        Format("The following theme could not be found: \"%s\"\r\nPlease select the folder that contains this "
               "theme. When\r\nthe theme is found it will be copied into your Varkona's\r\nall user theme "
               "directory:\r\n\r\n\"%s\"\r\n\r\nIf the theme cannot be found the default theme will be used.",
               name, usersFolder),
        "Missing Theme", MB_OKCANCEL | MB_ICONEXCLAMATION);
    if (answer != IDOK)
        return nullptr;

    CVRKThemeData* added = nullptr;
    std::string chosen;
    if (picker->Pick("Select Theme Folder", usersFolder, kThemeFolderBrowseFlags, chosen) == IDOK) {
        // A separate manager searches the chosen folder, so this one's themes and remembered
        // folders stay as they are. Its themes end with this block, which is another reason to
        // read the copy afresh.
        CVRKThemeManager found;
        found.LoadThemes({chosen});
        std::string copied;
        if (const CVRKThemeData* theme = found.FindTheme(name);
            theme && CopyThemeFolder(theme, usersFolder, copied)) {
            // The copied folder may hold several theme files, so the right one is found by the
            // name inside it, not by its file name.
            for (const CFileInfo& file : ScanThemeFiles(copied)) {
                auto candidate = std::make_unique<CVRKThemeData>();
                // The default mark is not read, so a recovered theme cannot become a second
                // default.
                if (!ReadThemeFile(file.GetFilePath(), *candidate, false) || candidate->m_strName != name)
                    continue;
                candidate->m_nIsDefault = 0;
                candidate->m_strThemeFile = file.GetFilePath();
                candidate->m_strThemeFolder = WithoutTrailingSeparators(file.GetDriveAndFolder());
                added = m_themes.AddTail(candidate.release());
                break;
            }
        }
    }
    // ADDED is also null when the user closed the folder picker without choosing, so the second
    // message appears then as well.
    if (added) {
        ShowMessage(Format("The following theme was successfully copied: \"%s\"\r\nYou can find this theme in "
                           "Varkona's all user theme directory:\r\n\r\n\"%s\"",
                           name, usersFolder),
                    "Success", MB_OK | MB_ICONINFORMATION);
    } else {
        ShowMessage(Format("The following theme could not be copied: \"%s\"\r\nYou can attempt to copy this file "
                           "into your Varkona's\r\nall user theme directory:\r\n\"%s\" manually.\r\n",
                           name, usersFolder),
                    "Missing Theme", MB_OK | MB_ICONERROR);
    }
    return added;
}
