// While it lives, the files and folders the desktop is asked to open are recorded (as this
// machine names them, links and ".." resolved) in place of being opened.
#pragma once

#include <QObject>
#include <QUrl>

#include <string>
#include <vector>

class CDesktopOpenRecorder : public QObject {
    Q_OBJECT
public:
    CDesktopOpenRecorder();
    ~CDesktopOpenRecorder() override;

    std::vector<std::string> opened;

public slots:
    void open(const QUrl& url);
};
