#pragma once
// TAboutBox: the version information box, with the program's name, version,
// legal notice, comment and two hyperlink labels (the author's mail address
// and home page). A link closes the box when the desktop accepts it.

#include <QDialog>

class QIcon;
class QLabel;
class QPushButton;

namespace larkpost {

class Platform;
class TURLLabel;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(Platform& platform, QWidget* parent = nullptr);

    void setProgramIcon(const QIcon& icon);
    void setComments(const QString& text);

    void HpLabelClick();
    void MailLabelClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeIfOpened(const QString& address);

    Platform& platform_;
    QLabel* ProgramIcon;
    QLabel* Comments;
    TURLLabel* MailLabel;
    TURLLabel* HpLabel;
    QPushButton* OKButton;
};

// The comment shown in the box: two sentences on two lines.
QString aboutComments();

// The version button: opens the box modally and releases it when it closes.
void showAboutBox(QWidget* parent, Platform& platform);

} // namespace larkpost
