/*
 * Keeps the settings of a slide show, saves them through a field table and paints the show through
 * a drawing object. CreatePreviewWindow copies the settings into that object, so a field changed
 * later has no effect on it until the next call. Paint gives the drawing its rectangle and shows
 * the first image. m_bDisplayRectSet ties the two together: DestroyPreviewWindow clears it, and
 * the next Paint starts the show again.
 */
#include "screens/VRKCtrlSlideShow.h"

#include "model/base/FieldTable.h"
#include "platform/FileFind.h"
#include "screens/ScreenWindows.h"

VRK_IMPLEMENT_SERIAL(CVRKCtrlSlideShow, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKCtrlSlideShow::CVRKCtrlSlideShow() : CVRKCtrlBase(CTRL_TYPE_SLIDESHOW) {
    SetRect({0, 0, 200, 100});
}

CVRKCtrlSlideShow::~CVRKCtrlSlideShow() { m_bDisplayRectSet = false; }

const CFieldTable<CVRKCtrlSlideShow>& CVRKCtrlSlideShow::TypeFields() {
    using C = CVRKCtrlSlideShow;
    // Built once, on the first call, and shared by all slide shows. The archive and the XML both
    // go through this table, so an entry added here affects both formats.
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"ImageFiles", "SlideImage", &C::m_ImageFiles},
        {"TransparentBackground", &C::m_nTransparentBackground, EFieldText::Unsigned},
        {"BackColor", &C::m_BackColor, EFieldText::HexColor},
        {"ShowBorder", &C::m_nShowBorder, EFieldText::Unsigned},
        {"BorderColor", &C::m_BorderColor, EFieldText::HexColor},
        {"ResizeMode", &C::m_nResizeMode},
        {"Timer", &C::m_nTimer},
        {"AutoStart", &C::m_nAutoStart, EFieldText::Unsigned},
        {"Loop", &C::m_nLoop, EFieldText::Unsigned},
        {"Shuffle", &C::m_nShuffle, EFieldText::Unsigned},
        {"ShowTransitions", &C::m_nShowTransitions, EFieldText::Unsigned},
        {"NoEnlarge", &C::m_nNoEnlarge, EFieldText::Unsigned},
    };
    return fields;
}

void CVRKCtrlSlideShow::Serialize(CArchive& ar) {
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlSlideShow::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlSlideShow::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    out.Close();
    return 1;
}

void CVRKCtrlSlideShow::SetVisible(int visible) {
    CVRKCtrlBase::SetVisible(visible);
    // The owner is null until CreatePreviewWindow has stored a host, and until then there is
    // nothing to repaint.
    if (m_pOwner)
        m_pOwner->InvalidateRect(GetScreenRect({}));
}

void CVRKCtrlSlideShow::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return;
    // Clears m_bDisplayRectSet, so the first Paint with the new settings begins at image 0.
    DestroyPreviewWindow();
    // The drawing object is made once and configured anew for later previews. If none can be made,
    // Paint draws nothing.
    if (!m_drawing)
        m_drawing = CSlideShowDrawing::Create();
    if (m_drawing) {
        CSlideShowSettings settings;
        // The stored flag means transparent and the drawing expects opaque, so 0 becomes true.
        settings.opaqueBackground = m_nTransparentBackground == 0;
        settings.backColor = m_BackColor;
        settings.showBorder = m_nShowBorder != 0;
        settings.borderColor = m_BorderColor;
        settings.loop = m_nLoop != 0;
        settings.displayRect = GetScreenRect(offset);
        settings.noEnlarge = m_nNoEnlarge != 0;
        settings.resizeMode = m_nResizeMode;
        settings.showTransitions = m_nShowTransitions != 0;
        settings.notifyWindow = host;
        settings.interval = m_nTimer;
        // This is the control's address as an integer, so it can be turned back into a pointer
        // only while the control exists.
        settings.notifyParam = reinterpret_cast<intptr_t>(this);
        settings.shuffle = m_nShuffle != 0;
        settings.images = m_ImageFiles;
        m_drawing->Configure(settings);
    }
    m_pOwner = host;
}

void CVRKCtrlSlideShow::Paint(CScreenCanvas* context, CPainter& painter, CPoint offset) {
    if (!m_nVisible || !context || !m_drawing)
        return;
    const CRect rect = GetScreenRect(offset);
    // Just the first Paint after a reset shows image 0. Later ones pass on a changed rectangle
    // without starting over, so moving or resizing keeps the show where it is.
    if (!m_bDisplayRectSet) {
        m_drawing->SetDisplayRect(rect);
        m_bDisplayRectSet = true;
        m_drawing->ShowImage(0);
    } else if (m_drawing->GetDisplayRect() != rect) {
        m_drawing->SetDisplayRect(rect);
    }
    m_drawing->Draw(painter);
}

// Paths added before a missing file stay in the list when this returns false: with the second of
// three files missing, one path is appended.
bool CVRKCtrlSlideShow::CollectExistingImageFiles(std::vector<std::string>& files) const {
    for (const std::string& path : m_ImageFiles) {
        if (!FileExists(path))
            return false;
        files.push_back(path);
    }
    return true;
}

void CVRKCtrlSlideShow::CollectImageFiles(std::vector<std::string>& files) const {
    CollectExistingImageFiles(files);
}
