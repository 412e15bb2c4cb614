#include "URLLabel.h"

#include "Platform.h"

#include <QMouseEvent>

namespace larkpost {

TURLLabel::TURLLabel(Platform& platform, QWidget* parent)
    : QLabel(parent), m_platform(platform), m_rememberedColor(fontColor())
{
    setCursor(Qt::PointingHandCursor);
}

void TURLLabel::setHotTrack(bool on)
{
    if (m_hotTrack == on)
        return;
    m_hotTrack = on;
    update();
}

void TURLLabel::setHotColor(const QColor& colour)
{
    if (m_hotColor == colour)
        return;
    m_hotColor = colour;
    update();
}

void TURLLabel::setPushedColor(const QColor& colour)
{
    if (m_pushedColor == colour)
        return;
    m_pushedColor = colour;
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
    if (!m_hotTrack)
        return;
    m_rememberedColor = fontColor();
    setFontColor(m_hotColor);
}

void TURLLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (m_hotTrack)
        setFontColor(m_rememberedColor);
}

void TURLLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    event->accept(); // keep the mouse, so that the release comes here too
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    if (m_hotTrack)
        setFontColor(m_pushedColor);
    // Any button opens the text, and so does each press of a double click.
    if (m_executable)
        m_platform.openUrl(text());
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && m_leftPressed) {
        m_leftPressed = false;
        if (inside)
            emit clicked(); // the click comes before the colour change
    }
    if (m_hotTrack)
        setFontColor(inside ? m_hotColor : m_rememberedColor);
}

} // namespace larkpost
