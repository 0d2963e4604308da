/*
 * Takes over Qt's handling of "file" URLs while the object lives, noting each path instead of
 * launching a program.
 */
#include "designer/tests/DesktopOpenRecorder.h"

#include <QDesktopServices>

#include <filesystem>

// Qt finds the slot by this name, so the text must match it.
CDesktopOpenRecorder::CDesktopOpenRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }

CDesktopOpenRecorder::~CDesktopOpenRecorder() { QDesktopServices::unsetUrlHandler("file"); }

void CDesktopOpenRecorder::open(const QUrl& url) {
    opened.push_back(std::filesystem::weakly_canonical(url.toLocalFile().toStdString()).string());
}
