/*
 * Keeps a package selection screen: its four controls, the package tree, the category numbers in
 * use and the switches for the description and the total space. CreateDefaults builds the
 * controls, Layout divides the control area among them and stores the description frame, and Paint
 * draws that frame, so Layout has to run first. Serialize stores the state in an archive,
 * ReadTypeXML and WriteTypeXML in XML, and both cover the numbers and the tree. Category numbers
 * count from 0 but their message IDs from 1, so code that starts from a number adds 1.
 */
#include "screens/VRKScreenSelectPackages.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlSelectPackageTree.h"
#include "screens/VRKCtrlStaticText.h"

#include <iterator>

VRK_IMPLEMENT_SERIAL(CVRKScreenSelectPackages, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

constexpr const char* kInstructionsID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kSpaceRequiredID = "IDS_CTRL_STATICTEXT_SPACEREQUIRED";
constexpr const char* kBodyID = "IDS_CTRL_STATICTEXT_BODY";
// The index is padded to three digits: category number 6 has index 7 and so the ID ending in 007.
constexpr const char* kNameFormat = "IDS_CTRL_CATEGORY_NAME_%.3d";
constexpr const char* kDescriptionFormat = "IDS_CTRL_CATEGORY_DESCRIPTION_%.3d";
constexpr const char* kCategoryElement = "Category%d";

// The order must match the fields array in ReadTypeXML, which pairs the two by position.
const char* const kIntElements[] = {"Descriptions", "TotalSize", "PackageShowType"};

} // namespace

CVRKScreenSelectPackages::CVRKScreenSelectPackages() { CVRKScreenSelectPackages::CreateDefaults(); }

// The tree is emptied here because the base destructor can no longer reach this class's Clear.
CVRKScreenSelectPackages::~CVRKScreenSelectPackages() { CVRKScreenSelectPackages::Clear(); }

CVRKScreenBase* CVRKScreenSelectPackages::Create(bool) { return new CVRKScreenSelectPackages; }

void CVRKScreenSelectPackages::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    if (ar.IsStoring()) {
        // The count must equal the number of entries GetUsed returns, since the reader takes
        // exactly that many numbers before it goes on to the tree. PackageShowType is not part of
        // this record; only the XML carries it.
        ar << int32_t(1) << int32_t(m_nDescriptions) << int32_t(m_nTotalSize) << int32_t(m_categories.GetCount());
        for (int number : m_categories.GetUsed())
            ar << int32_t(number);
    } else {
        int32_t version = 0, descriptions = 0, totalSize = 0, stored = 0;
        ar >> version >> descriptions >> totalSize >> stored;
        m_nDescriptions = descriptions;
        m_nTotalSize = totalSize;
        m_categories.ClearEntries();
        // Numbers past the room are read and dropped, so that the tree after them is read from
        // its own place.
        for (int32_t place = 0; place < stored; ++place) {
            int32_t number = 0;
            ar >> number;
            m_categories.SetEntry(place, number);
        }
        m_categories.SetCount(stored);
    }
    m_tree.Serialize(ar);
}

void CVRKScreenSelectPackages::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_nType = SCREEN_TYPE_SELECTPACKAGES;
    m_categories.ClearEntries();
    m_categories.SetCount(0);
    m_nDescriptions = 0;
    m_nTotalSize = 0;
    m_descriptionFrame = CRect();
    m_nPackageShowType = 1;
    m_tree.Clear();

    auto* instructions = new CVRKCtrlStaticText;
    instructions->SetHeading(0);
    instructions->SetPrefixProcessing(0);
    instructions->SetID(SELECT_PACKAGES_INSTRUCTIONS);
    instructions->SetTabOrder(1);
    instructions->SetText(GetExpandedMessage(kInstructionsID));
    AddControl(instructions);

    auto* tree = new CVRKCtrlSelectPackageTree;
    tree->SetID(SELECT_PACKAGES_TREE);
    tree->SetTabOrder(2);
    AddControl(tree);

    // Both texts start hidden, in line with the two switches, which start at 0. Layout shows each
    // one when its switch is on.
    const struct {
        int id, tabOrder;
        const char* messageID;
    } hidden[] = {{SELECT_PACKAGES_DESCRIPTION, 3, kBodyID}, {SELECT_PACKAGES_SPACE_REQUIRED, 4, kSpaceRequiredID}};
    for (const auto& entry : hidden) {
        auto* text = new CVRKCtrlStaticText;
        text->SetHeading(0);
        text->SetID(entry.id);
        text->SetVisible(0);
        text->SetTabOrder(entry.tabOrder);
        text->SetText(GetExpandedMessage(entry.messageID));
        AddControl(text);
    }
}

