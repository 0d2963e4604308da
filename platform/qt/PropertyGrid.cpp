/*
 * Shows a tree of property rows in a two-column QTreeWidget and edits the selected one in place.
 * The row objects own the captions and values; each tree row carries the address of its object,
 * and the object points back to its tree row once it is attached. A change of the current tree row
 * closes the old editor, which commits its text, and opens one for the new row. User edits go
 * through OnValueChanged to the virtual SetValue, then to the bound variable and the display, and
 * last to the ValueChanged signal. m_resetting suppresses commits and selection handling while
 * rows are being torn down.
 */
#include "platform/qt/PropertyGrid.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace {

// Role under which column 0 of a tree row keeps the address of its CPropertyGridItem; AttachTree
// writes it and ItemOfRow reads it.
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kDefaultHelpHeight = 58;

} // namespace

// ---------------------------------------------------------------------------------------------
// Rows

CPropertyGridItem::CPropertyGridItem(std::string caption, std::string value, std::string* bound)
    : m_caption(std::move(caption)), m_value(std::move(value)), m_bound(bound) {
    // The bound text is an output: whatever it held before is overwritten with the row's first
    // value.
    if (m_bound)
        *m_bound = m_value;
}

CPropertyGridItem::~CPropertyGridItem() {
    // Children go first, so a selected descendant is forgotten by the grid while this row is still
    // there.
    m_children.clear();
    if (m_grid)
        m_grid->Forget(this);
}

// Overrides turn the text into their own type and then call this base version with its normal
// form, so m_value holds the text that is shown.
void CPropertyGridItem::SetValue(const std::string& value) {
    m_value = value;
    if (m_bound)
        *m_bound = value;
    Refresh();
}

void CPropertyGridItem::SetDescription(const std::string& description) {
    m_description = description;
    if (m_grid && m_grid->GetSelectedItem() == this)
        m_grid->UpdateHelp();
}

void CPropertyGridItem::SetFlags(unsigned flags) {
    m_flags = flags;
    // The editor's buttons are built from the flags, so it is rebuilt. Closing it commits pending
    // text, so this call can emit ValueChanged.
    if (m_grid && m_grid->GetSelectedItem() == this)
        m_grid->RefreshEditor();
}

void CPropertyGridItem::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // Refresh puts the stored value back into an open edit, so text typed but not yet committed is
    // dropped before the editor is rebuilt.
    Refresh();
    if (m_grid && m_grid->GetSelectedItem() == this)
        m_grid->RefreshEditor();
}

void CPropertyGridItem::AddConstraint(const std::string& entry) { m_constraints.push_back(entry); }

void CPropertyGridItem::AdoptChild(std::unique_ptr<CPropertyGridItem> child) {
    child->m_parent = this;
    CPropertyGridItem* raw = child.get();
    m_children.push_back(std::move(child));
    // Under a parent that is not yet in a grid the child just waits; AttachTree makes its tree row
    // when the parent is attached.
    if (m_grid)
        m_grid->AttachTree(raw, m_row);
}

void CPropertyGridItem::Attach(CPropertyGrid* grid, QTreeWidgetItem* row) {
    m_grid = grid;
    m_row = row;
    Refresh();
}

void CPropertyGridItem::Refresh() {
    // A row can be filled before it joins a grid; Attach calls this again once there is a tree row
    // to write to.
    if (!m_row)
        return;
    m_row->setText(0, ToQt(m_caption));
    if (!IsCategory())
        m_row->setText(1, ToQt(m_value));
    m_row->setForeground(1, m_readOnly ? QApplication::palette().color(QPalette::Disabled, QPalette::Text)
                                       : QApplication::palette().color(QPalette::Active, QPalette::Text));
    // Keeps an open edit in step with the stored value. The texts are compared first because
    // setText moves the cursor to the end and clears the undo history.
    if (m_grid && m_grid->GetSelectedItem() == this && m_grid->m_edit && FromQt(m_grid->m_edit->text()) != m_value)
        m_grid->m_edit->setText(ToQt(m_value));
}

void CPropertyGridItem::Expand() {
    if (m_row)
        m_row->setExpanded(true);
}

