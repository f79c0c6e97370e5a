#pragma once
#include <QWidget>

// The left panel: dragging on it (outside its children) resizes it, with no
// minimum or maximum width.
class SplitterPanel : public QWidget {
    Q_OBJECT
public:
    explicit SplitterPanel(QWidget *parent = nullptr);
    bool dragging() const { return dragging_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool dragging_ = false;
    int pressX_ = 0;
    int pressWidth_ = 0;
};
