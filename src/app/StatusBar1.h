#pragma once
#include <QStatusBar>
#include <array>

class QLabel;

// The main window's status bar: six centred panels. Panel 1 takes whatever
// width the others leave.
class StatusBar1 : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar1(QWidget *parent = nullptr);
    static constexpr int PanelCount = 6;
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    int panelWidth(int panel) const;
    // Panel 1 := the bar's width minus the widths of the other panels.
    void fitPromptPanel();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<QLabel *, PanelCount> panels_{};
};
