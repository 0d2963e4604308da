/*
 * Moves one text value between the dialog's edit, text files and the printer. m_strText is the
 * exchange point: UpdateData(true) takes the edit's text into it before a save or a print, and a
 * load fills it and hands it back with UpdateData(false). Printing first cuts the text into pages
 * by measured height and then draws them one after another. The choosers for files and printer are
 * virtual, so a subclass can answer them without a dialog.
 */
#include "shell/ui/MLTextEditDlg.h"

#include "common/QNTextFile.h"
#include "common/ui/SpellCheckEdit.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char* const kPlacementName = "MLTextEdit";
const char* const kFilter = "Text files (*.txt);;All files (*)";

QPushButton* ToolButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& text, const QString& tip,
                        const char* name) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    button->setToolTip(tip);
    button->setObjectName(name);
    return button;
}

} // namespace

CMLTextEditDlg::CMLTextEditDlg(QWidget* parent) : CDialog(parent), m_Edit(new CSpellCheckEdit(this)) {
    setWindowTitle(tr("Edit Text"));
    setSizeGripEnabled(true);
    m_Edit->setObjectName("IDC_TEXT");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Edit, 1);
    auto* row = new QHBoxLayout;
    m_load = ToolButton(this, QStyle::SP_DialogOpenButton, tr("&Load"), tr("Load text from file"), "IDC_LOAD");
    m_save = ToolButton(this, QStyle::SP_DialogSaveButton, tr("&Save"), tr("Save to text file"), "IDC_SAVE");
    m_print = ToolButton(this, QStyle::SP_FileIcon, tr("&Print"), tr("Print text"), "IDC_PRINT");
    m_spell = ToolButton(this, QStyle::SP_DialogApplyButton, tr("Sp&ell"), tr("Spellcheck text"), "IDC_SPELL");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    for (QPushButton* b : {m_load, m_save, m_print, m_spell}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch(1);
    auto* ok = new QPushButton(tr("&OK"), this);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    resize(580, 330);

    connect(m_save, &QPushButton::clicked, this, &CMLTextEditDlg::OnSave);
    connect(m_load, &QPushButton::clicked, this, &CMLTextEditDlg::OnLoad);
    connect(m_print, &QPushButton::clicked, this, &CMLTextEditDlg::OnPrint);
    connect(m_spell, &QPushButton::clicked, m_Edit, &CSpellCheckEdit::CheckSpelling);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CMLTextEditDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Runs after the constructor's resize, so a stored placement replaces the 580 by 330 set
    // there.
    RestoreWindowPlacement(this, kPlacementName);
    return true;
}

void CMLTextEditDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_Edit, m_strText);
}

void CMLTextEditDlg::done(int result) {
    // QDialog's accept and reject both end in done, so the placement is saved whether the text was
    // taken or cancelled.
    SaveWindowPlacement(this, kPlacementName);
    CDialog::done(result);
}

std::string CMLTextEditDlg::ChooseSaveFile() {
    QFileDialog dialog(this, tr("Save"), QString(), tr(kFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("txt");
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

std::string CMLTextEditDlg::ChooseLoadFile() {
    QFileDialog dialog(this, tr("Open"), QString(), tr(kFilter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

bool CMLTextEditDlg::ChoosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    // PrintText prints the whole text from its first page and knows no selection or page range, so
    // the dialog must not offer them.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

void CMLTextEditDlg::OnSave() {
    // The edit may hold newer text than m_strText, which is what gets written.
    UpdateData(true);
    const std::string path = ChooseSaveFile();
    if (!path.empty()) {
        CQNTextFile file;
        file.SetText(m_strText);
        if (file.Save(path) != 0)
            ShowMessage("Failed to save text file:\n\n" + path, "Export Error", MB_OK | MB_ICONEXCLAMATION);
    }
    m_Edit->setFocus();
}

void CMLTextEditDlg::OnLoad() {
    const std::string path = ChooseLoadFile();
    if (!path.empty()) {
        CQNTextFile file;
        // Any result but 0 is a failure; m_strText then keeps its text and nothing is pushed to
        // the edit.
        if (file.Load(path) != 0) {
            ShowMessage("Failed to load text file:\n\n" + path, "Export Error", MB_OK | MB_ICONEXCLAMATION);
        } else {
            m_strText = file.GetText();
            UpdateData(false);
        }
    }
    m_Edit->setFocus();
}

void CMLTextEditDlg::OnPrint() {
    UpdateData(true);
    QPrinter printer;
    if (!ChoosePrinter(printer))
        return;
    // Only a negative result is an error: an empty text gives 0 pages and no message.
    if (PrintText(printer, m_strText) < 0)
        ShowMessage("The text could not be printed.", "Print Error", MB_OK | MB_ICONEXCLAMATION);
}

std::vector<std::string> CMLTextEditDlg::PaginateText(const std::string& text, int pageHeight,
                                                      const std::function<int(const std::string&)>& heightOf) {
    std::vector<std::string> pages;
    size_t start = 0;
    while (start < text.size()) {
        // The height grows with the run, so the longest fitting run is found by bisection.
        size_t low = 1, high = text.size() - start;
        // With 10 characters left of which 6 fit, mid is 6 (fits), 8 (too high), then 7 (too
        // high), and low ends at 6. The + 1 rounds mid up; without it low 6 and high 7 would give
        // mid 6 for ever.
        while (low < high) {
            const size_t mid = (low + high + 1) / 2;
            if (heightOf(text.substr(start, mid)) <= pageHeight)
                low = mid;
            else
                high = mid - 1;
        }
        // A run of 1 is taken even when it is too high for the page, so start advances in each
        // round and the loop ends.
        pages.push_back(text.substr(start, low));
        start += low;
    }
    return pages;
}

int CMLTextEditDlg::PrintText(QPrinter& printer, const std::string& text) {
    // Leaves before the painter begins, so that an empty text starts no print job.
    if (text.empty())
        return 0;
    printer.setDocName(QApplication::applicationDisplayName());
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    // The painter's origin is already the corner of the printable area, so only the size is taken
    // from the paint rectangle.
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip;
    // Measures with the same rectangle, flags and font that drawText uses below, so a run that
    // fits here also fits when drawn. The font must therefore be set before the text is split.
    const auto heightOf = [&](const std::string& run) {
        return painter.boundingRect(page, flags, ToQt(run)).height();
    };
    const std::vector<std::string> pages = PaginateText(text, page.height(), heightOf);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Beginning the painter has already opened the first page, so a new one is asked for only
        // from the second on.
        if (i > 0 && !printer.newPage()) {
            printer.abort();
            painter.end();
            return -1;
        }
        painter.drawText(page, flags, ToQt(pages[i]));
    }
    painter.end();
    return int(pages.size());
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor, which links only this part of the library, takes in nothing else with it.
#include "moc_MLTextEditDlg.cpp"
