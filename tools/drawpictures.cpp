// larkpost-draw-pictures: paints the program's pictures and writes them as PNG
// files into the folder given on the command line (default: the current one).
//
//   larkpostim.png       the toolbar strip, eleven 20 x 20 images on fuchsia
//   mainicon<n>.png      the program icon (gavel over two red letters)
//   insertbutton.png     the picture of the ten insert buttons
//   ok.png, cancel.png   the pictures of the options dialog's buttons
//
// The strip is drawn without antialiasing: fuchsia stands for transparency and
// a blended edge pixel would show as a pink fringe. The other pictures carry a
// real alpha channel and are drawn smoothly.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

const QColor Fuchsia(255, 0, 255);
const QColor Outline(64, 64, 64);
const QColor PageWhite(255, 255, 255);
const QColor PageLine(150, 150, 170);
const QColor Yellow(255, 214, 0);
const QColor DarkYellow(190, 140, 0);
const QColor Red(220, 20, 20);
const QColor Blue(30, 70, 210);

using Painting = std::function<void(QPainter&)>;

void page(QPainter& p, qreal x, qreal y, qreal w, qreal h, bool lines)
{
    const qreal fold = std::min(w, h) * 0.3;
    QPolygonF sheet{{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}};
    p.setPen(QPen(Outline, 1));
    p.setBrush(PageWhite);
    p.drawPolygon(sheet);
    p.drawPolyline(QPolygonF{{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}});
    if (!lines)
        return;
    p.setPen(QPen(PageLine, 1));
    for (qreal ly = y + fold + 2; ly < y + h - 1; ly += 2)
        p.drawLine(QPointF(x + 2, ly), QPointF(x + w - 3, ly));
}

// 0: a blank page with yellow sparks at its corner.
void newPage(QPainter& p)
{
    page(p, 3, 4, 11, 14, false);
    p.setPen(QPen(DarkYellow, 1));
    p.drawLine(QPointF(15, 1), QPointF(15, 7));
    p.drawLine(QPointF(12, 4), QPointF(18, 4));
    p.setPen(QPen(Yellow, 1));
    p.drawLine(QPointF(13, 2), QPointF(17, 6));
    p.drawLine(QPointF(13, 6), QPointF(17, 2));
    p.setPen(QPen(DarkYellow, 1));
    p.drawPoint(QPointF(18, 8));
    p.drawPoint(QPointF(11, 1));
}

// 1: an open yellow folder.
void openFolder(QPainter& p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(DarkYellow);
    p.drawPolygon(QPolygonF{{1, 5}, {6, 5}, {7, 7}, {15, 7}, {15, 17}, {1, 17}});
    p.setBrush(PageWhite);
    p.drawRect(QRectF(4, 8, 10, 5));
    p.setBrush(Yellow);
    p.drawPolygon(QPolygonF{{1, 17}, {5, 10}, {19, 10}, {15, 17}});
}

// 2: a floppy disk.
void floppyDisk(QPainter& p)
{
    p.setPen(QPen(QColor(20, 20, 60), 1));
    p.setBrush(QColor(40, 60, 140));
    p.drawPolygon(QPolygonF{{2, 2}, {17, 2}, {18, 3}, {18, 18}, {2, 18}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(6, 2, 9, 6));
    p.setBrush(QColor(40, 60, 140));
    p.drawRect(QRectF(12, 3, 2, 4));
    p.setBrush(PageWhite);
    p.drawRect(QRectF(5, 11, 11, 7));
    p.setPen(QPen(PageLine, 1));
    p.drawLine(QPointF(6, 13), QPointF(14, 13));
    p.drawLine(QPointF(6, 15), QPointF(14, 15));
}

// 3: blue scissors, open, blades pointing up.
void scissors(QPainter& p)
{
    p.setPen(QPen(QColor(120, 120, 130), 2));
    p.drawLine(QPointF(7, 12), QPointF(14, 2));
    p.drawLine(QPointF(13, 12), QPointF(6, 2));
    p.setPen(QPen(Blue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 12, 5, 5));
    p.drawEllipse(QRectF(12, 12, 5, 5));
    p.setPen(QPen(Outline, 1));
    p.drawPoint(QPointF(10, 8));
}

// 4: two pages, one over the other.
void twoPages(QPainter& p)
{
    page(p, 2, 1, 10, 12, true);
    page(p, 8, 7, 10, 12, true);
}

// 5: a clipboard holding a page.
void clipboard(QPainter& p)
{
    p.setPen(QPen(QColor(90, 50, 20), 1));
    p.setBrush(QColor(170, 110, 50));
    p.drawRect(QRectF(2, 3, 12, 15));
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(5, 1, 6, 3));
    page(p, 8, 7, 10, 12, true);
}

void envelope(QPainter& p, qreal x, qreal y, const QColor& paper)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(paper);
    p.drawRect(QRectF(x, y, 13, 9));
    p.drawPolyline(QPolygonF{{x, y}, {x + 6.5, y + 5}, {x + 13, y}});
}

// 6: stacked envelopes.
void envelopes(QPainter& p)
{
    envelope(p, 1, 3, QColor(230, 230, 200));
    envelope(p, 3, 6, QColor(245, 245, 225));
    envelope(p, 5, 9, PageWhite);
}

