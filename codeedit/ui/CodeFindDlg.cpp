#include "codeedit/ui/CodeFindDlg.h"

#include "codeedit/ui/CodeSenseCtrl.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// What is searched for and put in is the script's own text: a UTF-8 script's boxes take every
// character, a code page 1252 script's only those the code page holds (the program's other
// boxes hold only those in any case; a validator of the box's own keeps that guard off).
class CScriptTextValidator : public QValidator {
public:
    CScriptTextValidator(const CCodeSenseCtrl& editor, QLineEdit* box) : QValidator(box), m_editor(editor) {
        connect(box, &QLineEdit::inputRejected, box, [box] {
            QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
                               tr("This script is saved in Windows code page 1252, which cannot hold that "
                                  "character."),
                               box);
        });
    }
    State validate(QString& input, int&) const override { return m_editor.CanHold(input) ? Acceptable : Invalid; }

private:
    const CCodeSenseCtrl& m_editor;
};

}  // namespace

CCodeFindDlg::CCodeFindDlg(CCodeSenseCtrl* editor, bool replace) : CDialog(editor), m_editor(editor) {
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    auto* form = new QFormLayout;
    m_find = new QLineEdit(this);
    m_find->setValidator(new CScriptTextValidator(*editor, m_find));
    form->addRow(tr("Fi&nd what:"), m_find);
    if (replace) {
        m_replace = new QLineEdit(this);
        m_replace->setValidator(new CScriptTextValidator(*editor, m_replace));
        form->addRow(tr("Re&place with:"), m_replace);
    }
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_matchCase->setChecked(editor->GetSetting(CS_CASESENSITIVE) != 0);
    m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);
    m_wholeWord->setChecked(editor->GetSetting(CS_WHOLEWORD) != 0);
    m_status = new QLabel(this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* findNext = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, [this] { FindNext(); });
    if (replace) {
        connect(buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
                [this] { Replace(); });
        connect(buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
                [this] { ReplaceAll(); });
    }
    connect(buttons->addButton(QDialogButtonBox::Close), &QPushButton::clicked, this, [this] { OnCancel(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_wholeWord);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    // The selected text is what the user most likely looks for.
    if (editor->hasSelectedText() && !editor->selectedText().contains('\n'))
        m_find->setText(editor->selectedText());
}

bool CCodeFindDlg::FindNext() {
    if (m_find->text().isEmpty())
        return false;
    m_editor->SetLastFind(m_find->text(), m_matchCase->isChecked(), m_wholeWord->isChecked());
    const bool found = m_editor->FindNextMatch(m_find->text(), m_matchCase->isChecked(),
                                               m_wholeWord->isChecked(), true);
    m_status->setText(found ? QString() : tr("\"%1\" was not found.").arg(m_find->text()));
    return found;
}

bool CCodeFindDlg::SelectionIsMatch() const {
    if (!m_editor->hasSelectedText())
        return false;
    const QString selected = m_editor->selectedText();
    return selected.compare(m_find->text(), m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

void CCodeFindDlg::Replace() {
    if (m_replace && SelectionIsMatch())
        m_editor->replaceSelectedText(m_replace->text());
    FindNext();
}

int CCodeFindDlg::ReplaceAll() {
    if (!m_replace || m_find->text().isEmpty())
        return 0;
    int count = 0;
    m_editor->beginUndoAction();
    m_editor->SetSel({{0, 0}, {0, 0}}, false);
    while (m_editor->FindNextMatch(m_find->text(), m_matchCase->isChecked(), m_wholeWord->isChecked(),
                                   false)) {
        m_editor->replaceSelectedText(m_replace->text());
        ++count;
    }
    m_editor->endUndoAction();
    m_status->setText(tr("%1 replaced.").arg(count));
    return count;
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_CodeFindDlg.cpp"
