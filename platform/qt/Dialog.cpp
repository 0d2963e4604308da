/*
 * Runs a dialog from its one-time set-up to its result code. DoModal and showEvent both go through
 * EnsureInitialized, so modal and modeless dialogs are filled before they appear. Qt's accept and
 * reject arrive at OnOK and OnCancel, and OnOK closes only after UpdateData has saved every
 * control.
 */
#include "platform/qt/Dialog.h"

#include "platform/qt/MnemonicLabels.h"
#include "platform/qt/QtText.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QTimer>

CDialog::CDialog(QWidget* parent) : QDialog(parent) {}

int CDialog::DoModal() {
    EnsureInitialized();
    return exec();
}

void CDialog::EndDialog(int result) {
    // done does not call accept or reject, so ending the dialog from OnOK or OnCancel does not
    // lead back into them.
    done(result);
}

void CDialog::EnsureInitialized() {
    if (m_initialized)
        return;
    // Set before OnInitDialog, so a show or another EnsureInitialized call made from there does
    // not start the set-up again.
    m_initialized = true;
    OnInitDialog();
    // Comes after OnInitDialog so that labels made or filled there are linked too.
    LinkMnemonicLabels(this);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(saveAndValidate);
    try {
        DoDataExchange(dx);
    } catch (const CDataExchangeFailure& failure) {
        ShowMessage(failure.what(), FromQt(windowTitle()), MB_OK | MB_ICONEXCLAMATION);
        if (failure.m_control)
            failure.m_control->setFocus();
        return false;
    }
    return true;
}

void CDialog::OnOK() {
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::showEvent(QShowEvent* event) {
    EnsureInitialized();
    QDialog::showEvent(event);
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
            const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
            const bool help = box ? box->buttonRole(button) == QDialogButtonBox::HelpRole
                                  : button->objectName() == QLatin1String("IDHELP");
            // findChildren also reaches buttons inside child dialogs; the window test leaves those
            // out.
            if (help && button->window() == this && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        }
    QDialog::keyPressEvent(event);
}

void CDialog::SetTimer(int id, int periodMs) {
    // A new id gives a null pointer here. An existing timer is only restarted, since connecting it
    // again would call OnTimer twice per period.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->start(periodMs);
}

void CDialog::KillTimer(int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    delete it->second;
    m_timers.erase(it);
}
