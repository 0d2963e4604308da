/*
 * Hosts the screen editor canvas in a property page and keeps the widgets around it in step with
 * it. Commands run from the buttons, the Insert menu and the control list into the canvas; its
 * notices come back through OnCanvasNotice, which updates the Delete button, the list, the readout
 * and the add hint. The language edited is kept in the document and copied from there to the
 * picker and the screen's language manager. Signals are blocked wherever code sets the list or the
 * picker, so that such changes are not taken for a user's choice.
 */
#include "screenedit/ui/ScreenPropsCustom.h"

#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "screenedit/ui/ScreenEditorWnd.h"
#include "screens/VRKScreenBase.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The Insert menu: its items and the toolbox names they put the canvas in add mode for.
struct CInsertItem {
    // Stored as the menu action's data; the action's handler goes by the tool name instead.
    int command;
    const char* text;
    const char* tool;
};
// The menu shows the rows in this order. Text and tool name are separate because they can differ,
// as with Banner, which puts the canvas in add mode for Billboard.
constexpr CInsertItem kInsertItems[] = {
    {33129, "Banner", "Billboard"},      {33106, "Button", "PushButton"},
    {33093, "Check box", "CheckBox"},    {33094, "Combo box", "ComboBox"},
    {33097, "Edit", "Edit"},             {33098, "Group box", "GroupBox"},
    {33101, "List box", "ListBox"},      {33105, "Progress bar", "ProgressBar"},
    {33108, "Radio button", "RadioButton"}, {33109, "Scrollable text", "ScrollableText"},
    {33110, "Select package tree", "SelectionTree"}, {33111, "Text", "Text"},
};

// ShowRect pairs these by position with left, top, width and height, so the order of the two
// arrays must agree.
constexpr const char* kReadoutLabels[] = {"X: ", "Y: ", "W: ", "H: "};

// Lets BUTTON narrow below the style's usual button width down to what its text needs, so that
// the crowded row along the bottom fits a small screen.
void AllowNarrowButton(QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.rect = QRect(0, 0, 200, button->sizeHint().height());
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // A letter's width of air on either side keeps the text off the frame.
    const QFontMetrics metrics = button->fontMetrics();
    const int text = metrics.size(Qt::TextShowMnemonic, button->text()).width() + 2 * metrics.horizontalAdvance(QLatin1Char('x'));
    // The 200 wide probe shows what the frame takes. If the contents come out 180 wide, the frame
    // takes 20, and a text needing 40 gives a minimum width of 60.
    button->setMinimumWidth(text + option.rect.width() - contents.width());
    // A push button's usual policy treats its size hint as the least width; Preferred lets the
    // layout shrink it to the minimum set above.
    button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
}

// The readout is refreshed while a rectangle is being tracked, so a label whose text has not
// changed is left alone.
void SetTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

} // namespace

