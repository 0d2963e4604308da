// The list of the project's build configurations by name, sorted, each entry holding its
// configuration. Pages that edit one configuration at a time follow it: configChanging asks
// them to save into the configuration they show (the list is about to drop down, or the
// selection moves by keyboard on the closed list), configChanged to load the new one.
#pragma once

#include <QComboBox>
#include <string>

class CBuildConfig;
class CBuildConfigManager;

class CBuildConfigSelectorCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CBuildConfigSelectorCombo(QWidget* parent = nullptr);

    // Lists every configuration of MANAGER (sorted by name, ignoring case) and selects the
    // first entry without a notification.
    void Fill(const CBuildConfigManager* manager);
    CBuildConfig* GetSelectedConfig() const;
    CBuildConfig* ConfigAt(int index) const;
    int IndexOf(const CBuildConfig* config) const;
    // Selects CONFIG's entry (the first when it is not listed) and sends configChanged; nothing
    // for null or an empty list.
    void SelectConfig(const CBuildConfig* config);
    // Selects the entry named NAME ignoring case (else the first) and sends configChanged.
    void SelectConfigByName(const std::string& name);
    // Adds an entry at its sorted place; returns its index.
    int AddConfig(CBuildConfig* config);
    // Removes CONFIG's entry quietly; the selection stays on the configuration it showed.
    void RemoveConfig(const CBuildConfig* config);
    // Puts CONFIG's entry at the sorted place of its (new) name and selects it quietly.
    void UpdateConfigName(CBuildConfig* config);
    // The configuration whose entry was last selected and announced.
    CBuildConfig* GetShownConfig() const { return m_shown; }
    // Selects an entry quietly, without any notification.
    void SetCurrentQuietly(int index);

    void showPopup() override;

signals:
    // Save into CONFIG (the one the pages show).
    void configChanging(CBuildConfig* config);
    // Load CONFIG (null when nothing is selected).
    void configChanged(CBuildConfig* config);

private:
    void OnIndexChanged(int index);
    void Announce();
    CBuildConfig* m_shown = nullptr;
    bool m_quiet = false;
};
