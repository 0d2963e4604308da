#include "platform/qt/QtClipboard.h"

#include "platform/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {

// A fresh copy of what the clipboard holds, or an empty one, to which one format is added.
QMimeData* StartData(bool emptyFirst) {
    auto* data = new QMimeData;
    const QMimeData* current = QGuiApplication::clipboard()->mimeData();
    if (!emptyFirst && current)
        for (const QString& format : current->formats())
            data->setData(format, current->data(format));
    return data;
}

} // namespace

bool CQtClipboard::HasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::string CQtClipboard::GetText() {
    if (!HasText())
        return {};
    std::string text = FromQt(QGuiApplication::clipboard()->text());
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::string CQtClipboard::GetTextPrefix(size_t maxBytes) {
    if (!HasText())
        return {};
    // One byte a character: only the characters wanted are converted.
    const std::string text = FromQt(QGuiApplication::clipboard()->text().left(qsizetype(maxBytes)));
    return text.substr(0, text.find('\0'));
}

void CQtClipboard::SetText(const std::string& text, bool emptyFirst) {
    QMimeData* data = StartData(emptyFirst);
    data->setText(ToQt(text));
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
    QMimeData* data = StartData(emptyFirst);
    data->setData(QString::fromStdString(MimeType(name)),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void CQtClipboard::Empty() {
    QGuiApplication::clipboard()->clear();
}
