// What the License Agreement and Scrolling Text pages share: the text of the screen's scrolling
// text control, per language either a file the installer loads or the text itself, plain or
// HTML, with Browse for the file and Import to fill the text from a file now.
#pragma once

#include "screenedit/ui/ScreenTypePage.h"

class CVRKEdit;
class QRadioButton;
class QToolButton;

class CScreenPropsScrollTextBase : public CScreenTypePage {
    Q_OBJECT
public:
    // 0 Plain text, 1 HTML.
    QRadioButton* TypeButton(int index) const { return m_type[index]; }
    // 0 Load from file, 1 Specify now.
    QRadioButton* SourceButton(int index) const { return m_source[index]; }
    CVRKEdit* PathEdit() const { return m_path; }
    QPlainTextEdit* TextEdit() const { return m_text; }
    QToolButton* BrowseButton() const { return m_browse; }
    QToolButton* ImportButton() const { return m_import; }

    void Browse();
    void Import();

protected:
    CScreenPropsScrollTextBase(const std::string& title, std::string helpTopic);

    // Whether Import offers HTML files first.
    virtual bool ImportOffersHtmlFirst() const = 0;
    // The group of the screen text, for the page to place.
    QWidget* TextGroup() const { return m_group; }

private:
    QWidget* m_group;
    QRadioButton* m_type[2];
    QRadioButton* m_source[2];
    CVRKEdit* m_path;
    QPlainTextEdit* m_text;
    QToolButton* m_browse;
    QToolButton* m_import;
};