// The emblem on a 32 x 32 grid: a yellow auction gavel over two red letters.
void emblem(QPainter& p, bool smooth)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(17);
    if (!smooth)
        font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Red);
    p.drawText(QRectF(0, 13, 32, 19), Qt::AlignCenter, QStringLiteral("LP"));

    // The gavel: a head across the top right, the handle running down left.
    p.save();
    p.translate(17, 9);
    p.rotate(-35);
    p.setPen(QPen(DarkYellow, 1));
    p.setBrush(Yellow);
    p.drawRect(QRectF(-1.5, 0, 3, 13));          // handle
    p.drawRoundedRect(QRectF(-8, -6, 16, 7), 1.5, 1.5); // head
    p.setBrush(DarkYellow);
    p.drawRect(QRectF(-8, -6, 2, 7));
    p.drawRect(QRectF(6, -6, 2, 7));
    p.restore();
}

// 7: the emblem, small.
void emblemSmall(QPainter& p)
{
    p.save();
    p.scale(20.0 / 32.0, 20.0 / 32.0);
    emblem(p, false);
    p.restore();
}

// 8: a purple book with a question mark.
void helpBook(QPainter& p)
{
    p.setPen(QPen(QColor(60, 0, 80), 1));
    p.setBrush(QColor(130, 40, 170));
    p.drawRect(QRectF(3, 2, 13, 16));
    p.setBrush(PageWhite);
    p.drawRect(QRectF(3, 17, 13, 1));
    p.setPen(QPen(QColor(90, 20, 120), 1));
    p.drawLine(QPointF(5, 2), QPointF(5, 17));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Yellow);
    p.drawText(QRectF(5, 2, 11, 15), Qt::AlignCenter, QStringLiteral("?"));
}

// 9: an orange lightning bolt.
void lightning(QPainter& p)
{
    p.setPen(QPen(QColor(170, 70, 0), 1));
    p.setBrush(QColor(255, 140, 0));
    p.drawPolygon(QPolygonF{{11, 1}, {4, 11}, {9, 11}, {6, 19}, {16, 7}, {11, 7}, {14, 1}});
}

// 10: options: a red ring beside a grey pen on a yellow ground.
void options(QPainter& p)
{
    p.setPen(QPen(DarkYellow, 1));
    p.setBrush(Yellow);
    p.drawRect(QRectF(1, 1, 18, 18));
    p.setPen(QPen(Red, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 6, 7, 7));
    p.save();
    p.translate(15, 10);
    p.rotate(30);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(150, 150, 155));
    p.drawRect(QRectF(-1.5, -7, 3, 11));
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF{{-1.5, 4}, {1.5, 4}, {0, 7}});
    p.restore();
}

QImage toolbarStrip()
{
    const std::array<Painting, 11> images{newPage, openFolder, floppyDisk, scissors, twoPages,
                                          clipboard, envelopes, emblemSmall, helpBook, lightning,
                                          options};
    QImage strip(220, 20, QImage::Format_RGB32);
    strip.fill(Fuchsia);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    for (std::size_t i = 0; i < images.size(); ++i) {
        p.save();
        p.translate(static_cast<qreal>(i) * 20, 0);
        p.setClipRect(QRect(0, 0, 20, 20));
        images[i](p);
        p.restore();
    }
    return strip;
}

// A transparent picture drawn on a grid of `grid` units, scaled to `size` pixels.
QImage smoothPicture(int size, qreal grid, const Painting& paint)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / grid, size / grid);
    paint(p);
    return image;
}

// Two small pages above a blue arrow pointing down at three red squares.
void insertButton(QPainter& p)
{
    page(p, 2.5, 0.5, 6, 7, false);
    page(p, 7.5, 1.5, 6, 7, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF{{7, 8}, {10, 8}, {10, 10}, {12, 10}, {8.5, 13}, {5, 10}, {7, 10}});
    p.setBrush(Red);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(1 + i * 6, 14, 4, 3));
}

void blueTick(QPainter& p)
{
    QPainterPath tick;
    tick.moveTo(2, 10);
    tick.lineTo(7, 15);
    tick.lineTo(16, 3);
    p.setPen(QPen(Blue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

void redCross(QPainter& p)
{
    p.setPen(QPen(Red, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(14, 14));
    p.drawLine(QPointF(14, 4), QPointF(4, 14));
}

bool save(const QImage& image, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text needs the font database
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    const auto smoothEmblem = [](QPainter& p) { emblem(p, true); };
    bool ok = save(toolbarStrip(), dir, QStringLiteral("larkpostim.png"));
    for (int size : {16, 32, 48, 256})
        ok &= save(smoothPicture(size, 32, smoothEmblem), dir,
                   size == 256 ? QStringLiteral("mainicon.png")
                               : QStringLiteral("mainicon%1.png").arg(size));
    ok &= save(smoothPicture(17, 17, insertButton), dir, QStringLiteral("insertbutton.png"));
    ok &= save(smoothPicture(18, 18, blueTick), dir, QStringLiteral("ok.png"));
    ok &= save(smoothPicture(18, 18, redCross), dir, QStringLiteral("cancel.png"));
    return ok ? 0 : 1;
}
