/*
 * Edits a scrolling text that takes its content from a file or from text typed here. The file path
 * and the body are two separate messages, both loaded and saved for the picker's language
 * whichever source is chosen. ApplySource enables the widgets of the chosen source, at the start
 * and after each click on a source button. Browse and Import both ask m_chooseFile for a path, but
 * Browse keeps the path while Import keeps the file's content.
 */
#include "screenedit/ui/CustCtrlScrollingTextPropDlg.h"

#include "common/ui/VRKEdit.h"
#include "model/base/StaticLanguageManager.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/ScrollTextFileDialog.h"
#include "screens/VRKCtrlScrollingText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kHtmlFilter = QStringLiteral("HTML Files (*.htm *.html)");
const QString kTextFilter = QStringLiteral("Text Files (*.txt *.text)");
const QString kAllFilter = QStringLiteral("All Files (*)");

} // namespace

CCustCtrlScrollingTextPropDlg::CCustCtrlScrollingTextPropDlg(CVRKCtrlScrollingText& control, CVRKScreenBase* screen,
                                                             QWidget* parent)
    : CCustCtrlPropDlg(control, screen, "CUSTOM_SCROLLABLE_TEXT_PROPERTIES", true, parent),
      m_nIsHTML(control.GetIsHTML()), m_nSpecifyType(control.GetSpecifyType()), m_strBodyID(control.GetMessageID()),
      m_strFileID(control.GetFileMessageID()) {
    // Joins the filters with two semicolons, the separator Qt file dialogs expect between them.
    m_chooseFile = [this](const QStringList& filters) {
        return GetOpenFileName(this, QStringLiteral("Open"), QString(), filters.join(";;"));
    };
    auto* type = new QHBoxLayout;
    m_plain = new QRadioButton(QStringLiteral("Plain text"), this);
    m_html = new QRadioButton(QStringLiteral("HTML"), this);
    type->addWidget(m_plain);
    type->addWidget(m_html);
    auto* typeGroup = new QWidget(this);
    // Setting the layout makes this widget the parent of both buttons. Qt keeps radio buttons with
    // one parent exclusive, so without the two group widgets a click on HTML would clear the
    // chosen source.
    typeGroup->setLayout(type);
    Settings()->addRow(QStringLiteral("Text type:"), typeGroup);
    auto* source = new QHBoxLayout;
    // Indexed by the source constants, so the place in m_sources is also the value exchanged as
    // m_nSpecifyType.
    m_sources[kFromFile] = new QRadioButton(QStringLiteral("Load from file"), this);
    m_sources[kSpecifyNow] = new QRadioButton(QStringLiteral("Specify now"), this);
    for (QRadioButton* button : m_sources) {
        source->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this] { ApplySource(); });
    }
    auto* sourceGroup = new QWidget(this);
    sourceGroup->setLayout(source);
    Settings()->addRow(QStringLiteral("Screen text:"), sourceGroup);
    AddTextBox("File:", "");
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setToolTip(QStringLiteral("Browse for file"));
    Settings()->addRow(m_browse);
    m_body = new QPlainTextEdit(this);
    Settings()->addRow(QStringLiteral("Text:"), m_body);
    m_import = new QPushButton(QStringLiteral("Import..."), this);
    m_import->setToolTip(QStringLiteral("Import text from file"));
    Settings()->addRow(m_import);
    connect(m_browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(m_import, &QPushButton::clicked, this, [this] { Import(); });
}

// The only single-line box holds the file path, so the index is ignored. The body is reached
// through m_strBodyID.
std::string CCustCtrlScrollingTextPropDlg::MessageID(size_t) const { return m_strFileID; }

bool CCustCtrlScrollingTextPropDlg::OnInitDialog() {
    const bool result = CCustCtrlPropDlg::OnInitDialog();
    // Comes after the base call because ApplySource reads the source back from the buttons, which
    // must already show the control's value.
    ApplySource();
    return result;
}

void CCustCtrlScrollingTextPropDlg::ExchangeSettings(CDataExchange& dx) {
    CCustCtrlPropDlg::ExchangeSettings(dx);
    DDX_Radio(dx, {m_plain, m_html}, m_nIsHTML);
    DDX_Radio(dx, {m_sources[kFromFile], m_sources[kSpecifyNow]}, m_nSpecifyType);
}

void CCustCtrlScrollingTextPropDlg::ExchangeLanguageTexts(bool save) {
    // The base version is not called: it would save TextBox(0), here the file path, under the
    // control's own message, which holds the body.
    CStaticLanguageManager* texts = SelectPickerLanguage();
    if (!texts)
        return;
    if (save) {
        texts->SetMessage(m_strFileID, FromQt(TextBox(0)->text()));
        SaveLines(m_body, *texts, m_strBodyID);
    } else {
        TextBox(0)->setText(ToQt(ShownText(*texts, m_strFileID)));
        LoadLines(m_body, *texts, m_strBodyID);
    }
}

void CCustCtrlScrollingTextPropDlg::ApplySource() {
    // Brings m_nSpecifyType up to date with the click before it is tested. Disabled boxes keep
    // their content, so switching the source back and forth loses nothing.
    UpdateData(true);
    const bool fromFile = m_nSpecifyType == kFromFile;
    EnableTextBox(0, fromFile);
    m_browse->setEnabled(fromFile);
    m_body->setEnabled(!fromFile);
    m_import->setEnabled(!fromFile);
}

QStringList CCustCtrlScrollingTextPropDlg::Filters() const {
    return m_nIsHTML ? QStringList{kHtmlFilter, kTextFilter, kAllFilter} : QStringList{kTextFilter, kHtmlFilter, kAllFilter};
}

void CCustCtrlScrollingTextPropDlg::Browse() {
    // Filters depends on m_nIsHTML, which follows the radio buttons only after this call. With
    // HTML just picked, the HTML filter then comes first.
    UpdateData(true);
    const std::string path = m_chooseFile(Filters());
    if (path.empty())
        return;
    TextBox(0)->setText(ToQt(path));
    UpdateData(true);
}

void CCustCtrlScrollingTextPropDlg::Import() {
    UpdateData(true);
    const std::string path = m_chooseFile(Filters());
    if (path.empty())
        return;
    std::string text;
    // On failure the text box keeps its old content.
    if (!ImportScrollTextFile(path, text))
        return;
    // Leaves bare line feeds, the form LoadLines also gives the box; SaveLines adds the CRs when
    // the text is stored.
    std::erase(text, '\r');
    m_body->setPlainText(ToQt(text));
    UpdateData(true);
}

void CCustCtrlScrollingTextPropDlg::ApplyToControl(CVRKCtrlScrollingText& control) const {
    // Only the flags are written; the path and the body are already in the language tables.
    ApplyCommon(control);
    control.SetIsHTML(m_nIsHTML);
    control.SetSpecifyType(m_nSpecifyType);
}
