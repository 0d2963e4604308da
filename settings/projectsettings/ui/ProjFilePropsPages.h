// The two pages of the Project File Properties sheet: the project file's name with its
// descriptive texts (title, author, company, copyright, web and e-mail address, comments), and
// read-only facts about the file (size, times, the versions that created and last saved it).
// The pages only hold texts; ShowProjectFileProperties fills them and stores the editable ones.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <string>

class CVRKHelpTopicDisplayer;
class QLineEdit;
class QPlainTextEdit;

class CProjFilePropsGeneral : public CPropertyPage {
    Q_OBJECT
public:
    explicit CProjFilePropsGeneral(CVRKHelpTopicDisplayer* help = nullptr);

    std::string m_strFileName;
    std::string m_strTitle;
    std::string m_strAuthor;
    std::string m_strCompany;
    std::string m_strCopyright;
    std::string m_strURL;
    std::string m_strEmail;
    std::string m_strComments;

    QLineEdit* FileNameEdit() const { return m_fileName; }
    QLineEdit* AuthorEdit() const { return m_author; }
    QPlainTextEdit* CommentsEdit() const { return m_comments; }
    void ShowHelp() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    CVRKHelpTopicDisplayer* m_help;
    QLineEdit* m_fileName;
    QLineEdit* m_title;
    QLineEdit* m_author;
    QLineEdit* m_company;
    QLineEdit* m_copyright;
    QLineEdit* m_url;
    QLineEdit* m_email;
    QPlainTextEdit* m_comments;
};

class CProjFilePropsStats : public CPropertyPage {
    Q_OBJECT
public:
    explicit CProjFilePropsStats(CVRKHelpTopicDisplayer* help = nullptr);

    std::string m_strSize;
    std::string m_strCreated;
    std::string m_strModified;
    std::string m_strAccessed;
    std::string m_strCreatedVersion;
    std::string m_strSavedVersion;

    // The six read-only fields in the order above.
    QLineEdit* Field(int index) const { return m_fields[index]; }
    void ShowHelp() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    CVRKHelpTopicDisplayer* m_help;
    QLineEdit* m_fields[6];
};
