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

    bool hotTrack() const { return hotTrack_; }
    void setHotTrack(bool on);
    QColor hotColor() const { return hotColor_; }
    void setHotColor(const QColor& colour);
    QColor pushedColor() const { return pushedColor_; }
    void setPushedColor(const QColor& colour);
    bool executable() const { return executable_; }
    void setExecutable(bool on) { executable_ = on; }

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
    Platform& platform_;
    bool hotTrack_ = true;
    bool executable_ = false;
    QColor hotColor_{Qt::cyan};
    QColor pushedColor_{Qt::red};
    QColor rememberedColor_; // the text colour when the pointer last entered
    bool leftPressed_ = false;
};

} // namespace larkpost
