// Help pages in a Qt text browser window. The help is a folder of HTML pages: either the help
// "file" itself is that folder, or it is the folder beside it named after it without its
// extension ("Docs/vrkhelp.chm" reads its pages from "Docs/vrkhelp/").
#pragma once

#include "platform/HelpViewer.h"

#include <QPointer>
#include <QString>

class QTextBrowser;

class CQtHelpViewer : public CHelpViewer {
public:
    ~CQtHelpViewer() override;
    bool DisplayTopic(const std::string& displayString) override;

    // The window, once a page was shown.
    QTextBrowser* Browser() const { return m_browser; }
    // The page file a display string names, or "" when the string is not of the form.
    static QString PageFile(const std::string& displayString);

private:
    QPointer<QTextBrowser> m_browser;
};