void CVRKScreenSelectPackages::Clear() {
    CVRKScreenNavigateBtnsBase::Clear();
    m_tree.Clear();
}

void CVRKScreenSelectPackages::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kInstructionsID, "Please select the program features that you want to install.");
    SetMessageInList(messages, kSpaceRequiredID, "Total space required: %SpaceRequired%");
    SetMessageInList(messages, kBodyID, "");
    // Here n is already the message index: 1 stands for category number 0 and 128 for number 127.
    for (int n = 1; n <= kMaxCategories; ++n) {
        SetMessageInList(messages, FormatIndexed(kNameFormat, n), FormatIndexed("Category%.3d", n));
        SetMessageInList(messages, FormatIndexed(kDescriptionFormat, n), "");
    }
}

// Walks all 128 numbers and drops the name and the description of each free one.
// AddMissingTypeMessages makes the same test, so as long as m_categories has not changed in
// between, it covers exactly the IDs removed here.
void CVRKScreenSelectPackages::RemoveUnusedMessages() {
    for (int number = 0; number < kMaxCategories; ++number)
        if (!m_categories.IsUsed(number)) {
            RemoveMessageFromAllLanguages(FormatIndexed(kNameFormat, number + 1));
            RemoveMessageFromAllLanguages(FormatIndexed(kDescriptionFormat, number + 1));
        }
}

void CVRKScreenSelectPackages::AddMissingTypeMessages() {
    for (int number = 0; number < kMaxCategories; ++number)
        if (!m_categories.IsUsed(number)) {
            AddMessageToAllLanguages(FormatIndexed(kNameFormat, number + 1), FormatIndexed("Category%.2d", number + 1));
            AddMessageToAllLanguages(FormatIndexed(kDescriptionFormat, number + 1), "");
        }
}

// Takes the first gap from below: with 0, 1 and 3 in use the result is 2. The number is not
// reserved, so a second call gives the same one until AddCategoryID has taken it. Check for kFree
// before using the result as a number.
int CVRKScreenSelectPackages::GetFreeCategoryID() const {
    for (int number = 0; number < kMaxCategories; ++number)
        if (!m_categories.IsUsed(number))
            return number;
    return CScreenIndexList::kFree;
}

int CVRKScreenSelectPackages::ReadTypeXML(CQNXMLDocument& doc) {
    int* const fields[] = {&m_nDescriptions, &m_nTotalSize, &m_nPackageShowType};
    for (size_t i = 0; i < std::size(kIntElements); ++i) {
        // Each search starts again at the first child, so the elements may stand in any order. A
        // missing element leaves its field at the value it had.
        doc.ResetChildPosition();
        if (doc.FindChildElement(kIntElements[i]))
            *fields[i] = TextToInt32(doc.GetChildElementText());
    }
    m_categories.ReadXML(doc, "NumCategories", kCategoryElement);
    m_tree.ReadXML(doc);
    return 1;
}

int CVRKScreenSelectPackages::WriteTypeXML(CXMLOutput out) {
    out.AddNumber("Descriptions", int32_t(m_nDescriptions));
    out.AddNumber("TotalSize", int32_t(m_nTotalSize));
    out.AddNumber("PackageShowType", int32_t(m_nPackageShowType));
    m_categories.WriteXML(out, "NumCategories", kCategoryElement);
    m_tree.WriteXML(out);
    return 1;
}