CScreenPropsCustom::CScreenPropsCustom(CVRKScreenBase* screen) : CPropertyPage("Custom"), m_pScreen(screen) {
    setObjectName(QStringLiteral("ScreenPropsCustom"));
    CDesignDoc* document = CDesignDoc::GetCurrent();
    // Without a current document the canvas gets null for the packages. It is created without a
    // parent and gets one when the page's layouts take it in.
    m_canvas = new CScreenEditorWnd(screen, document ? &document->m_Packages : nullptr, 497, 362);
    m_canvas->setObjectName(QStringLiteral("ScreenEdit"));

    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Screen"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_canvas, 1);
    m_addHint = new QLabel(this);
    m_addHint->setObjectName(QStringLiteral("AddHint"));
    m_addHint->hide();
    groupLayout->addWidget(m_addHint);
    layout->addWidget(group, 1);

    auto* bottom = new QHBoxLayout;
    m_insert = new QPushButton(tr("Insert"), this);
    m_insert->setToolTip(tr("Add a new item"));
    m_controls = new QComboBox(this);
    m_controls->setObjectName(QStringLiteral("ControlList"));
    m_edit = new QPushButton(tr("Edit..."), this);
    m_edit->setToolTip(tr("Edit the selected item"));
    m_delete = new QPushButton(tr("Delete"), this);
    m_delete->setToolTip(tr("Delete the selected item"));
    // Must come after the texts are set, since each minimum width is measured from the button's
    // own text.
    for (QPushButton* button : {m_insert, m_edit, m_delete})
        AllowNarrowButton(button);
    bottom->addWidget(m_insert);
    bottom->addWidget(m_controls, 1);
    bottom->addWidget(m_edit);
    bottom->addWidget(m_delete);
    for (int i = 0; i < 4; ++i) {
        m_readout[i] = new QLabel(QString::fromLatin1(kReadoutLabels[i]), this);
        m_readout[i]->setMinimumWidth(50);
        bottom->addWidget(m_readout[i]);
    }
    bottom->addWidget(new QLabel(tr("Language:"), this));
    m_language = new CLanguageSelectorComboBox(this);
    bottom->addWidget(m_language);
    layout->addLayout(bottom);

    connect(m_insert, &QPushButton::clicked, this, [this] {
        // The menu is a child of the page, but exec returns only once it has closed, so deleting
        // it here keeps repeated clicks from piling up menus.
        std::unique_ptr<QMenu> menu(CreateInsertMenu());
        menu->exec(m_insert->mapToGlobal(m_insert->rect().topRight()));
    });
    // The activated signal comes from the user's choices only, not from setCurrentIndex.
    connect(m_controls, &QComboBox::activated, this, &CScreenPropsCustom::OnControlListChoice);
    connect(m_edit, &QPushButton::clicked, this, &CScreenPropsCustom::EditSelected);
    connect(m_delete, &QPushButton::clicked, this, &CScreenPropsCustom::DeleteSelected);
    connect(m_canvas, &CScreenEditorWnd::notified, this, &CScreenPropsCustom::OnCanvasNotice);
    connect(m_language, &CLanguageSelectorComboBox::languageChanged, this, [this] {
        // Reading the choice makes it the current editing language, which the canvas then draws.
        m_language->GetSelectedLanguage();
        m_canvas->RefreshLanguage();
    });
    // Nothing is selected at first: the readout shows bare, greyed labels and there is nothing to
    // delete.
    ShowRect(nullptr);
    m_delete->setEnabled(false);
}

std::string CScreenPropsCustom::HelpTopic() const {
    return m_pScreen && m_pScreen->GetType() == SCREEN_TYPE_CUSTOM_PROGRESS ? "CUSTOM_PROGRESS_SCREEN_PROPERTIES"
                                                                           : "CUSTOM_SCREEN_PROPERTIES";
}

void CScreenPropsCustom::ShowHelp() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic(HelpTopic());
}

void CScreenPropsCustom::SelectCurrentLanguage() {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!document)
        return;
    // Before any language was chosen the picker shows the default one: reading it makes it the
    // language edited, so the canvas draws that language's texts and not their message IDs.
    if (document->m_CurrentLanguage.m_nPrimary == -1)
        m_language->GetSelectedLanguage();
    // If reading the picker has set no language either, picker and screen stay as they are.
    if (document->m_CurrentLanguage.m_nPrimary == -1)
        return;
    const CVRKLanguageMap& current = document->m_CurrentLanguage;
    // Without the block, selecting in the picker would raise languageChanged, whose handler reads
    // the choice back and redraws the canvas.
    const QSignalBlocker block(m_language);
    m_language->SelectLanguage(current.m_nPrimary, current.m_secondary);
    if (m_pScreen)
        m_pScreen->GetLanguageManager().SelectLanguage(current.m_nPrimary, current.m_secondary);
}

bool CScreenPropsCustom::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        const QSignalBlocker block(m_language);
        // The picker is attached before SelectCurrentLanguage runs, because that function reads
        // from it and selects in it.
        m_language->Attach(*document);
    }
    SelectCurrentLanguage();
    FillControlList();
    return true;
}