bool CPropertyGridItem::IsExpanded() const { return m_row && m_row->isExpanded(); }

bool CPropertyGridItem::IsSelected() const { return m_grid && m_grid->GetSelectedItem() == this; }

// SetValue is virtual, so a derived row may normalise the text. The signal comes after it, so
// listeners find the final value in the row and in the bound variable.
void CPropertyGridItem::OnValueChanged(const std::string& value) {
    SetValue(value);
    if (m_grid)
        emit m_grid->ValueChanged(this);
}

CPropertyGridCategory::CPropertyGridCategory(std::string caption) : CPropertyGridItem(std::move(caption)) {
    SetFlags(0);
}

CPropertyGridItemNumber::CPropertyGridItemNumber(std::string caption, int number, int* bound)
    : CPropertyGridItem(std::move(caption), std::to_string(number)), m_number(number), m_boundNumber(bound) {
    if (m_boundNumber)
        *m_boundNumber = number;
}

void CPropertyGridItemNumber::SetNumber(int number) {
    m_number = number;
    if (m_boundNumber)
        *m_boundNumber = number;
    // Calls the base version by name: the override in this class would lead back to SetNumber
    // without end.
    CPropertyGridItem::SetValue(std::to_string(number));
}

void CPropertyGridItemNumber::SetValue(const std::string& value) {
    // Parsing stops at the first character that is not part of a number: "12abc" gives 12 and
    // "abc" gives 0. The base SetValue then writes the normal form back, so the open edit shows
    // "12".
    SetNumber(int(std::strtol(value.c_str(), nullptr, 10)));
}

CPropertyGridItemBool::CPropertyGridItemBool(std::string caption, bool value, bool* bound)
    : CPropertyGridItem(std::move(caption), value ? "True" : "False"), m_bool(value), m_boundBool(bound) {
    // Without kItemHasEdit the in-place edit is read-only, so the user changes the value through
    // the drop-down list alone.
    SetFlags(kItemHasComboButton);
    AddConstraint("True");
    AddConstraint("False");
    if (m_boundBool)
        *m_boundBool = value;
}

void CPropertyGridItemBool::SetBool(bool value) {
    m_bool = value;
    if (m_boundBool)
        *m_boundBool = value;
    CPropertyGridItem::SetValue(value ? "True" : "False");
}

void CPropertyGridItemBool::SetValue(const std::string& value) {
    // Any other text counts as false, "TRUE" and "yes" included, and is shown as "False".
    SetBool(value == "True" || value == "true" || value == "1");
}

// ---------------------------------------------------------------------------------------------
// The grid

// Draws a row's value: the row may draw it itself, else its text after its indent.
class CPropertyGrid::ValueDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent and deletes it, since a view does not take ownership of
    // its delegate.
    explicit ValueDelegate(CPropertyGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Caption cells and category rows keep the standard drawing; a null item here stands for a
        // cell of the caption column.
        CPropertyGridItem* item = index.column() == 1 ? m_grid->ItemOfRow(m_grid->m_view->itemFromIndex(index)) : nullptr;
        if (!item || item->IsCategory()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text taken out, the style draws just the background and selection; the value
        // goes on top of that, drawn by the row or below.
        opt.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter);
        // Saved and restored around the row's own drawing, so that a pen or clip it sets does not
        // leak into the next cell.
        painter->save();
        if (!item->OnDrawItemValue(*painter, option.rect)) {
            painter->setPen(opt.palette.color(QPalette::Text));
            if (item->GetReadOnly())
                painter->setPen(opt.palette.color(QPalette::Disabled, QPalette::Text));
            // An indent of 20 starts the text 23 pixels from the left edge of the cell, clear of
            // what the row draws there.
            painter->drawText(option.rect.adjusted(item->GetValueIndent() + 3, 0, 0, 0),
                              Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        }
        painter->restore();
    }

private:
    CPropertyGrid* m_grid;
};

