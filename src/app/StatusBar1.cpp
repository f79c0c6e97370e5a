/*
 * Builds a status bar of six sunken, centred labels: five take their widths from FixedWidths, and
 * panel 1 is sized to the remainder on every resize. Panels 0, 2 and 4 carry fixed captions, and
 * the others are filled through setPanelText.
 */
#include "app/StatusBar1.h"

#include <QLabel>

static constexpr int FixedWidths[StatusBar1::PanelCount] = {50, 0, 50, 76, 50, 128};

StatusBar1::StatusBar1(QWidget *parent) : QStatusBar(parent)
{
    setObjectName("StatusBar1");
    setSizeGripEnabled(false);
    for (int i = 0; i < PanelCount; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (FixedWidths[i] > 0)
            label->setFixedWidth(FixedWidths[i]);
        label->setContentsMargins(0, 0, 0, 0);
        addWidget(label);
        panels_[i] = label;
    }
    setStyleSheet(QStringLiteral("QStatusBar::item { border: 0px; }"));
    panels_[0]->setText(QStringLiteral("提示"));
    panels_[2]->setText(QStringLiteral("记录"));
    panels_[4]->setText(QStringLiteral("时间"));
}

void StatusBar1::setPanelText(int panel, const QString &text) { panels_.at(panel)->setText(text); }
QString StatusBar1::panelText(int panel) const { return panels_.at(panel)->text(); }
int StatusBar1::panelWidth(int panel) const { return panels_.at(panel)->width(); }

void StatusBar1::fitPromptPanel()
{
    // Subtracting all six entries works because panel 1's own entry is 0. The sum is 354, so a
    // 600-pixel bar gives panel 1 a width of 246, and any bar narrower than 354 gives it 0.
    int rest = width();
    for (int i = 0; i < PanelCount; ++i)
        rest -= FixedWidths[i];
    panels_[1]->setFixedWidth(qMax(0, rest));
}

void StatusBar1::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    fitPromptPanel();
}