void CVRKScreenSelectPackages::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    auto* instructions = dynamic_cast<CVRKCtrlStaticText*>(FindControl(SELECT_PACKAGES_INSTRUCTIONS));
    CVRKCtrlBase* tree = FindControl(SELECT_PACKAGES_TREE);
    auto* description = dynamic_cast<CVRKCtrlStaticText*>(FindControl(SELECT_PACKAGES_DESCRIPTION));
    auto* space = dynamic_cast<CVRKCtrlStaticText*>(FindControl(SELECT_PACKAGES_SPACE_REQUIRED));
    if (!instructions || !tree || !description || !space)
        return;
    instructions->SetPrefixProcessing(0);
    instructions->SetText(GetExpandedMessage(kInstructionsID));
    space->SetText(GetExpandedMessage(kSpaceRequiredID));
    // Each layout blanks the description, so a text shown for an entry has to be set again
    // afterwards.
    description->SetText(std::string());

    const CRect area = m_controlAreaRect;
    const int L = area.left, T = area.top, R = area.right, B = area.bottom;
    // Half the area's height is kept for the tree; the instructions give way to it below.
    const int half = int((B - T) * 0.5);
    const CScreenCrtrMeasure measure;
    const int h1 = measure.GetTextHeight(canvas, instructions->GetFont(this), area, instructions->GetText(), DT_NOPREFIX);
    CRect rInstructions{L, T, R, T + h1};

    space->SetVisible(m_nTotalSize ? 1 : 0);
    // With the total space switched off this rectangle has no height, so the sums below need no
    // separate case.
    CRect rSpace{L, T, R, T};
    if (m_nTotalSize) {
        // The bar stands for one line of the font, and the space text gets two such lines whatever
        // its real length.
        const int h2 = measure.GetTextHeight(canvas, space->GetFont(this), area, "|", 0);
        rSpace = {L, B - 2 * h2, R, B};
    }
    // The 10 is the two gaps of 5 above and below the tree. In an area 300 high with instructions
    // of 120 and a space text of 30, the sum is 30 + 120 + 150 + 10 = 310, so the instructions end
    // at 110 instead of 120. The tree then runs from 115 to 265, which is exactly the half kept
    // for it.
    if (rSpace.Height() + h1 + half + 10 > B - T)
        rInstructions.bottom = B - rSpace.Height() - half - 10;
    const int I = rInstructions.bottom;
    CRect rTree{L, I + 5, R, B};
    if (m_nTotalSize)
        rTree.bottom = rSpace.top - 5;

    description->SetVisible(m_nDescriptions ? 1 : 0);
    CRect rDescription{L, I + 5, R, B};
    if (m_nDescriptions) {
        // The tree gives up the right half. For an area from 0 to 400 it ends at 197, the frame
        // runs from 202 to 400 and the text inside it from 207 to 395. The frame takes its bottom
        // from the tree, so the tree's bottom must be settled before this step.
        rTree.right = L + (R - L) / 2 - 3;
        m_descriptionFrame = {rTree.right + 5, I + 5, R, rTree.bottom};
        rDescription = {rTree.right + 10, I + 10, R - 5, m_descriptionFrame.bottom - 5};
    }
    instructions->SetRect(rInstructions);
    space->SetRect(rSpace);
    tree->SetRect(rTree);
    description->SetRect(rDescription);
}

void CVRKScreenSelectPackages::Paint(CScreenCanvas* context, CPainter& painter, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Paint(context, painter, origin);
    // Layout renews the frame only while descriptions are on, so a frame left from earlier must
    // not be drawn. After the switch is turned on, a new Layout has to come before the next Paint.
    if (!m_nDescriptions)
        return;
    const COLORREF color = m_style.m_nCustomColors ? m_style.m_colors[STYLE_CLR_CTRL_TEXT] : VrkRGB(0, 0, 0);
    const CRect r = m_descriptionFrame.Offset(origin);
    painter.DrawLine({r.left, r.top}, {r.right, r.top}, color);
    // The right and bottom edges lie just outside the rectangle, so these two lines are drawn one
    // pixel further in: a right edge of 400 gives a line at 399.
    painter.DrawLine({r.right - 1, r.top}, {r.right - 1, r.bottom}, color);
    painter.DrawLine({r.left, r.bottom - 1}, {r.right, r.bottom - 1}, color);
    painter.DrawLine({r.left, r.top}, {r.left, r.bottom}, color);
}
