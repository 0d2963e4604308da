/*
 * Sorts file names into those the program's text holds and refusal sentences for the others, then
 * shows the refusals in one message.
 */
#include "platform/qt/RefusedNames.h"

#include "platform/HostPath.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QMimeData>
#include <QUrl>

void TakeFileName(const QString& path, std::vector<std::string>& names, std::vector<std::string>& refused) {
    std::string text;
    char32_t unheld = 0;
    // On failure the text holds only what came before the unheld character, so the message is made
    // from the full path instead.
    if (FromQtExact(path, text, &unheld))
        names.push_back(std::move(text));
    else
        refused.push_back(UnheldNameMessage(HostNameForMessage(path.toStdString()), unheld));
}

std::vector<std::string> DroppedFileNames(const QMimeData& mime, std::vector<std::string>& refused) {
    std::vector<std::string> names;
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile())
            TakeFileName(url.toLocalFile(), names, refused);
    return names;
}

void ShowRefusedNames(const std::vector<std::string>& refused, const std::string& caption) {
    if (refused.empty())
        return;
    std::string text;
    // The break goes before each sentence but the first, so the message does not end in an empty
    // line.
    for (const std::string& sentence : refused)
        text += (text.empty() ? "" : "\n") + sentence + ".";
    ShowMessage(text, caption, MB_OK | MB_ICONEXCLAMATION);
}