bool CScreenPropsCustom::OnSetActive() {
    // Language and screen size are kept outside this page, so both are taken anew each time it
    // becomes active.
    SelectCurrentLanguage();
    m_canvas->RefreshLanguage();
    if (m_pScreen)
        m_canvas->SetScreenSize(m_pScreen->GetStyle().m_nScreenWidth, m_pScreen->GetStyle().m_nScreenHeight);
    return CPropertyPage::OnSetActive();
}

bool CScreenPropsCustom::OnKillActive() {
    // The Events page offers the controls as they are now.
    if (m_pScreen)
        m_pScreen->BuildControlConstantList();
    return CPropertyPage::OnKillActive();
}

QMenu* CScreenPropsCustom::CreateInsertMenu() {
    auto* menu = new QMenu(this);
    for (const CInsertItem& item : kInsertItems) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.command);
        const std::string tool = item.tool;
        // Lower-cased for use inside the hint's sentence: "Check box" gives "where the new check
        // box goes".
        const QString kind = QString::fromLatin1(item.text).toLower();
        connect(action, &QAction::triggered, this, [this, tool, kind] {
            m_canvas->SetAddMode(tool);
            m_addHint->setText(tr("Click on the screen where the new %1 goes, or drag out its size.").arg(kind));
            m_addHint->show();
        });
    }
    return menu;
}

// Rebuilds the list with the prompt in row 0 and the canvas's control names from row 1 on. It ends
// on the prompt, so a caller that wants the selected control shown must set the row afterwards, as
// OnCanvasNotice does.
void CScreenPropsCustom::FillControlList() {
    const QSignalBlocker block(m_controls);
    m_controls->clear();
    m_controls->addItem(QString::fromLatin1(kSelectPrompt));
    std::vector<std::string> names;
    m_canvas->ListControlNames(names);
    for (const std::string& name : names)
        m_controls->addItem(QString::fromStdString(name));
    m_controls->setCurrentIndex(0);
    FitControlList();
}

void CScreenPropsCustom::FitControlList() {
    const QFontMetrics metrics = m_controls->fontMetrics();
    int widest = 0;
    for (int i = 0; i < m_controls->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_controls->itemText(i)));
    // What the frame and the arrow take from the box, whatever its width.
    QStyleOptionComboBox option;
    option.initFrom(m_controls);
    option.editable = false;
    option.rect = QRect(0, 0, widest + 200, m_controls->sizeHint().height());
    const QRect field =
        m_controls->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_controls);
    // The probe is wider than the text by 200 so that the style has room for its frame and arrow.
    // With a widest text of 150 the probe is 350; if the edit field comes out 320 wide, 30 is lost
    // and the minimum width becomes 180.
    m_controls->setMinimumWidth(widest + option.rect.width() - field.width());
}

void CScreenPropsCustom::OnControlListChoice(int index) {
    // Covers the prompt in row 0 and also -1, the index of an empty choice.
    if (index <= 0) {
        m_canvas->DeselectAll();
        return;
    }
    if (m_canvas->SelectControlByConstant(m_controls->itemText(index).toStdString())) {
        const QSignalBlocker block(m_controls);
        m_controls->setCurrentIndex(0);
    }
}

void CScreenPropsCustom::EditSelected() {
    // The Edit button stays enabled with no control selected, so a null selection is normal here
    // and does nothing.
    if (CVRKCtrlBase* control = m_canvas->GetSelectedControl())
        m_canvas->EditControlProperties(control);
}

void CScreenPropsCustom::DeleteSelected() { m_canvas->DeleteSelected(); }

// Shows a rectangle in the four labels, or greys them and drops the numbers when given null. A
// left edge of 10 turns "X: " into "X: 10": the label is trimmed and exactly one space is put
// back.
void CScreenPropsCustom::ShowRect(const QRect* rect) {
    for (int i = 0; i < 4; ++i) {
        QString text = QString::fromLatin1(kReadoutLabels[i]);
        if (rect) {
            const int values[] = {rect->left(), rect->top(), rect->width(), rect->height()};
            text = QString::fromLatin1(kReadoutLabels[i]).trimmed() + QLatin1Char(' ') + QString::number(values[i]);
        }
        SetTextIfChanged(m_readout[i], text);
        m_readout[i]->setEnabled(rect != nullptr);
    }
}

