/*
 * Builds the widgets common to the question dialogs and routes the Yes and No clicks to virtual
 * handlers that a derived class fills in. DoDataExchange links the public message and check box
 * fields to their widgets, so the caller's values have to be in place before the dialog opens.
 */
#include "common/ui/QNQuestionDlgBase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CQNQuestionDlgBase::CQNQuestionDlgBase(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("Question"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    m_icon->setAlignment(Qt::AlignTop);
    top->addWidget(m_icon);
    m_message = new QLabel(this);
    m_message->setObjectName("IDC_MESSAGE");
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(300);
    m_message->setMinimumHeight(3 * m_message->fontMetrics().lineSpacing());
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(m_message, 1);
    layout->addLayout(top);
    m_dontAsk = new QCheckBox(tr("Do not ask me again"), this);
    m_dontAsk->setObjectName("IDC_DONT_ASK_AGAIN");
    layout->addWidget(m_dontAsk);
    // Kept as a member so that a derived constructor can append its own buttons after Yes and No.
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    m_yes = new QPushButton(tr("&Yes"), this);
    m_no = new QPushButton(tr("&No"), this);
    m_yes->setDefault(true);
    m_buttons->addWidget(m_yes);
    m_buttons->addWidget(m_no);
    layout->addLayout(m_buttons);
    // The virtual is called at click time, so the derived handler runs although the connection is
    // made in the base constructor.
    connect(m_yes, &QPushButton::clicked, this, [this] { OnYes(); });
    connect(m_no, &QPushButton::clicked, this, [this] { OnNo(); });
}

void CQNQuestionDlgBase::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_dontAsk, m_bDontAskAgain);
    DDX_Text(dx, m_message, m_strMessage);
}
