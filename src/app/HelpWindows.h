#pragma once
#include "common/AppDir.h"

#include <QDialog>

class QTimer;

// Borderless start-up picture that closes itself after 1.5 seconds.
class SplashScreen : public QDialog {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
    static constexpr int ShowMs = 1500;
};

// "软件打印票据参数参考": how the printing parameters of a template are meant to
// be set. Shown at start until its "启动时显示本窗口" is unticked (kept in
// ts/guide.txt as the tips window keeps its own in ts/start.txt).
class PrintParametersGuide : public QDialog {
    Q_OBJECT
public:
    explicit PrintParametersGuide(const AppDir &appDir, QWidget *parent = nullptr);
    static bool showAtStart(const AppDir &appDir);
    static bool setShowAtStart(const AppDir &appDir, bool show);
};

// Feature tips shown at start while ts/start.txt begins with "0". Unticking
// "启动时显示本窗口" writes "1" there so they stop showing.
class FeatureTipsWindow : public QDialog {
    Q_OBJECT
public:
    FeatureTipsWindow(const AppDir &appDir, QWidget *parent = nullptr);
    // The tip texts found under ts/ (tip1.txt, tip2.txt, ...), in order.
    static QStringList loadTips(const AppDir &appDir);
    // Writes the start flag: "0" shows the tips at start, "1" does not.
    static bool setShowAtStart(const AppDir &appDir, bool show);

private:
    void showTip(int index);
    AppDir appDir_;
    QStringList tips_;
    int current_ = 0;
};

// "关于软件".
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);
};

// "查看帮助文件": the operator's guide.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
};
