// What the five pages of the Build Settings sheet share: each edits one build configuration at
// a time, chosen in its own selector, and carries the buttons that add, remove and rename
// configurations. A page saves into the configuration it shows before it shows another, takes
// the sheet's current configuration when it becomes active and hands it on when it is left.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <string>

class CBuildConfig;
class CBuildConfigManager;
class CBuildConfigSelectorCombo;
class CBuildConfigTransactionManager;
class CDesignDoc;
class CSessionVariableManager;
class CVRKHelpTopicDisplayer;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// What the pages of one sheet work on.
struct CBuildSettingsContext {
    CBuildConfigManager* manager = nullptr;
    CBuildConfigTransactionManager* transactions = nullptr;
    // For names that hold session variables; none leaves them as they are.
    const CSessionVariableManager* variables = nullptr;
    CVRKHelpTopicDisplayer* help = nullptr;
    // The project, for the constants and the folder its paths are read against; none reads
    // them as they are.
    CDesignDoc* document = nullptr;
    // The configuration the sheet shows, carried from page to page; none when it opens.
    CBuildConfig* current = nullptr;
};

class CBuildSettingsPage : public CPropertyPage {
    Q_OBJECT
public:
    CBuildSettingsPage(const std::string& title, const char* helpTopic, CBuildSettingsContext& context);

    const char* GetHelpTopic() const { return m_helpTopic; }
    void ShowHelp() override;
    CBuildSettingsContext& GetContext() const { return m_context; }
    // The configuration the controls show.
    CBuildConfig* GetShownConfig() const { return m_pConfig; }
    CBuildConfigSelectorCombo* Selector() const { return m_selector; }
    QToolButton* AddButton() const { return m_add; }
    QToolButton* RemoveButton() const { return m_remove; }
    QToolButton* RenameButton() const { return m_rename; }

    void OnAddConfig();
    void OnRemoveConfig();
    void OnRenameConfig();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    // Saves the controls into the configuration they show.
    bool SavePage() { return UpdateData(true); }
    // Loads the controls from CONFIG and refreshes what depends on them.
    void LoadPage(CBuildConfig* config);

protected:
    // Moves the page's fields between its controls and CONFIG.
    virtual void Exchange(CDataExchange& dx, CBuildConfig& config) = 0;
    // After loading: enabled states and lists that follow the values.
    virtual void RefreshControls() {}
    // Checks the saved values when the page is left; false keeps the page.
    virtual bool Validate() { return true; }
    void DoDataExchange(CDataExchange& dx) final;

    // The area below the selector row where a page puts its controls.
    QVBoxLayout* Body() const { return m_body; }
    // A text field that completes file-system paths (folders only when asked).
    static void CompletePaths(QLineEdit* edit, bool foldersOnly);
    // A file chosen in an open-file dialog opened at START, or empty.
    std::string BrowseForFile(const std::string& title, const std::string& filter, const std::string& start);
    // Where a picker for VALUE (a path the page edits) opens: where the value points, read
    // against the project's folder (the file, else its nearest existing folder); with no value,
    // FALLBACK, else the project's folder.
    std::string PickerStart(const std::string& value,
                            const std::string& fallback = std::string()) const;
    // The text with the project's session variables replaced.
    std::string Expand(const std::string& text) const;

private:
    void OnConfigChanging(CBuildConfig* config);
    void OnConfigChanged(CBuildConfig* config);

    const char* m_helpTopic;
    CBuildSettingsContext& m_context;
    CBuildConfig* m_pConfig = nullptr;
    CBuildConfigSelectorCombo* m_selector;
    QToolButton* m_add;
    QToolButton* m_remove;
    QToolButton* m_rename;
    QVBoxLayout* m_body;
};
