#include "platform/qt/QtClipboard.h"

#include "platform/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kPlainText = QStringLiteral("text/plain");
// The program's text as its own bytes, for another process of the program: no Unicode
// round trip, and the paste there can tell a whole text from a transfer that broke off.
const QString kProgramText = QStringLiteral("application/x-vrk-program-text");
// The program text's length and its first bytes: enough for a Paste command's state in another
// process, which must not fetch tens of megabytes at each change of selection.
const QString kProgramTextHead = QStringLiteral("application/x-vrk-program-text-head");
constexpr size_t kHeadBytes = 1024;

// Text the program put on the clipboard, kept as the program's own text. A copy of many
// records is tens of megabytes: each form another process may ask for is made once, when
// first asked for, and kept, and a paste in this process takes the pieces as they are.
class CProgramTextMimeData : public QMimeData {
public:
    explicit CProgramTextMimeData(std::vector<std::string> pieces) : m_pieces(std::move(pieces)) {}

    std::string Text(size_t maxBytes) const { return TextOfPieces(m_pieces, maxBytes); }

    QStringList formats() const override {
        QStringList list = QMimeData::formats();
        for (const QString& format : {kProgramTextHead, kProgramText, kPlainText})
            if (!list.contains(format))
                list.prepend(format);
        return list;
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == kPlainText) {
            if (!m_qtText) {
                std::string text;
                for (const std::string& piece : m_pieces)
                    text += piece;
                m_qtText = ToQt(text);
            }
            // Asked for as bytes, the text goes out as UTF-8, also made once.
            if (type.id() != QMetaType::QByteArray)
                return *m_qtText;
            if (!m_utf8Text)
                m_utf8Text = m_qtText->toUtf8();
            return *m_utf8Text;
        }
        if (mimeType == kProgramText)
            return Joined();
        if (mimeType == kProgramTextHead)
            return QByteArray::number(Joined().size()) + '\n' + Joined().left(qsizetype(kHeadBytes));
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    const QByteArray& Joined() const {
        if (!m_joined) {
            const std::string text = Text(std::string::npos);
            m_joined = QByteArray(text.data(), qsizetype(text.size()));
        }
        return *m_joined;
    }

    std::vector<std::string> m_pieces;
    mutable std::optional<QString> m_qtText;
    mutable std::optional<QByteArray> m_utf8Text;
    mutable std::optional<QByteArray> m_joined;
};

// Unless emptyFirst, copies into DATA every format the clipboard holds now but REPLACED, which
// DATA is about to hold anew.
void CopyFormats(QMimeData& data, bool emptyFirst, const QString& replaced) {
    const QMimeData* current = QGuiApplication::clipboard()->mimeData();
    if (!emptyFirst && current)
        for (const QString& format : current->formats())
            if (format != replaced)
                data.setData(format, current->data(format));
}

// The program's own text on the clipboard, or null when the text came from elsewhere.
const CProgramTextMimeData* OwnText() {
    return dynamic_cast<const CProgramTextMimeData*>(QGuiApplication::clipboard()->mimeData());
}

// The head another process of the program offers with its text: the text's length and its
// first bytes. False when the clipboard holds no such head.
bool ProgramTextHead(size_t& length, std::string& start) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kProgramTextHead))
        return false;
    const QByteArray head = data->data(kProgramTextHead);
    const qsizetype newline = head.indexOf('\n');
    bool ok = false;
    length = size_t(head.left(std::max<qsizetype>(newline, 0)).toULongLong(&ok));
    if (newline < 0 || !ok)
        return false;
    start.assign(head.constData() + newline + 1, size_t(head.size() - newline - 1));
    return true;
}

} // namespace

bool CQtClipboard::HasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::string CQtClipboard::GetText() {
    if (const CProgramTextMimeData* own = OwnText())
        return own->Text(std::string::npos);
    size_t length = 0;
    std::string start;
    if (ProgramTextHead(length, start)) {
        const QByteArray text = QGuiApplication::clipboard()->mimeData()->data(kProgramText);
        if (size_t(text.size()) != length)
            throw CClipboardTextLost("The copied text could not be had whole from the program that holds it: " +
                                     std::to_string(text.size()) + " of " + std::to_string(length) +
                                     " bytes arrived.");
        return std::string(text.constData(), size_t(text.size()));
    }
    if (!HasText())
        return {};
    std::string text = FromQt(QGuiApplication::clipboard()->text());
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::string CQtClipboard::GetTextPrefix(size_t maxBytes) {
    if (const CProgramTextMimeData* own = OwnText())
        return own->Text(maxBytes);
    size_t length = 0;
    std::string start;
    if (maxBytes <= kHeadBytes && ProgramTextHead(length, start))
        return start.substr(0, maxBytes);
    if (!HasText())
        return {};
    // One byte a character: only the characters wanted are converted.
    return TextOfPieces({FromQt(QGuiApplication::clipboard()->text().left(qsizetype(maxBytes)))}, maxBytes);
}

void CQtClipboard::SetTextPieces(std::vector<std::string> pieces, bool emptyFirst) {
    auto* data = new CProgramTextMimeData(std::move(pieces));
    CopyFormats(*data, emptyFirst, kPlainText);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool CQtClipboard::HasFormat(const std::string& name) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromStdString(MimeType(name)));
}

std::vector<uint8_t> CQtClipboard::GetData(const std::string& name) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    const QByteArray bytes = data->data(QString::fromStdString(MimeType(name)));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void CQtClipboard::SetData(const std::string& name, const std::vector<uint8_t>& bytes, bool emptyFirst) {
    auto* data = new QMimeData;
    const QString format = QString::fromStdString(MimeType(name));
    CopyFormats(*data, emptyFirst, format);
    data->setData(format, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void CQtClipboard::Empty() {
    QGuiApplication::clipboard()->clear();
}
