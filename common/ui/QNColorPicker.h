// A colour button: it shows its colour and, when pressed, offers its default colour or any
// other through the colour dialog. Values are Windows colour values (red in the low byte).
#pragma once

#include "platform/SystemColors.h"
#include "platform/qt/DataExchange.h"

#include <QToolButton>
#include <functional>
#include <optional>

class QMenu;

class CQNColorPicker : public QToolButton {
    Q_OBJECT
public:
    explicit CQNColorPicker(QWidget* parent = nullptr);

    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);
    COLORREF GetDefaultColor() const { return m_default; }
    void SetDefaultColor(COLORREF color) { m_default = color; }

    // Takes the default colour, as its menu entry does.
    void ChooseDefault();
    // Asks the colour dialog (or the installed chooser) for another colour.
    void ChooseOther();

    // How another colour is asked for: the current colour in, the chosen one out (none for
    // Cancel). Tests install their own; returns the one it replaces.
    using Chooser = std::function<std::optional<COLORREF>(COLORREF current, QWidget* parent)>;
    static Chooser InstallChooser(Chooser chooser);

signals:
    void colorChanged(COLORREF color);

private:
    void UpdateSwatch();
    COLORREF m_color = 0;
    COLORREF m_default = 0;
    QMenu* m_menu;
};

// Exchanges a colour picker's colour.
void DDX_ColorPicker(CDataExchange& dx, CQNColorPicker* picker, COLORREF& value);
