#include "platform/qt/QtClipboard.h"

#include "platform/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// Text the program put on the clipboard, kept as the program's own text. A copy of many
// records is tens of megabytes: it is turned into Qt's text only when another program asks for
// it, and a paste in this process takes it as it is.
class CProgramTextMimeData : public QMimeData {
public:
    explicit CProgramTextMimeData(std::vector<std::string> pieces) : m_pieces(std::move(pieces)) {}

    std::string Text(size_t maxBytes) const { return TextOfPieces(m_pieces, maxBytes); }

    QStringList formats() const override {
        QStringList list = QMimeData::formats();
        if (!list.contains(kPlainText))
            list.prepend(kPlainText);
        return list;
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == kPlainText) {
            std::string text;
            for (const std::string& piece : m_pieces)
                text += piece;
            return ToQt(text);
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::vector<std::string> m_pieces;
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

} // namespace

bool CQtClipboard::HasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::string CQtClipboard::GetText() {
    if (const CProgramTextMimeData* own = OwnText())
        return own->Text(std::string::npos);
    if (!HasText())
        return {};
    std::string text = FromQt(QGuiApplication::clipboard()->text());
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::string CQtClipboard::GetTextPrefix(size_t maxBytes) {
    if (const CProgramTextMimeData* own = OwnText())
        return own->Text(maxBytes);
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
