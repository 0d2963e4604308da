// The argument grid of an action call: one row per argument of the action's definition, shown
// and edited as the argument's data type asks, and a row for the variable that receives the
// result. ApplyToAction checks the rows and writes them back into the call.
#pragma once

#include "platform/qt/PropertyGrid.h"

#include <string>
#include <vector>

class CActionTemplate;
class CVRKAction;

// A control of the screen whose script is edited: control arguments offer these names.
struct CScreenControlName {
    std::string m_strType;
    std::string m_strName;
};

class CQNActionSettingsGrid : public CPropertyGrid {
    Q_OBJECT
public:
    static constexpr int kControlId = 1731;
    static constexpr const char* kResultRow = "ResultVariable";

    explicit CQNActionSettingsGrid(QWidget* parent = nullptr);

    // Keeps the call, its definition and the screen's controls (none of them owned) and fills
    // the grid; false without a call or a definition.
    bool Create(CVRKAction* action, const CActionTemplate* definition,
                const std::vector<CScreenControlName>* controls = nullptr);
    void SetAction(CVRKAction* action) { m_pAction = action; }
    void SetTemplate(const CActionTemplate* definition) { m_pTemplate = definition; }
    // Adds the rows; nothing without a call or a definition.
    void Populate();
    // Checks every row in argument order and writes the values into the call; at the first
    // value that fails, false with the check's message, the call holding the values before it.
    bool ApplyToAction(std::string& message);
    // The first row of a required argument that holds no value (nothing, or an empty string
    // literal), or null.
    CPropertyGridItem* FindEmptyRequiredRow() const;

    // The names a control argument of the data type offers: the last matching control first.
    static std::vector<std::string> ControlNames(const std::vector<CScreenControlName>& controls,
                                                 const std::string& dataType);
    static bool IsControlType(const std::string& dataType);

private:
    CPropertyGridItem* FindArgumentRow(const std::string& name) const;

    CVRKAction* m_pAction = nullptr;
    const CActionTemplate* m_pTemplate = nullptr;
    const std::vector<CScreenControlName>* m_pControls = nullptr;
};
