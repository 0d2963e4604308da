// The Skin page of the Project Settings sheet: whether the setup's windows are drawn with a
// skin, the skin file and, for skins that offer several, its colour scheme (sub-style).
#pragma once

#include "platform/qt/PropertySheet.h"

#include <functional>
#include <string>
#include <vector>

class CVRKHelpTopicDisplayer;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CProjectSkinsPage : public CPropertyPage {
    Q_OBJECT
public:
    CProjectSkinsPage(bool useSkin, const std::string& skinFile, const std::string& subStyle,
                      CVRKHelpTopicDisplayer* help = nullptr);

    void GetSkinSettings(bool& useSkin, std::string& skinFile, std::string& subStyle) const;

    // Reads a skin file's colour schemes; tests give their own.
    std::function<void(const std::string& file, std::vector<std::string>& schemes)> m_readSchemes;
    // Asks for a skin file (title, filter, start folder); empty for Cancel. Tests give their own.
    std::function<std::string(const std::string&, const std::string&, const std::string&)> m_chooseFile;

    QCheckBox* SkinCheck() const { return m_useSkin; }
    QLineEdit* FileEdit() const { return m_file; }
    QComboBox* SubStyleList() const { return m_subStyles; }
    const std::string& GetSubStyle() const { return m_strSubStyle; }
    void ShowHelp() override;
    void OnBrowse();

    bool OnInitDialog() override;
    bool OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void EnableControls();
    // Lists the skin's sub-styles after the empty item and selects the first that begins with
    // WANTED (ignoring case); none makes the sub-style empty.
    void FillSubStyles(const std::string& wanted);

    CVRKHelpTopicDisplayer* m_help;
    int m_bUseSkin;
    std::string m_strSkinFile;
    std::string m_strSubStyle;
    QCheckBox* m_useSkin;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QComboBox* m_subStyles;
};
