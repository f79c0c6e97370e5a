#pragma once
#include "editor/BillCanvas.h"

#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QWidget>

// A 16 × 16 picture for the pick buttons, as search.bmp holds it.
inline QByteArray pickButtonBmp()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The part of the main window the bill canvas lives in: the picture panel of
// the given size and, under it, the three group boxes of the print-item panel,
// on one window shown offscreen.
struct CanvasHostWindow {
    QWidget window;
    CanvasHost host;

    explicit CanvasHostWindow(QSize panel)
    {
        const int width = qMax(panel.width(), 900);
        window.resize(width, panel.height() + 240);
        host.billPanel = new QWidget(&window);
        host.billPanel->setObjectName("billPanel");
        host.billPanel->setGeometry(0, 0, panel.width(), panel.height());
        const int top = panel.height() + 10;
        host.payeeItemsBox = new QGroupBox(QStringLiteral("收款人打印项目(点对勾打印)"), &window);
        host.payeeItemsBox->setGeometry(0, top, width, 70);
        host.remitterItemsBox = new QGroupBox(QStringLiteral("汇款人打印项目(点对勾打印)"), &window);
        host.remitterItemsBox->setGeometry(0, top + 80, width, 70);
        host.otherItemsBox = new QGroupBox(QStringLiteral("其他打印项目"), &window);
        host.otherItemsBox->setGeometry(0, top + 160, 300, 50);
        window.show();
    }
};
