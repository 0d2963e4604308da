// The resizable sheet around the property pages of file entries: its Help button and F1 show
// the help topic of the page that is showing.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <string>

class CVRKHelpTopicDisplayer;

// A page of these sheets names its help topic.
class CFilePropHelpSource {
public:
    virtual ~CFilePropHelpSource() = default;
    virtual std::string GetHelpTopic() const = 0;
};

class CFilePropSheet : public CPropertySheet {
    Q_OBJECT
public:
    CFilePropSheet(const std::string& caption, CVRKHelpTopicDisplayer* help, QWidget* parent = nullptr);

    // The help topic of the page showing; empty when it names none.
    std::string ActiveHelpTopic() const;

protected:
    void OnHelp() override;

private:
    CVRKHelpTopicDisplayer* m_help;
};
