#pragma once
#include <QStatusBar>
#include <array>

class QLabel;

// The main window's status bar: six centred panels side by side over the whole
// bar, 50, the rest, 50, 76, 50 and 128 pixels wide. Panel 1 takes whatever
// width the others leave and never asks for more, so the bar never makes the
// window wider than it is. The bar is as high as a panel's text needs at its
// font, with the panels' sunken frames and a pixel of room above and below.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget *parent = nullptr);
    static constexpr int PanelCount = 6;
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    int panelWidth(int panel) const;
    // Lays the panels over the bar as it is now: panel 1 gets the bar's width
    // less the other panels'. The bar does this at each resize by itself.
    void fitPromptPanel();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The bar as high as its font needs, so no glyph of a panel is cut.
    void fitHeightToFont();

    // The row holding the panels. It is not an item of the bar's own layout,
    // which puts gaps between items and passes their wishes on to the window.
    QWidget *row_ = nullptr;
    std::array<QLabel *, PanelCount> panels_{};
};