CPropertyGrid::CPropertyGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_view = new QTreeWidget(this);
    m_view->setColumnCount(2);
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setItemDelegate(new ValueDelegate(this));
    m_view->header()->setStretchLastSection(true);
    // The columns follow the viewport, which takes its width only when the grid is shown: a
    // grid filled while hidden would otherwise keep a caption column of no width.
    m_view->viewport()->installEventFilter(this);
    layout->addWidget(m_view, 1);

    m_helpPanel = new QWidget(this);
    auto* helpLayout = new QVBoxLayout(m_helpPanel);
    helpLayout->setContentsMargins(4, 2, 4, 2);
    m_helpCaption = new QLabel(m_helpPanel);
    QFont bold = m_helpCaption->font();
    bold.setBold(true);
    m_helpCaption->setFont(bold);
    m_helpText = new QLabel(m_helpPanel);
    m_helpText->setWordWrap(true);
    m_helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    helpLayout->addWidget(m_helpCaption);
    helpLayout->addWidget(m_helpText, 1);
    m_helpPanel->setFixedHeight(kDefaultHelpHeight);
    layout->addWidget(m_helpPanel);

    connect(m_view, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* row, QTreeWidgetItem*) { OnCurrentRowChanged(row); });
}

CPropertyGrid::~CPropertyGrid() {
    // Keeps the teardown quiet: pending text is not committed and clearing the view does not reach
    // the selection code.
    m_resetting = true;
    CloseEditor();
    // Cleared after CloseEditor, which needs the selected row to find its cell, and before the
    // rows are destroyed, so their calls to Forget find nothing to do.
    m_selected = nullptr;
    m_view->clear();
    m_categories.clear();
}

CPropertyGridCategory* CPropertyGrid::AddCategory(const std::string& caption) {
    auto category = std::make_unique<CPropertyGridCategory>(caption);
    CPropertyGridCategory* raw = category.get();
    m_categories.push_back(std::move(category));
    AttachTree(raw, nullptr);
    return raw;
}

// Makes the tree row for the item and then for its children, so a subtree built beforehand appears
// as a whole. A null parentRow puts the item at the top level.
void CPropertyGrid::AttachTree(CPropertyGridItem* item, QTreeWidgetItem* parentRow) {
    auto* row = parentRow ? new QTreeWidgetItem(parentRow) : new QTreeWidgetItem(m_view);
    row->setData(0, kItemRole, QVariant::fromValue(quintptr(item)));
    if (item->IsCategory()) {
        row->setFirstColumnSpanned(true);
        QFont bold = m_view->font();
        bold.setBold(true);
        row->setFont(0, bold);
        row->setBackground(0, palette().color(QPalette::Button));
    }
    item->Attach(this, row);
    for (const auto& child : item->GetChilds())
        AttachTree(child.get(), row);
}

void CPropertyGrid::ResetContent() {
    // Text still being typed is dropped, not committed. The old row gets OnDeselect, but
    // SelectionChanged is not emitted.
    m_resetting = true;
    CloseEditor();
    if (m_selected)
        m_selected->OnDeselect();
    m_selected = nullptr;
    // The tree rows go before the objects whose addresses they carry, so none is left pointing at
    // a destroyed object.
    m_view->clear();
    m_categories.clear();
    m_resetting = false;
    UpdateHelp();
}

void CPropertyGrid::Forget(CPropertyGridItem* item) {
    if (m_selected == item) {
        // Called from the base destructor, when the derived part of the row is already gone; a
        // commit could no longer reach its SetValue, so pending text is dropped.
        m_resetting = true;
        CloseEditor();
        m_selected = nullptr;
        m_resetting = false;
    }
}

namespace {

// Tests a row before its children and its children before the next sibling, so the topmost of
// several equal captions in display order wins.
CPropertyGridItem* FindIn(const std::vector<std::unique_ptr<CPropertyGridItem>>& items, const std::string& caption) {
    for (const auto& item : items) {
        if (item->GetCaption() == caption)
            return item.get();
        if (CPropertyGridItem* found = FindIn(item->GetChilds(), caption))
            return found;
    }
    return nullptr;
}

} // namespace

CPropertyGridItem* CPropertyGrid::FindItem(const std::string& caption) const { return FindIn(m_categories, caption); }

CPropertyGridItem* CPropertyGrid::ItemOfRow(QTreeWidgetItem* row) const {
    return row ? reinterpret_cast<CPropertyGridItem*>(row->data(0, kItemRole).value<quintptr>()) : nullptr;
}

