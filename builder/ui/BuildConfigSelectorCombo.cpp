/*
 * Keeps a sorted list of configurations and tells its listeners when to save the old one and load
 * the new one. m_shown remembers the configuration being left, because Qt reports a change after
 * the index has moved. m_quiet makes OnIndexChanged ignore changes the code makes itself; the
 * Select methods then announce the result explicitly.
 */
#include "builder/ui/BuildConfigSelectorCombo.h"

#include "builder/config/BuildConfigManager.h"
#include "platform/TextCase.h"
#include "platform/qt/QtText.h"

#include <QSignalBlocker>

CBuildConfigSelectorCombo::CBuildConfigSelectorCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, &CBuildConfigSelectorCombo::OnIndexChanged);
}

void CBuildConfigSelectorCombo::Fill(const CBuildConfigManager* manager) {
    m_quiet = true;
    clear();
    if (manager)
        for (const auto& config : manager->GetConfigs())
            AddConfig(config.get());
    setCurrentIndex(count() ? 0 : -1);
    m_shown = GetSelectedConfig();
    m_quiet = false;
}

CBuildConfig* CBuildConfigSelectorCombo::ConfigAt(int index) const {
    // The pointer is stored as void* in AddConfig and must be read back as the same type. Index
    // -1, no selection, gives null.
    return index >= 0 && index < count() ? static_cast<CBuildConfig*>(itemData(index).value<void*>()) : nullptr;
}

CBuildConfig* CBuildConfigSelectorCombo::GetSelectedConfig() const { return ConfigAt(currentIndex()); }

int CBuildConfigSelectorCombo::IndexOf(const CBuildConfig* config) const {
    for (int i = 0; i < count(); ++i)
        if (ConfigAt(i) == config)
            return i;
    return -1;
}

int CBuildConfigSelectorCombo::AddConfig(CBuildConfig* config) {
    const std::string key = Latin1UpperCase(config->Name);
    int at = 0;
    // Goes past equal keys, so a new entry follows those with the same name. Adding "Profile" to
    // "Debug" and "Release" stops at index 1.
    while (at < count() && Latin1UpperCase(FromQt(itemText(at))) <= key)
        ++at;
    // Qt may change the current index on an insertion, for example when the list was empty.
    m_quiet = true;
    insertItem(at, ToQt(config->Name), QVariant::fromValue<void*>(config));
    m_quiet = false;
    return at;
}

void CBuildConfigSelectorCombo::UpdateConfigName(CBuildConfig* config) {
    const int old = IndexOf(config);
    m_quiet = true;
    if (old >= 0)
        removeItem(old);
    m_quiet = false;
    // The entry is removed and added again because a new name may sort elsewhere.
    SetCurrentQuietly(AddConfig(config));
}

void CBuildConfigSelectorCombo::RemoveConfig(const CBuildConfig* config) {
    const int index = IndexOf(config);
    if (index < 0)
        return;
    m_quiet = true;
    removeItem(index);
    // The removed entry may have been the current one, so m_shown must not keep pointing to it.
    m_shown = GetSelectedConfig();
    m_quiet = false;
}

void CBuildConfigSelectorCombo::SetCurrentQuietly(int index) {
    m_quiet = true;
    setCurrentIndex(index);
    m_shown = GetSelectedConfig();
    m_quiet = false;
}

void CBuildConfigSelectorCombo::SelectConfig(const CBuildConfig* config) {
    if (!config || count() == 0)
        return;
    const int index = IndexOf(config);
    SetCurrentQuietly(index >= 0 ? index : 0);
    // Announced even when the index did not change, where Qt would send nothing. No configChanging
    // is sent here.
    Announce();
}

void CBuildConfigSelectorCombo::SelectConfigByName(const std::string& name) {
    if (count() == 0)
        return;
    int index = 0;
    for (int i = 0; i < count(); ++i)
        if (ConfigAt(i) && Latin1UpperCase(ConfigAt(i)->Name) == Latin1UpperCase(name)) {
            index = i;
            break;
        }
    SetCurrentQuietly(index);
    Announce();
}

void CBuildConfigSelectorCombo::showPopup() {
    // Saves before the user can pick another entry.
    emit configChanging(m_shown);
    QComboBox::showPopup();
}

void CBuildConfigSelectorCombo::OnIndexChanged(int) {
    if (m_quiet)
        return;
    // A change by keyboard on the closed list saves the configuration shown until now first,
    // so that its edits are neither lost nor written into the newly selected one.
    emit configChanging(m_shown);
    // Updated only after configChanging, which needs the previous configuration.
    m_shown = GetSelectedConfig();
    Announce();
}

void CBuildConfigSelectorCombo::Announce() { emit configChanged(GetSelectedConfig()); }
