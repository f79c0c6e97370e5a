#pragma once
#include "common/AppDir.h"

#include <QDialog>

class QTimer;

// Borderless start-up picture that closes itself after 1.5 seconds.
class Tsplash : public QDialog {
    Q_OBJECT
public:
    explicit Tsplash(QWidget *parent = nullptr);
    static constexpr int ShowMs = 1500;
};

// "软件打印票据参数参考": how the printing parameters of a template are meant to be set.
class Tcankaow : public QDialog {
    Q_OBJECT
public:
    explicit Tcankaow(QWidget *parent = nullptr);
};

// Feature tips shown at start while ts/start.txt begins with "0". Unticking
// "启动时显示本窗口" writes "1" there so they stop showing.
class Ttishi : public QDialog {
    Q_OBJECT
public:
    Ttishi(const AppDir &appDir, QWidget *parent = nullptr);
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
class Tabout : public QDialog {
    Q_OBJECT
public:
    explicit Tabout(QWidget *parent = nullptr);
};

// "查看帮助文件": the operator's guide.
class Thelp : public QDialog {
    Q_OBJECT
public:
    explicit Thelp(QWidget *parent = nullptr);
};