void CPropertyGrid::SelectItem(CPropertyGridItem* item) {
    if (!item || item->GetGrid() != this) {
        m_view->setCurrentItem(nullptr);
        // Leaves the old row even if the view emitted no change; if the signal has already done
        // so, this call finds nothing selected and returns.
        OnCurrentRowChanged(nullptr);
        return;
    }
    // Opens each ancestor, so that the row is not selected inside a collapsed branch.
    for (CPropertyGridItem* parent = item->GetParentItem(); parent; parent = parent->GetParentItem())
        parent->Expand();
    // The view's currentItemChanged signal carries on from here to OnCurrentRowChanged, which sets
    // m_selected and opens the editor.
    m_view->setCurrentItem(item->m_row, 1);
}

void CPropertyGrid::OnCurrentRowChanged(QTreeWidgetItem* row) {
    if (m_resetting)
        return;
    CPropertyGridItem* item = ItemOfRow(row);
    if (item == m_selected)
        return;
    // Must run while m_selected is still the old row, because the commit inside writes the typed
    // text to m_selected.
    CloseEditor();
    if (m_selected)
        m_selected->OnDeselect();
    m_selected = item;
    if (m_selected) {
        // Runs before the editor is built, so a value the row sets here is already in the new
        // edit.
        m_selected->OnSelect();
        OpenEditor();
    }
    UpdateHelp();
    emit SelectionChanged(m_selected);
}

