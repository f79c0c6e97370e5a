#include "templates/Jpeg.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg's own error handler ends the process; this one jumps back to the
// decoder instead. A file cut short is only a warning to libjpeg (it pads the
// picture with grey), so that warning is remembered and refused as well.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf back;
    bool truncated = false;
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::longjmp(err->back, 1);
}

void onMessage(j_common_ptr cinfo, int level)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    if (level < 0 && err->pub.msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
}

// Pictures larger than this are refused rather than risk an enormous allocation.
constexpr qint64 MaxPixels = 200LL * 1000 * 1000;

} // namespace

std::optional<QImage> decodeJpeg(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;

    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    // Objects with destructors are made before setjmp, so a jump back never
    // skips one; the jump lands where they are still alive.
    QImage image;
    QByteArray row;
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);

    const qint64 w = cinfo.output_width;
    const qint64 h = cinfo.output_height;
    if (w <= 0 || h <= 0 || w * h > MaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    image = QImage(int(w), int(h), QImage::Format_RGB888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    row.resize(int(w) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
        const int y = int(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, rows, 1);
        uchar *dst = image.scanLine(y);
        const auto *src = reinterpret_cast<const uchar *>(row.constData());
        if (!cmyk) {
            std::copy(src, src + w * 3, dst);
            continue;
        }
        // Adobe writes CMYK inverted; that is what such files almost always are.
        for (qint64 x = 0; x < w; ++x) {
            const int k = src[4 * x + 3];
            for (int c = 0; c < 3; ++c)
                dst[3 * x + c] = uchar(src[4 * x + c] * k / 255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    const bool truncated = err.truncated;
    jpeg_destroy_decompress(&cinfo);
    if (truncated)
        return std::nullopt;
    return image;
}

std::optional<QImage> loadJpeg(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeJpeg(f.readAll());
}
