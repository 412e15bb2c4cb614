#pragma once
// TURLLabel: a label that behaves like a hyperlink. Its text colour follows the
// mouse (HotColor while the pointer is over it, PushedColor while a button is
// held on it, its own colour otherwise), and an Executable label opens its own
// text through the desktop's shell whenever a mouse button is pressed on it.

#include <QColor>
#include <QLabel>

namespace larkpost {

class Platform;

class TURLLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool HotTrack READ hotTrack WRITE setHotTrack)
    Q_PROPERTY(QColor HotColor READ hotColor WRITE setHotColor)
    Q_PROPERTY(QColor PushedColor READ pushedColor WRITE setPushedColor)
    Q_PROPERTY(bool Executable READ executable WRITE setExecutable)

public:
    // `platform` opens the text of an Executable label; it must outlive the label.
    explicit TURLLabel(Platform& platform, QWidget* parent = nullptr);

    bool hotTrack() const { return m_hotTrack; }
    void setHotTrack(bool on);
    QColor hotColor() const { return m_hotColor; }
    void setHotColor(const QColor& colour);
    QColor pushedColor() const { return m_pushedColor; }
    void setPushedColor(const QColor& colour);
    bool executable() const { return m_executable; }
    void setExecutable(bool on) { m_executable = on; }

    // The colour the text is drawn in.
    QColor fontColor() const;
    void setFontColor(const QColor& colour);

signals:
    // The left button was pressed on the label and released over it.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Platform& m_platform;
    bool m_hotTrack = true;
    bool m_executable = false;
    QColor m_hotColor{Qt::cyan};
    QColor m_pushedColor{Qt::red};
    QColor m_rememberedColor; // the text colour when the pointer last entered
    bool m_leftPressed = false;
};

} // namespace larkpost