void CPropertyGrid::OpenEditor() {
    CPropertyGridItem* item = m_selected;
    if (!item || item->IsCategory() || !item->m_row)
        return;
    m_editor = new QWidget;
    auto* layout = new QHBoxLayout(m_editor);
    layout->setContentsMargins(item->GetValueIndent(), 0, 0, 0);
    layout->setSpacing(0);
    m_edit = item->GetInplaceEdit();
    // Remembers who owns the edit: CloseEditor must detach a borrowed one before the editor around
    // it is destroyed.
    m_borrowedEdit = m_edit != nullptr;
    if (!m_edit)
        m_edit = new QLineEdit;
    m_edit->setParent(m_editor);
    m_edit->setFrame(false);
    m_edit->setText(ToQt(item->GetValue()));
    // A row that cannot be typed into still gets an edit, just a read-only one, which
    // CommitInplaceEdit ignores.
    m_edit->setReadOnly(item->GetReadOnly() || !(item->GetFlags() & kItemHasEdit));
    m_edit->installEventFilter(this);
    m_edit->show();
    layout->addWidget(m_edit, 1);

    auto addButton = [&](QToolButton*& button, const QString& text, Qt::ArrowType arrow) {
        button = new QToolButton(m_editor);
        button->setText(text);
        if (arrow != Qt::NoArrow)
            button->setArrowType(arrow);
        button->setAutoRaise(false);
        button->setFixedWidth(17);
        // A click on a button leaves the keyboard focus in the edit, so it causes no FocusOut
        // commit of its own.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    };
    if (!item->GetReadOnly()) {
        const unsigned flags = item->GetFlags();
        if (flags & kItemHasSpinButtons) {
            addButton(m_spinUp, "+", Qt::UpArrow);
            addButton(m_spinDown, "-", Qt::DownArrow);
            connect(m_spinUp, &QToolButton::clicked, this, [this] {
                // The step starts from the typed text: with 5 stored and 12 typed, the row has 12
                // when OnSpin arrives. The commit emits a signal whose listeners may change the
                // selection, so m_selected is tested afterwards.
                CommitInplaceEdit();
                if (m_selected)
                    m_selected->OnSpin(1);
            });
            connect(m_spinDown, &QToolButton::clicked, this, [this] {
                CommitInplaceEdit();
                if (m_selected)
                    m_selected->OnSpin(-1);
            });
        }
        if (flags & kItemHasComboButton) {
            addButton(m_combo, "v", Qt::DownArrow);
            connect(m_combo, &QToolButton::clicked, this, &CPropertyGrid::ShowDropDown);
        }
        if (flags & kItemHasExpandButton) {
            addButton(m_browse, "...", Qt::NoArrow);
            connect(m_browse, &QToolButton::clicked, this, [this] {
                CommitInplaceEdit();
                if (m_selected)
                    m_selected->OnInplaceButtonDown();
            });
        }
    }
    // The view owns the editor from here on; CloseEditor gives it up through removeItemWidget.
    m_view->setItemWidget(item->m_row, 1, m_editor);
}

void CPropertyGrid::CommitInplaceEdit() {
    if (!m_edit || !m_selected || m_edit->isReadOnly())
        return;
    const std::string text = FromQt(m_edit->text());
    // Unchanged text is not reported, so Enter followed by a loss of focus gives one ValueChanged
    // for a number row. Typing "05" over "5" does count as a change, though the value ends as "5"
    // again.
    if (text != m_selected->GetValue())
        m_selected->OnValueChanged(text);
}

void CPropertyGrid::CloseEditor() {
    CloseDropDown();
    if (!m_editor)
        return;
    if (!m_resetting)
        CommitInplaceEdit();
    // The filter goes before the edit is hidden, or the FocusOut that hiding causes would come
    // back as another commit.
    m_edit->removeEventFilter(this);
    disconnect(m_edit, nullptr, this, nullptr);
    // The row keeps its own edit, so it is taken out of the editor, which would otherwise delete
    // it as a child.
    if (m_borrowedEdit) {
        m_edit->hide();
        m_edit->setParent(nullptr);
    }
    QWidget* editor = m_editor;
    // The pointers are cleared before the editor is removed, so code that runs during the removal
    // sees no open editor.
    m_editor = nullptr;
    m_edit = nullptr;
    m_browse = m_combo = m_spinUp = m_spinDown = nullptr;
    if (m_selected && m_selected->m_row)
        m_view->removeItemWidget(m_selected->m_row, 1);
    else
        delete editor;
}

// Closing commits pending text first, so the rebuilt edit starts from the value the row made of
// it.
void CPropertyGrid::RefreshEditor() {
    CloseEditor();
    OpenEditor();
}

void CPropertyGrid::ShowDropDown() {
    CloseDropDown();
    if (!m_selected || !m_editor)
        return;
    // Text typed so far becomes the row's value, so the list marks the entry that matches it.
    CommitInplaceEdit();
    m_dropDown = new QListWidget(this);
    // As a popup the list is a window of its own, so it is placed in screen coordinates and may
    // reach beyond the grid.
    m_dropDown->setWindowFlags(Qt::Popup);
    for (const std::string& entry : m_selected->GetConstraints()) {
        m_dropDown->addItem(ToQt(entry));
        if (entry == m_selected->GetValue())
            m_dropDown->setCurrentRow(m_dropDown->count() - 1);
    }
    connect(m_dropDown, &QListWidget::itemClicked, this, [this](QListWidgetItem* entry) {
        // The text is copied out before the list that owns the entry is closed.
        const std::string chosen = FromQt(entry->text());
        CloseDropDown();
        if (m_selected && chosen != m_selected->GetValue())
            m_selected->OnValueChanged(chosen);
    });
    // This rectangle spans both columns, hence the caption column's width is taken off below to
    // put the list under the value.
    const QRect cell = m_view->visualItemRect(m_selected->m_row);
    const QPoint below = m_view->viewport()->mapToGlobal(QPoint(m_view->header()->sectionSize(0), cell.bottom()));
    // Ten rows at most, the rest scroll. With 16-pixel rows, 2 entries give a height of 36 and 25
    // entries give 164; the width does not go below 80.
    const int rows = std::min(m_dropDown->count(), 10);
    m_dropDown->setGeometry(below.x(), below.y(), std::max(cell.width() - m_view->header()->sectionSize(0), 80),
                            rows * m_dropDown->sizeHintForRow(0) + 4);
    m_dropDown->show();
}

QListWidget* CPropertyGrid::GetDropDownList() const {
    // A click elsewhere merely hides the popup and m_dropDown still points to it, so visibility
    // decides whether the list counts as open.
    return m_dropDown && m_dropDown->isVisible() ? m_dropDown.data() : nullptr;
}

void CPropertyGrid::CloseDropDown() {
    if (!m_dropDown)
        return;
    QListWidget* list = m_dropDown;
    // Cleared before hiding, so focus events caused by the hiding find no open list. The deletion
    // is deferred because this also runs inside the list's own itemClicked signal.
    m_dropDown = nullptr;
    list->hide();
    list->deleteLater();
}

void CPropertyGrid::UpdateHelp() {
    m_helpCaption->setText(m_selected ? ToQt(m_selected->GetCaption()) : QString());
    m_helpText->setText(m_selected ? ToQt(m_selected->GetDescription()) : QString());
}

void CPropertyGrid::SetViewDivider(double fraction) {
    // Kept as a fraction, so LayoutColumns can apply the same split again whenever the width
    // changes.
    m_divider = fraction;
    LayoutColumns();
}

void CPropertyGrid::FitColumnsToContents() {
    // Every row counts, those out of sight too: the tree's own widths of its columns measure only
    // the rows in sight, and the caption column's measure leaves out each row's indentation.
    int names = 0;
    int values = 0;
    for (QTreeWidgetItemIterator row(m_view); *row; ++row) {
        // A category's caption spans both columns.
        if ((*row)->isFirstColumnSpanned())
            continue;
        // The expander of the top level takes one indentation too: a row directly under a category
        // has depth 2, so with an indentation of 20 and a caption of 90 it needs 130.
        int depth = m_view->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* above = (*row)->parent(); above; above = above->parent())
            ++depth;
        const QModelIndex caption = m_view->indexFromItem(*row, 0);
        names = std::max(names, depth * m_view->indentation() + m_view->sizeHintForIndex(caption).width());
        values = std::max(values, m_view->sizeHintForIndex(m_view->indexFromItem(*row, 1)).width());
    }
    // With no rows besides categories there is nothing to measure, and the divider stays as it
    // was.
    if (names <= 0 || values <= 0)
        return;
    // The stretched value column never gets less than the default width of a column: less room
    // would push it out of sight behind a scroll bar.
    values = std::max(values, m_view->header()->defaultSectionSize());
    // Captions of 130 and values raised from 60 to a default of 100 give 130 / 230, about 0.57.
    // The minimum width adds the frame and room for a scroll bar to the 230.
    SetViewDivider(double(names) / (names + values));
    setMinimumWidth(names + values + 2 * m_view->frameWidth() +
                    m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void CPropertyGrid::ShowHelp(bool shown) { m_helpPanel->setVisible(shown); }

// Tests isHidden rather than isVisible, so the answer is right even while the grid itself is not
// on screen.
bool CPropertyGrid::IsHelpShown() const { return !m_helpPanel->isHidden(); }

void CPropertyGrid::SetHelpHeight(int pixels) { m_helpPanel->setFixedHeight(pixels); }

void CPropertyGrid::LayoutColumns() {
    // Sets the caption column alone; the value column is the stretched last section and takes what
    // is left.
    m_view->header()->resizeSection(0, int(m_view->viewport()->width() * m_divider));
}

void CPropertyGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutColumns();
}

bool CPropertyGrid::eventFilter(QObject* watched, QEvent* event) {
    // Not consumed: the event goes on to the viewport, which still has to handle its own resize.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        LayoutColumns();
    if (watched == m_edit && m_selected) {
        // Escape takes back what was typed; with nothing to take back it goes on to the dialog
        // around the grid, which closes as Escape closes it elsewhere.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            m_edit->text() != ToQt(m_selected->GetValue())) {
            m_edit->setText(ToQt(m_selected->GetValue()));
            return true;
        }
        // Enter confirms the row's value and goes no further: the dialog around the grid must
        // not take it for its default button.
        if (event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                                  static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
            // Enter is swallowed for a read-only edit too, where the commit does nothing.
            CommitInplaceEdit();
            return true;
        }
        // An open drop-down list takes the focus while the row is still being edited, and
        // ShowDropDown has committed the text already.
        if (event->type() == QEvent::FocusOut && !GetDropDownList())
            CommitInplaceEdit();
    }
    return QWidget::eventFilter(watched, event);
}
