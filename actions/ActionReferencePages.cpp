/*
 * Turns action definitions into static HTML help: a page for each built-in action and an index
 * that links to them. WriteActionReferencePages drives the work, building each text in memory and
 * saving it through one local function. The writer and the index take the file names from the same
 * function, so links and files agree. Text from the definitions goes through Html on its way into
 * a page, which converts it to UTF-8 and escapes its markup.
 */
#include "actions/ActionReferencePages.h"

#include "common/PathFunctions.h"
#include "common/QNXMLDocument.h"
#include "common/TextFormatting.h"
#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"

#include <cstring>

namespace {

// The definitions are 8-bit texts; the pages are UTF-8.
std::string Html(const std::string& text) { return EscapeHtml(ANSIToUTF8(text)); }

std::string Head(const std::string& title) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Html(title) +
           "</title>\n</head>\n<body>\n";
}

// "File.Copy" gives "File". A name without a dot is its own category, because find then returns
// npos and substr takes the whole text.
std::string Category(const std::string& name) { return name.substr(0, name.find('.')); }

// A missing or unreadable file gives empty text. No generated page is empty, so the comparison in
// the writer then fails and the page is written.
std::string ReadWhole(const std::string& path) {
    std::string bytes, reason;
    return ReadRegularFile(path, bytes, reason) ? bytes : std::string();
}

} // namespace

std::string ActionReferencePageName(const CActionTemplate& action) { return action.m_strName + ".htm"; }

std::string ActionReferencePage(const CActionTemplate& action) {
    std::string page = Head(action.m_strName);
    page += "<h1>" + Html(action.m_strName) + "</h1>\n";
    page += "<p>" + (action.m_strDescription.empty() ? std::string("No description.") : Html(action.m_strDescription)) +
            "</p>\n";
    page += "<h2>Syntax</h2>\n<p><code>" + Html(action.GetPrototype()) + "</code></p>\n";
    page += "<h2>Arguments</h2>\n";
    if (action.m_Arguments.empty()) {
        page += "<p>None.</p>\n";
    } else {
        page += "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n"
                "<tr><th>Name</th><th>Type</th><th>Default</th><th>Required</th><th>Description</th></tr>\n";
        for (const auto& arg : action.m_Arguments) {
            // An empty default is shown as a non-breaking space, so that its table cell is not
            // left without content. Any nonzero required value reads "yes".
            page += "<tr><td><code>" + Html(arg->m_strName) + "</code></td><td>" + Html(arg->m_strType) + "</td><td>" +
                    (arg->m_strDefault.empty() ? std::string("&nbsp;") : "<code>" + Html(arg->m_strDefault) + "</code>") +
                    "</td><td>" + (arg->m_nRequired ? "yes" : "no") + "</td><td>" + Html(arg->m_strDescription) +
                    "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "<h2>Returns</h2>\n<p>";
    // An empty return type and "nil" both mean that the action returns nothing.
    page += action.m_strReturnType.empty() || action.m_strReturnType == "nil"
                ? std::string("Nothing (<code>nil</code>).")
                : "A value of type <code>" + Html(action.m_strReturnType) + "</code>.";
    page += "</p>\n<p><a href=\"index.htm\">All actions</a></p>\n</body>\n</html>\n";
    return page;
}

// The actions have to arrive grouped by category, since a heading is written whenever the category
// changes: File.Copy, Math.Abs, File.Move would give two "File" headings.
std::string ActionReferenceIndex(const std::vector<const CActionTemplate*>& actions, const std::string& homeLink) {
    std::string page = Head("Actions");
    page += "<h1>Actions</h1>\n<p>Every built-in action a script can call, by category. In the code "
            "editor, F1 on an action's name opens its page; the action wizard (Ctrl+Space) lists the same "
            "actions with their arguments.</p>\n";
    bool listOpen = false;
    std::string category;
    for (const CActionTemplate* action : actions) {
        if (action->m_nSourceKind != CActionTemplate::builtIn)
            continue;
        // `listOpen` is tested as well because `category` starts out empty; an action whose
        // category is empty too would otherwise get no heading and no list when it comes first.
        if (!listOpen || Category(action->m_strName) != category) {
            if (listOpen)
                page += "</ul>\n";
            category = Category(action->m_strName);
            page += "<h2>" + Html(category) + "</h2>\n<ul>\n";
            listOpen = true;
        }
        page += "<li><a href=\"" + Html(ActionReferencePageName(*action)) + "\">" + Html(action->m_strName) +
                "</a>: " + Html(action->m_strDescription) + "</li>\n";
    }
    if (listOpen)
        page += "</ul>\n";
    if (!homeLink.empty())
        page += "<p><a href=\"" + Html(homeLink) + "\">Contents</a></p>\n";
    return page + "</body>\n</html>\n";
}

bool WriteActionReferencePages(const std::vector<const CActionTemplate*>& actions, const std::string& folder,
                               const std::string& homeLink, std::string& error) {
    if (!CreateFolderTree(folder)) {
        error = "cannot create the folder " + folder;
        return false;
    }
    auto save = [&](const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        // A page that already has this text is not written again, so its file time stays the same.
        if (ReadWhole(path) == text)
            return true;
        if (const int code = vrk::WriteFileAtomic(path, text); code != 0) {
            error = "cannot write " + path + ": " + std::strerror(code);
            return false;
        }
        return true;
    };
    // The first failure ends the run and leaves the pages saved so far in place. The index comes
    // last, so a new one is written only when the pages it links to are there.
    for (const CActionTemplate* action : actions)
        if (action->m_nSourceKind == CActionTemplate::builtIn &&
            !save(ActionReferencePageName(*action), ActionReferencePage(*action)))
            return false;
    return save("index.htm", ActionReferenceIndex(actions, homeLink));
}
