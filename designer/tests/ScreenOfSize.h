// Runs a window test on a screen of a given size. A test program has one screen for all its
// tests (the offscreen platform's is 800x800); a test that needs another runs again in a program
// of its own whose one screen the platform's configuration file sets.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSize>
#include <gtest/gtest.h>

#include <string>

namespace screenofsize {

constexpr const char* kMarker = "VRK_TEST_SCREEN_SIZE";

// True when this program's screen is SIZE and the test goes on here. Otherwise the current test
// is run again in a program whose one screen is SIZE (its configuration written in FOLDER); that
// run's result is this test's result, and false is returned.
inline bool OnScreenOfSize(QSize size, const std::string& folder) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->geometry().size() == size)
        return true;
    if (qEnvironmentVariableIsSet(kMarker)) {
        ADD_FAILURE() << "the platform gave a screen of " << (screen ? screen->geometry().width() : 0) << "x"
                      << (screen ? screen->geometry().height() : 0) << ", not the one asked for";
        return false;
    }
    const QString config = QString::fromStdString(folder) + "/screen.json";
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << config.toStdString();
        return false;
    }
    file.write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    file.close();

    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    environment.insert(kMarker, QString("%1x%2").arg(size.width()).arg(size.height()));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    run.waitForFinished(-1);
    const std::string output = run.readAll().toStdString();
    const bool passed = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                        output.find("[  PASSED  ] 1 test") != std::string::npos;
    EXPECT_TRUE(passed) << "on a screen of " << size.width() << "x" << size.height() << ":\n" << output;
    return false;
}

} // namespace screenofsize
