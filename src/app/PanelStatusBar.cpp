#include "app/PanelStatusBar.h"

#include "common/Fonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

static constexpr int FixedWidths[PanelStatusBar::PanelCount] = {50, 0, 50, 76, 50, 128};

PanelStatusBar::PanelStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName("statusBar");
    setSizeGripEnabled(false);
    row_ = new QWidget(this);
    auto *layout = new QHBoxLayout(row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < PanelCount; ++i) {
        auto *label = new QLabel(row_);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(0, 0, 0, 0);
        if (FixedWidths[i] > 0) {
            label->setFixedWidth(FixedWidths[i]);
            layout->addWidget(label);
        } else {
            // Whatever the text, the panel takes the width it is given.
            label->setMinimumWidth(0);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout->addWidget(label, 1);
        }
        panels_[i] = label;
    }
    fitHeightToFont();
    panels_[0]->setText(QStringLiteral("提示"));
    panels_[2]->setText(QStringLiteral("记录"));
    panels_[4]->setText(QStringLiteral("时间"));
    fitPromptPanel();
}

void PanelStatusBar::setPanelText(int panel, const QString &text) { panels_.at(panel)->setText(text); }
QString PanelStatusBar::panelText(int panel) const { return panels_.at(panel)->text(); }
int PanelStatusBar::panelWidth(int panel) const { return panels_.at(panel)->width(); }

void PanelStatusBar::fitPromptPanel()
{
    row_->setGeometry(rect());
    // Laid out now rather than at the next event-loop round, so the panels'
    // widths are right as soon as the bar has its size.
    row_->layout()->activate();
}

void PanelStatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    fitPromptPanel();
}

void PanelStatusBar::changeEvent(QEvent *event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeightToFont();
}

void PanelStatusBar::fitHeightToFont()
{
    // The bar is as high as a panel; its width is the window's business.
    const QLabel *panel = panels_[0];
    if (!panel)
        return; // still being built
    const int height = textLineHeight(panel->font()) + 2 * panel->frameWidth() + 2;
    for (QLabel *label : panels_)
        label->setMinimumHeight(height);
    setMinimumHeight(height);
    fitPromptPanel();
}