void CScreenPropsCustom::showEvent(QShowEvent* event) {
    CPropertyPage::showEvent(event);
    // Once the sheet has laid the page out.
    QTimer::singleShot(0, this, &CScreenPropsCustom::ShowWholeScreen);
}

void CScreenPropsCustom::ShowWholeScreen() {
    QWidget* sheet = window();
    // What the canvas lacks, counted per axis and never negative: a hint of 600 x 400 against a
    // size of 500 x 450 gives 100 x 0. Only when both are zero is there nothing to do.
    const QSize missing = (m_canvas->sizeHint() - m_canvas->size()).expandedTo(QSize(0, 0));
    QScreen* screen = sheet->screen();
    if (!isVisible() || missing.isNull() || !screen)
        return;
    // The sheet grows by what the canvas lacks, as far as the screen allows, and stays on it.
    const QRect available = screen->availableGeometry();
    const QSize frame = sheet->frameGeometry().size() - sheet->size();
    // The limit applies to the window with its frame, so the frame is taken off first. With 1000
    // available, a frame of 10 and a sheet of 800 lacking 300, the width is 990 and not 1100.
    const QSize size = (sheet->size() + missing).boundedTo(available.size() - frame);
    QRect placed(sheet->frameGeometry().topLeft(), size + frame);
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    // Left and top are corrected last, so if the window cannot fit, its top left corner is the one
    // that stays on the screen.
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    sheet->resize(size);
    // For a window, move places the frame's corner while resize sets the size without the frame,
    // which is why placed includes the frame and size does not.
    sheet->move(placed.topLeft());
}

void CScreenPropsCustom::OnCanvasNotice(unsigned message, quintptr wParam, qintptr lParam, QRect rect) {
    // Read as a control only by the selection and move notices below, which test it for null. What
    // lParam means also depends on the message.
    auto* control = reinterpret_cast<CVRKCtrlBase*>(wParam);
    // Any notice that arrives after add mode has ended clears the hint, whichever message it
    // carries.
    if (!m_canvas->IsAddMode())
        m_addHint->hide();
    switch (message) {
    case kNotifyPropertiesClosed: SelectCurrentLanguage(); break;
    case kNotifySelectionChanged: {
        m_delete->setEnabled(control != nullptr);
        // A nonzero lParam asks for the names to be listed again. This has to come before the
        // search, or a newly listed control would not be found.
        if (lParam)
            FillControlList();
        const int row = control ? m_controls->findText(QString::fromStdString(control->GetScriptConstantName())) : -1;
        {
            const QSignalBlocker block(m_controls);
            // Row 0 is the prompt and -1 means not found, so both end on the prompt.
            m_controls->setCurrentIndex(row > 0 ? row : 0);
        }
        if (control) {
            const CRect& r = control->GetRect();
            // Built from width and height because a QRect's right edge is inclusive and a CRect's
            // is not: left 10 and right 110 are 100 wide here, but would be 101 if passed to QRect
            // as corners.
            const QRect shown(r.left, r.top, r.Width(), r.Height());
            ShowRect(&shown);
        } else {
            ShowRect(nullptr);
        }
        break;
    }
    case kNotifyControlMoved:
        if (control) {
            const CRect& r = control->GetRect();
            const QRect shown(r.left, r.top, r.Width(), r.Height());
            ShowRect(&shown);
        }
        break;
    case kNotifyTrackedRect: {
        // A window rectangle is taken to the screen's body by the classic frame and caption.
        QRect shown = rect;
        if (lParam) {
            const CEditorFrameMetrics classic;
            // Only the position shifts; the size is shown as it came. With a frameX of 4, a frameY
            // of 4 and a caption of 20, a corner at 50, 60 reads 46, 36.
            shown.translate(-classic.frameX, -(classic.frameY + classic.caption));
        }
        ShowRect(&shown);
        break;
    }
    default: break;
    }
}
