// The windowed prompt: each message is a modal Qt message box over the owner window.
#pragma once

#include "platform/Prompt.h"

#include <QPointer>
#include <QWidget>

class CQtPrompt : public CPrompt {
public:
    // The window that owns the message boxes; without one the active window does.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;

private:
    QPointer<QWidget> m_owner;
};
