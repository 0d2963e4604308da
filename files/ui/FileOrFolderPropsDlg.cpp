/*
 * Asks the user to choose between two kinds of item with a pair of radio buttons. The constructor
 * builds the buttons, and DoDataExchange ties them to m_nChoice, whose value on opening selects
 * the default button. The caller should use the choice only when the dialog was closed with OK.
 */
#include "files/ui/FileOrFolderPropsDlg.h"

#include "platform/qt/DataExchange.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

CFileOrFolderPropsDlg::CFileOrFolderPropsDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("File or Folder Reference"));
    setWindowIcon(QApplication::windowIcon());
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* text = new QLabel(tr("Both files and folder references were selected. Which kind of item would you "
                               "like to edit?"),
                            this);
    text->setWordWrap(true);
    // The access keys differ, F here and O below, because both labels start with the same letter.
    m_choices[0] = new QRadioButton(tr("&File properties"), this);
    m_choices[1] = new QRadioButton(tr("F&older reference properties"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(text);
    right->addWidget(m_choices[0]);
    right->addWidget(m_choices[1]);
    layout->addLayout(right, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
}

void CFileOrFolderPropsDlg::DoDataExchange(CDataExchange& dx) {
    // A button's position in this list is its number in m_nChoice, so the order must stay files
    // first, folder references second, the same as in m_choices.
    DDX_Radio(dx, {m_choices[0], m_choices[1]}, m_nChoice);
}
