#pragma once
#include <QString>

class QSpinBox;
class QWidget;

// A number field with its up-down arrows: the field carries editName, the
// spinner spinName.
QSpinBox *makeSpinner(QWidget *parent, const QString &editName, const QString &spinName,
                      int min, int max, int step = 1);
