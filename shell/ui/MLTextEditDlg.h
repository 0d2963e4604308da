// The multi-line text dialog: a resizable editor for a longer text value with Load, Save,
// Print and Spellcheck buttons. Its edit checks its own spelling, in place. It reopens with
// the size and place it was closed with.
#pragma once

#include "platform/qt/Dialog.h"

#include <functional>
#include <string>
#include <vector>

class CSpellCheckEdit;
class QPushButton;
class QPrinter;

class CMLTextEditDlg : public CDialog {
    Q_OBJECT
public:
    explicit CMLTextEditDlg(QWidget* parent = nullptr);

    // The text: set by the caller before, read after.
    std::string m_strText;

    // Splits the text into pages: each page takes the longest run of the remaining characters
    // whose height, as measured, fits the page height (at least one character).
    static std::vector<std::string> PaginateText(const std::string& text, int pageHeight,
                                                 const std::function<int(const std::string&)>& heightOf);
    // Prints the text on the printer, page by page; the number of pages, or -1 when the job
    // could not be started or a page failed (the job is then aborted).
    static int PrintText(QPrinter& printer, const std::string& text);

    CSpellCheckEdit* Edit() const { return m_Edit; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* LoadButton() const { return m_load; }
    QPushButton* PrintButton() const { return m_print; }
    QPushButton* SpellButton() const { return m_spell; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void done(int result) override;
    // The file dialogs and the print dialog; empty path or false when cancelled.
    virtual std::string ChooseSaveFile();
    virtual std::string ChooseLoadFile();
    virtual bool ChoosePrinter(QPrinter& printer);

private:
    void OnSave();
    void OnLoad();
    void OnPrint();

    CSpellCheckEdit* m_Edit;
    QPushButton* m_save;
    QPushButton* m_load;
    QPushButton* m_print;
    QPushButton* m_spell;
};
