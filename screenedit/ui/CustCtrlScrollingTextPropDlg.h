// The properties of a scrolling text on a custom screen: plain text or HTML, and whether its
// text comes from a file (whose path is a message in each language) or is given here (the text
// itself a message in each language, which Import can fill from a file), with Visible and
// Enabled. Only the boxes of the chosen source can be used.
#pragma once

#include "screenedit/ui/CustCtrlPropDlg.h"

#include <QStringList>
#include <functional>
#include <string>

class CVRKCtrlScrollingText;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CCustCtrlScrollingTextPropDlg : public CCustCtrlPropDlg {
public:
    enum : int { kFromFile = 0, kSpecifyNow = 1 };

    CCustCtrlScrollingTextPropDlg(CVRKCtrlScrollingText& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlScrollingText& control) const;
    std::string MessageID(size_t index) const override;
    // The file box is TextBox(0).
    QPlainTextEdit* BodyBox() const { return m_body; }
    QRadioButton* SourceButton(int source) const { return m_sources[source]; }
    QRadioButton* PlainButton() const { return m_plain; }
    QRadioButton* HtmlButton() const { return m_html; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* ImportButton() const { return m_import; }
    // Browse puts the chosen file's path into the file box; Import puts the file's text into the
    // text box, or says why it cannot.
    void Browse();
    void Import();

    int m_nIsHTML = 0;
    int m_nSpecifyType = 0;
    // Asks for an existing file offering the filters in order; empty when cancelled. Tests
    // replace it.
    std::function<std::string(const QStringList& filters)> m_chooseFile;

protected:
    bool OnInitDialog() override;
    void ExchangeSettings(CDataExchange& dx) override;
    void ExchangeLanguageTexts(bool save) override;

private:
    // The boxes and buttons of the chosen source can be used, the others not.
    void ApplySource();
    // The file filters, HTML or text first as the text type says, all files last.
    QStringList Filters() const;

    std::string m_strBodyID;
    std::string m_strFileID;
    QRadioButton* m_plain;
    QRadioButton* m_html;
    QRadioButton* m_sources[2];
    QPlainTextEdit* m_body;
    QPushButton* m_browse;
    QPushButton* m_import;
};
