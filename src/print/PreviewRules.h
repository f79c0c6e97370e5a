#pragma once
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// The rules of the print preview "票据打印预览", apart from its window.

// Screen pixels per millimetre for the zoom box's entries ("25%" 1, "50%" 2,
// "75%" 3, "100%" 3.7776); nothing for any other text.
std::optional<double> zoomFactor(const QString &zoomText);
inline constexpr double PreviewBaseZoom = 3.7776; // "100%": fonts keep their size
// The zoom box's first entry: the page scaled to fit the room it is shown in.
inline const QString FitZoomText = QStringLiteral("适合窗口");
inline const QString DefaultZoomText = FitZoomText;
// Screen pixels per millimetre that fit a page of pageTenths (tenths of a
// millimetre) into room pixels, never above "100%" nor below "25%".
double fitZoom(QSize pageTenths, QSize room);

// The sheet's size in pixels for a sheet of the given tenths of a millimetre.
QSize previewSheetPixels(int widthTenths, int heightTenths, double f);
// The sheet every feed picture sets: an A4 page lying sideways.
inline constexpr int PreviewSheetWidth = 2970;
inline constexpr int PreviewSheetHeight = 2100;

// A margin box's text as an integer; nothing unless the whole text (spaces
// around it aside) is a whole number within the margin limit of a record.
std::optional<int> parseMarginText(const QString &text);
inline const QString BadMarginText = QStringLiteral("请输入正确数字！");

// The five ways of feeding a bill that the preview shows as pictures.
struct FeedMode {
    enum Dock { Top, Left, Right };
    int k;               // 1..5
    QString picture;     // instruction picture, relative to AppDir
    QString text;        // instruction text, relative to AppDir
    Dock dock;           // where the instruction picture stands
    int feedDirection;   // the record's feed direction the mode sets
};
// Mode k (1..5); nothing for any other k.
std::optional<FeedMode> feedMode(int k);
// The picture the preview opens with for a template's feed direction: 1 for
// horizontal feed (1), 2 (the bill printer) for vertical feed (0), none (0)
// for any other value.
int openingFeedPicture(int feedDirection);

struct PreviewMargins {
    int left = 0; // leftMargin, tenths of a millimetre
    int top = 0;  // topMargin
    bool operator==(const PreviewMargins &) const = default;
};

// The margin checks of feed mode k for a paper of paperWidth × paperHeight
// tenths of a millimetre, in their order. Each check that holds asks its
// question; on yes its new value is taken at once (later checks see it) and
// changed(side is left, value, message) is told. Returns the margins after
// all checks.
PreviewMargins runFeedMarginChecks(int k, PreviewMargins margins, int paperWidth, int paperHeight,
                                   const std::function<bool(const QString &question)> &ask,
                                   const std::function<void(bool left, int value, const QString &message)> &changed);
