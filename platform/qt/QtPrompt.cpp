#include "platform/qt/QtPrompt.h"

#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <map>

namespace {

// A message box that opens centred on the window it speaks for, kept on that window's screen.
class CCentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
        const QRect area = GetWorkArea(anchor ? anchor : this);
        const QRect over = anchor && anchor->isVisible() ? anchor->frameGeometry() : area;
        const QSize size = frameGeometry().size();
        QPoint place = over.center() - QPoint(size.width() / 2, size.height() / 2);
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
        move(place);
    }
};

QMessageBox::StandardButton ButtonFor(int answer) {
    switch (answer) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconFor(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int CQtPrompt::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    // The dialog the user works in speaks, else the active window, else the program's owner.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner)
        owner = m_owner;
    CCentredMessageBox box(IconFor(type), ToQt(caption.empty() ? QApplication::applicationName().toStdString() : caption),
                    ToQt(text), QMessageBox::NoButton, owner);
    std::map<QAbstractButton*, int> answers;
    const std::vector<int> offered = PromptButtons(type);
    for (int answer : offered)
        answers[box.addButton(ButtonFor(answer))] = answer;
    box.setDefaultButton(ButtonFor(PromptDefaultAnswer(type)));
    // Escape answers Cancel where there is one, and OK in a box that has nothing else; a
    // Yes/No or Abort/Retry/Ignore box has to be answered with a button.
    for (int answer : offered)
        if (answer == IDCANCEL || offered.size() == 1)
            box.setEscapeButton(box.button(ButtonFor(answer)));
    box.exec();
    auto it = answers.find(box.clickedButton());
    if (it != answers.end())
        return it->second;
    return offered.size() == 1 ? IDOK : IDCANCEL;
}
