/*
 * Checks that a strip is cut into icons of the given size with one colour made transparent, and
 * what a null strip or an index past the end gives. The window test then compares the icons of two
 * copy buttons, pixel by pixel, with image 4 of the window's own list.
 */
#include "app/ImageList.h"
#include "app/tests/WindowFixture.h"

#include <QToolButton>

namespace {

TEST(ImageListTest, CutsTheStripIntoImagesWithFuchsiaTransparent)
{
    QImage strip(60, 20, QImage::Format_RGB32);
    strip.fill(QColor(10, 20, 30));
    // x 25 falls in the second tile (20 to 39), so this pixel becomes (5, 5) of image 1.
    strip.setPixel(25, 5, qRgb(255, 0, 255));
    ImageList list;
    list.addStrip(strip, QSize(20, 20), QColor(255, 0, 255));

    ASSERT_EQ(list.count(), 3);
    const QImage second = list.icon(1).pixmap(20, 20).toImage();
    EXPECT_EQ(qAlpha(second.pixel(5, 5)), 0);
    EXPECT_EQ(second.pixelColor(6, 5), QColor(10, 20, 30));
    EXPECT_TRUE(list.icon(3).isNull());
}

TEST(ImageListTest, AMissingStripGivesAnEmptyList)
{
    ImageList list;
    list.addStrip(QImage(), QSize(20, 20), Qt::magenta);
    EXPECT_EQ(list.count(), 0);
}

using WindowImagesTest = WindowTest;

TEST_F(WindowImagesTest, ToolbarsShareTheElevenImagesOfTheProgramStrip)
{
    ASSERT_EQ(MainWindowTestAccess::imageList(*window).count(), 11);
    const QImage copy = MainWindowTestAccess::imageList(*window).icon(4).pixmap(20, 20).toImage();
    EXPECT_EQ(ui().CopyBtn->icon().pixmap(20, 20).toImage(), copy);
    EXPECT_EQ(ui().AllCopyBtn->icon().pixmap(20, 20).toImage(), copy);
    EXPECT_FALSE(ui().insertButtons[1]->icon().isNull());
}

} // namespace
