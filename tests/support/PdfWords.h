#pragma once
#include <QImage>
#include <QString>
#include <vector>

// The words of a PDF with their boxes in points, as pdftotext -bbox reads them.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PdfPage {
    double width = 0, height = 0; // points
    std::vector<PdfWord> words;
};

// The pages of the file; empty when pdftotext cannot read it.
std::vector<PdfPage> readPdfWords(const QString &pdfPath);

// The first page drawn as pixels by pdftoppm at dpi; a null image when it cannot.
QImage renderPdfPage(const QString &pdfPath, int dpi);
