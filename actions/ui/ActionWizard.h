// The action wizard: page 1 picks an action by category, page 2 fills its arguments in the
// argument grid. The sheet ends with Finish once the call holds the chosen action and values.
#pragma once

#include "actions/ui/QNActionSettingsGrid.h"
#include "common/ui/QNResizePropSheet.h"
#include "platform/qt/PropertySheet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CActionLinkLabel;
class CActionTemplate;
class CVRKAction;
class QComboBox;
class QLabel;
class QListWidget;

using ActionCatalogue = std::vector<std::unique_ptr<CActionTemplate>>;

// The category of an action name: the text before its last "."; of that, the text before its
// last ":" when it holds one.
std::string ActionCategory(const std::string& name);

// The side image of both pages, drawn scaled to its area.
class CActionWizardImage : public QWidget {
    Q_OBJECT
public:
    explicit CActionWizardImage(QWidget* parent = nullptr);
    bool Load(const std::string& path);
    bool HasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

class CActWizSelectActionPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr const char* kAllActions = "All Actions";
    static constexpr const char* kPluginSuffix = " (plugin)";

    CActWizSelectActionPage();

    // Set by the owner before the sheet opens.
    CVRKAction* m_pAction = nullptr;
    const ActionCatalogue* m_pTemplates = nullptr;
    std::string m_strImagePath;
    std::function<void(const std::string&)> m_pfnLinkHandler;
    std::function<void(const std::string&)> m_pfnActionHelp;
    std::vector<std::string> m_ExcludedCategories;
    // The category chosen last time (kept by the owner between runs), or null.
    std::string* m_pLastCategory = nullptr;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;

    void FillCategories();
    void FillActions();
    void ShowSelection();
    void SelectCurrent();

    QComboBox* GetCategoryList() const { return m_pCategories; }
    QListWidget* GetActionList() const { return m_pActions; }
    CActionLinkLabel* GetLink() const { return m_pLink; }
    QLabel* GetDescription() const { return m_pDescription; }
    CActionWizardImage* GetImage() const { return m_pImage; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsExcluded(const std::string& category) const;
    const CActionTemplate* FindTemplate(const std::string& name) const;
    const CActionTemplate* SelectedTemplate() const;
    bool TakeSelection();
    void OnDoubleClick();

    CActionWizardImage* m_pImage;
    QComboBox* m_pCategories;
    QListWidget* m_pActions;
    CActionLinkLabel* m_pLink;
    QLabel* m_pDescription;
    std::string m_strNameAtActivation;
};

class CActWizSettingsPage : public CPropertyPage {
    Q_OBJECT
public:
    CActWizSettingsPage();

    CVRKAction* m_pAction = nullptr;
    const ActionCatalogue* m_pTemplates = nullptr;
    std::string m_strImagePath;
    std::function<void(const std::string&)> m_pfnLinkHandler;
    std::function<void(const std::string&)> m_pfnActionHelp;
    const std::vector<CScreenControlName>* m_pControls = nullptr;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;

    CQNActionSettingsGrid* GetGrid() const { return m_pGrid; }
    CActionLinkLabel* GetLink() const { return m_pLink; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const CActionTemplate* FindTemplate() const;

    CActionWizardImage* m_pImage;
    CActionLinkLabel* m_pLink;
    CQNActionSettingsGrid* m_pGrid = nullptr;
    const CActionTemplate* m_pTemplate = nullptr;
};

// What the owner gives the wizard.
struct CActionWizardInputs {
    const ActionCatalogue* templates = nullptr;
    // The side image; the Data folder's "aw.jpi" when empty.
    std::string imagePath;
    std::function<void(const std::string&)> linkHandler;
    std::function<void(const std::string&)> actionHelp;
    std::vector<std::string> excludedCategories;
    std::string* lastCategory = nullptr;
    const std::vector<CScreenControlName>* controls = nullptr;
};

// The nine screen-control categories that the script editor's wizard leaves out.
extern const std::vector<std::string> kScriptEditorExcludedCategories;

// The wizard's sheet: captioned "Action Properties: " and the chosen action's name, resizable, in
// wizard mode, with the two pages set up from the inputs. In the script editor the screen-control
// categories are left out.
class CActionWizardSheet : public CQNResizePropSheet {
    Q_OBJECT
public:
    CActionWizardSheet(CVRKAction& action, const CActionWizardInputs& inputs, QWidget* parent = nullptr);
    CActWizSelectActionPage& SelectPage() { return *m_select; }
    CActWizSettingsPage& SettingsPage() { return *m_settings; }

private:
    // Owned by the sheet, as its pages.
    CActWizSelectActionPage* m_select;
    CActWizSettingsPage* m_settings;
};

// Runs the wizard on the call in a resizable sheet captioned "Action Properties: " and the
// action's name; true when it ended with Finish.
bool RunActionWizard(CVRKAction& action, const CActionWizardInputs& inputs, QWidget* parent = nullptr);
