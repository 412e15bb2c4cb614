/*
 * Turns a picture strip into numbered icons and hands them to controls by the number each one
 * carries. Numbers follow the order of cutting, and a further strip continues the count.
 */
#include "app/ImageList.h"

#include <QAbstractButton>
#include <QAction>
#include <QPixmap>

namespace {

const char* const ImageIndexProperty = "ImageIndex";

QImage withTransparentColour(QImage image, QColor transparent)
{
    // ARGB32 stores each pixel as one QRgb, which the cast of the scan line below depends on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

template <typename T>
void applyIcon(const ImageList& list, T& target)
{
    const QVariant index = target.property(ImageIndexProperty);
    // Controls without the property keep the icon they have.
    if (index.isValid())
        target.setIcon(list.icon(index.toInt()));
}

} // namespace

void ImageList::addStrip(const QImage& strip, QSize size, QColor transparent)
{
    if (strip.isNull() || size.isEmpty())
        return;
    const QImage keyed = withTransparentColour(strip, transparent);
    // A remainder narrower than one image is dropped: a strip 70 wide cut at 20 gives three icons,
    // from x = 0, 20 and 40.
    for (int x = 0; x + size.width() <= keyed.width(); x += size.width())
        icons_.append(QIcon(QPixmap::fromImage(keyed.copy(x, 0, size.width(), size.height()))));
}

QIcon ImageList::icon(int index) const
{
    return index >= 0 && index < icons_.size() ? icons_.at(index) : QIcon();
}

void ImageList::applyTo(QObject& root) const
{
    for (QAction* action : root.findChildren<QAction*>())
        applyIcon(*this, *action);
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        applyIcon(*this, *button);
}
