// The Theme page of the Customize dialog: the looks of the design window itself (not of the
// setups it builds). Each choice goes at once into the designer's preferences, which are saved,
// and the window applies it; closing the dialog in any way keeps it.
#pragma once

#include <QWidget>

#include <functional>

class CPreferences;
class QComboBox;

class CCustomizeThemePage : public QWidget {
    Q_OBJECT
public:
    // Shows the preferences' looks; APPLYLOOKS makes the window take the looks of the
    // preferences (none: nothing to apply to).
    CCustomizeThemePage(CPreferences& prefs, std::function<void()> applyLooks, QWidget* parent = nullptr);

    QComboBox* PaintList() const { return m_paint; }
    QComboBox* DockingPaneList() const { return m_docking; }
    QComboBox* TaskPanelList() const { return m_taskPanel; }
    QComboBox* AnimationList() const { return m_animation; }

private:
    // Stores the list's new value (only that list's: an out-of-range value of another list
    // stays until the user chooses there), saves the preferences and applies them.
    void OnListChanged(QComboBox* list);

    CPreferences& m_prefs;
    std::function<void()> m_applyLooks;
    QComboBox* m_paint;
    QComboBox* m_docking;
    QComboBox* m_taskPanel;
    QComboBox* m_animation;
};
