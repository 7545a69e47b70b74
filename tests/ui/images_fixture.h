#pragma once
// Images for the image, avatar and indicator tests: PNG and SVG bytes made in place, written to a
// temporary folder or encoded as Base64, and pixel checks on window grabs.

#include <functional>

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "ui_fixture.h"

namespace zarn::testing {

inline QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A `size` image, the left half `left` and the right half `right`.
inline QImage halves(QSize size, QColor left, QColor right)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(right);
    QPainter p(&image);
    p.fillRect(0, 0, size.width() / 2, size.height(), left);
    return image;
}

inline std::string base64Png(const QImage& image)
{
    return pngBytes(image).toBase64().toStdString();
}

inline std::string svgMarkup(const char* fill, int width = 40, int height = 40)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
        .arg(width)
        .arg(height)
        .arg(QLatin1String(fill))
        .toStdString();
}

inline std::string writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path.toStdString();
}

inline int colorDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// The pixel of `shot` at `at` inside the box of control `id`.
inline QColor pixelIn(const UiFixture& ui, const QImage& shot, const std::string& id, QPointF at)
{
    const QPointF p = ui.rectOf(id).topLeft() + at;
    return QColor(shot.pixel(p.toPoint()));
}

} // namespace zarn::testing
