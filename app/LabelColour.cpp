#include "LabelColour.h"

#include <QLabel>
#include <QPalette>

void setLabelColour(QLabel& label, larkpost::TColor colour)
{
    // The low byte is red, then green, then blue.
    const QColor qcolour(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, qcolour);
    label.setPalette(palette);
}
