/*
 * A label that behaves like a hyperlink: it reports left clicks, can open its own text, and can
 * change colour under the mouse. The text colour is kept in the widget's palette, and the mouse
 * handlers swap it between the remembered, hot and pushed colours while hot tracking is on.
 */
#include "about/URLLabel.h"

#include "platform/Platform.h"

#include <QMouseEvent>

namespace larkpost {

TURLLabel::TURLLabel(Platform& platform, QWidget* parent)
    : QLabel(parent), platform_(platform), rememberedColor_(fontColor())
{
    setCursor(Qt::PointingHandCursor);
}

void TURLLabel::setHotTrack(bool on)
{
    if (hotTrack_ == on)
        return;
    hotTrack_ = on;
    // Only a repaint; the palette colour changes at the next mouse event.
    update();
}

void TURLLabel::setHotColor(const QColor& colour)
{
    if (hotColor_ == colour)
        return;
    hotColor_ = colour;
    update();
}

void TURLLabel::setPushedColor(const QColor& colour)
{
    if (pushedColor_ == colour)
        return;
    pushedColor_ = colour;
    update();
}

QColor TURLLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TURLLabel::setFontColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
    update();
}

void TURLLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (!hotTrack_)
        return;
    // Taken afresh at each entry, so a colour set since the last visit is the one restored on
    // leaving.
    rememberedColor_ = fontColor();
    setFontColor(hotColor_);
}

void TURLLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (hotTrack_)
        setFontColor(rememberedColor_);
}

void TURLLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    event->accept(); // keep the mouse, so that the release comes here too
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    if (hotTrack_)
        setFontColor(pushedColor_);
    // Any button opens the text, and so does each press of a double click.
    if (executable_)
        platform_.openUrl(text());
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && leftPressed_) {
        // Cleared wherever the button is released, so dragging off the label cancels the click. A
        // slot must not delete the label directly, because members are still used after the
        // signal.
        leftPressed_ = false;
        if (inside)
            emit clicked(); // the click comes before the colour change
    }
    // Released inside, the pointer is still over the label, so it returns to the hot colour and
    // not the normal one.
    if (hotTrack_)
        setFontColor(inside ? hotColor_ : rememberedColor_);
}

} // namespace larkpost
