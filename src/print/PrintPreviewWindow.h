#pragma once
#include "common/AppDir.h"
#include "print/BillContent.h"
#include "templates/TemplateRecord.h"

#include <QDialog>

#include <array>
#include <functional>

class Prompter;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

// The sheet of the preview: the page the bill prints on, with the bill's
// texts where the printer puts them, or the calibration page as it would
// print with the same margins.
class PreviewSheet : public QWidget {
    Q_OBJECT
public:
    PreviewSheet(const TemplateRecord &record, const BillContent &bill, QWidget *parent);
    void setZoom(double factor);
    double zoom() const { return zoom_; }
    // Sheet size in tenths of a millimetre.
    void setSheetSize(int widthTenths, int heightTenths);
    QSize sheetTenths() const { return {widthTenths_, heightTenths_}; }
    void setShowCalibration(bool on);
    bool showsCalibration() const { return calibration_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void resizeToSheet();
    const TemplateRecord &record_;
    const BillContent &bill_;
    double zoom_ = 2;
    int widthTenths_ = 0;
    int heightTenths_ = 0;
    bool calibration_ = false;
};

// "票据打印预览": the bill as it will be printed, and feed calibration. It
// opens on the page the bill prints on (as the automatic printer set-up
// chooses it), scaled to fit, with the picture of the template's feed
// direction shown; a click on a feed picture chooses that feed. Every
// change goes straight into the template record in memory; the main window
// follows through the hooks below.
class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    PrintPreviewWindow(TemplateRecord &record, const BillContent &bill, const AppDir &appDir, Prompter &prompter,
              QWidget *parent = nullptr);

    // The main window's margin spin boxes follow (left, top).
    std::function<void(int left, int top)> marginsChanged;
    // The main window's feed radio buttons are enabled and the menu item
    // "自动设置打印机" checked as this says.
    std::function<void(bool on)> autoSetPrinterChanged;
    // The main window selects "水平" (1) or "垂直" (0).
    std::function<void(int feedDirection)> feedDirectionChanged;
    // "打印": the main window's print command for the current bill.
    std::function<void()> printRequested;

    // The bill shown changed (e.g. refilled after printing).
    void setBill(const BillContent &bill);
    // A click on feed picture k (1..5).
    void chooseFeed(int k);
    int chosenFeed() const { return chosen_; }
    PreviewSheet *sheet() const { return sheet_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyZoom();
    void setMargin(bool left, int value);
    void marginEdited(bool left);
    void marginFinished(bool left);
    void autoSetPrinterToggled(bool on);
    void showCalibration(bool on);
    void colourFrames();
    void placeInstructionPicture(int dock);
    // Shows feed picture k as chosen, with its instruction picture and text;
    // false when its picture cannot be read (shown as an error).
    bool showFeed(int k);

    TemplateRecord &record_;
    BillContent bill_;
    AppDir appDir_;
    Prompter &prompter_;
    int chosen_ = 0;

    QComboBox *zoomBox_ = nullptr;            // "显示比例"
    QLineEdit *leftMarginEdit_ = nullptr;     // 左边距
    QLineEdit *topMarginEdit_ = nullptr;      // 上边距
    QCheckBox *autoSetPrinterBox_ = nullptr;  // "自动设置纸张"
    QCheckBox *calibrationBox_ = nullptr;     // "显示校准页"
    QPushButton *printButton_ = nullptr;      // "打印"
    QPushButton *closeButton_ = nullptr;      // "关闭"
    std::array<QLabel *, 5> feedPictures_{};
    QPlainTextEdit *instructionText_ = nullptr; // how to feed the bill the chosen way
    QLabel *instructionPicture_ = nullptr;      // the chosen feed, drawn beside the sheet
    QGridLayout *mainArea_ = nullptr;
    QScrollArea *sheetScroll_ = nullptr;
    PreviewSheet *sheet_ = nullptr;
};
