/*
 * Checks loadJpeg, which decodes a JPEG file into an image or gives nothing. Colour and grey
 * pictures decode to their size and colours. Cut, foreign, scrambled, empty and missing files all
 * give no image.
 */
#include "templates/Jpeg.h"
#include "support/TestAppDir.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QByteArray encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // Quality 95 keeps the black and white halves sharp enough for the threshold checks.
    image.save(&buf, "JPG", 95);
    return bytes;
}

QImage twoColours(QImage::Format format)
{
    // The left 32 columns are black and the right 32 are white.
    QImage img(64, 32, format);
    img.fill(Qt::white);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            img.setPixelColor(x, y, Qt::black);
    return img;
}

} // namespace

TEST(Jpeg, DecodesColourAndGreyPictures)
{
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        TestAppDir dir(false);
        dir.write("danju/b/票.jpg", encodeJpeg(twoColours(format)));
        auto img = loadJpeg(dir.path("danju/b/票.jpg"));
        ASSERT_TRUE(img);
        EXPECT_EQ(img->size(), QSize(64, 32));
        // The samples lie well inside each half, so blur at the edge near column 32 cannot reach
        // them.
        EXPECT_LT(qGray(img->pixel(8, 16)), 30);
        EXPECT_GT(qGray(img->pixel(56, 16)), 225);
    }
}

TEST(Jpeg, BadFilesGiveNothing)
{
    const QByteArray good = encodeJpeg(twoColours(QImage::Format_RGB32));
    ASSERT_GT(good.size(), 200);
    QByteArray scrambled = good;
    // Every third byte from byte 20 becomes 0xFF, and the last two bytes are left as they were.
    for (int i = 20; i < scrambled.size() - 2; i += 3)
        scrambled[i] = char(0xFF);
    const QByteArray cases[] = {
        good.left(good.size() / 2),   // cut short
        good.left(2),                  // only the start marker
        QByteArray("not a picture at all"),
        scrambled,
        QByteArray(),
    };
    for (const QByteArray &bytes : cases) {
        TestAppDir dir(false);
        dir.write("bad.jpg", bytes);
        EXPECT_FALSE(loadJpeg(dir.path("bad.jpg"))) << bytes.size();
    }
    TestAppDir dir(false);
    EXPECT_FALSE(loadJpeg(dir.path("missing.jpg")));
}
