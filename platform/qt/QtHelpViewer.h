// Help pages in a Qt text browser window. The help is a folder of HTML pages: either the help
// "file" itself is that folder, or it is the folder beside it named after it without its
// extension ("Docs/vrkhelp.chm" reads its pages from "Docs/vrkhelp/").
//
// The window belongs to the window that asked for the page (a modal dialog when one is open, else
// the active window): it stands in front of it, takes no input away from it, and stays usable
// while that dialog is modal. It opens whole on that window's screen and is titled with its page.
#pragma once

#include "platform/HelpViewer.h"

#include <QPointer>
#include <QString>

class QTextBrowser;
class QWidget;

class CQtHelpViewer : public CHelpViewer {
public:
    ~CQtHelpViewer() override;
    bool DisplayTopic(const std::string& displayString) override;

    // The window, once a page was shown.
    QTextBrowser* Browser() const { return m_browser; }
    // The page file a display string names, or "" when the string is not of the form.
    static QString PageFile(const std::string& displayString);
    // The window a page is shown for: the modal dialog in front, else the active window, else none.
    static QWidget* AskingWindow();

private:
    QPointer<QTextBrowser> m_browser;
};
