/*
 * Builds and runs the modal version box, a window of fixed size whose parts are placed by pixel
 * instead of by a layout. The constructor creates the labels, links and button as child widgets,
 * so Qt deletes them with the box; the icon and comment are filled in afterwards through setters.
 * A click on a link goes to a handler that hands an address to the platform, and the box closes
 * only if the platform took it. showAboutBox puts these steps in order and returns once the box is
 * closed.
 */
#include "about/About.h"

#include "about/AboutConfig.h"
#include "about/URLLabel.h"
#include "platform/Platform.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace larkpost {

namespace {

// No layout manages these labels, so each must be sized to its text here; whoever changes the text
// or font later has to call adjustSize again.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QPoint place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(place);
    label->adjustSize();
    return label;
}

// Places a label at its design place, moved left only as far as needed to keep
// a long text (the address and notice are build settings) inside its parent.
void keepInside(QWidget* label, QPoint place)
{
    // The label must already have its final width. In the 281-pixel panel, a link 120 wide has
    // room = 281 - 8 - 120 = 153, so a design x of 168 becomes 153. Above 265 pixels room drops
    // below the margin; the label then stays at x = 8 and runs over on the right.
    constexpr int Margin = 8;
    const int room = label->parentWidget()->width() - Margin - label->width();
    label->move(std::max(Margin, std::min(place.x(), room)), place.y());
}

// palette() gives a read-only reference, so a copy is changed and set back. WindowText is the role
// a QLabel draws its text in.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

// The order matters: text and underlined font determine the width, adjustSize applies it, and
// keepInside then measures it.
TURLLabel* addLink(Platform& platform, QWidget* parent, const char* name, const QString& text,
                   QPoint place, const QColor& colour)
{
    auto* link = new TURLLabel(platform, parent);
    link->setObjectName(QLatin1String(name));
    link->setText(text);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setFontColor(colour);
    link->adjustSize();
    keepInside(link, place);
    return link;
}

} // namespace

TAboutBox::TAboutBox(Platform& platform, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      platform_(platform)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    // Set before the children are made, so that they inherit it and nameFont below can start from
    // it.
    setFont(programFont());
    setFixedSize(298, 180);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken); // lowered outside, raised inside
    panel->setGeometry(8, 8, 281, 129);

    // The pixmap is stretched to the 32 by 32 label, so an icon available only in another size
    // still fills it.
    ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(16, 16, 32, 32);
    ProgramIcon->setScaledContents(true);

    QLabel* productName = addLabel(panel, "ProductName", QStringLiteral("Larkpost"), {56, 16});
    QFont nameFont = font();
    nameFont.setPixelSize(19);
    nameFont.setBold(true);
    nameFont.setItalic(true);
    productName->setFont(nameFont);
    setTextColour(productName, Qt::red);
    // addLabel sized the label for the ordinary font; the larger bold one needs a new measurement.
    productName->adjustSize();

    addLabel(panel, "Version", QStringLiteral(LARKPOST_VERSION_TEXT), {200, 22});
    keepInside(addLabel(panel, "Copyright", QStringLiteral(LARKPOST_LEGAL_NOTICE_TEXT), {57, 48}),
               {57, 48});
    // Empty for now; setComments gives it text and size.
    Comments = addLabel(panel, "Comments", QString(), {16, 96});

    MailLabel = addLink(platform, panel, "MailLabel", QStringLiteral(LARKPOST_MAIL_ADDRESS_TEXT),
                        {168, 64}, Qt::blue);
    HpLabel = addLink(platform, panel, "HpLabel", QStringLiteral(LARKPOST_HOME_PAGE_TEXT),
                      {48, 80}, Qt::red);
    connect(MailLabel, &TURLLabel::clicked, this, &TAboutBox::MailLabelClick);
    connect(HpLabel, &TURLLabel::clicked, this, &TAboutBox::HpLabelClick);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 148, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    OKButton->setFocus();
}

void TAboutBox::setProgramIcon(const QIcon& icon)
{
    ProgramIcon->setPixmap(icon.pixmap(ProgramIcon->size()));
}

void TAboutBox::setComments(const QString& text)
{
    Comments->setText(text);
    Comments->adjustSize();
}

void TAboutBox::HpLabelClick()
{
    // The visible text is itself the address opened, so changing the label changes the target.
    closeIfOpened(HpLabel->text());
}

void TAboutBox::MailLabelClick()
{
    // The label shows the bare address; the scheme is added only for the request.
    closeIfOpened(QStringLiteral("mailto:") + MailLabel->text());
}

void TAboutBox::closeIfOpened(const QString& address)
{
    // A refused address leaves the box open; the desktop says why, if anything.
    if (platform_.openUrl(address))
        close();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button, so Esc does not close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning here keeps the key from QDialog, which would reject the box on Esc. Other keys
        // go on to it, so Enter still presses the default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString aboutComments()
{
    return QStringLiteral("フリーソフトです。\n転載についてはヘルプを参照して下さい。");
}

void showAboutBox(QWidget* parent, Platform& platform)
{
    // The box can live on the stack because exec blocks until it is closed.
    TAboutBox box(platform, parent);
    box.setProgramIcon(QApplication::windowIcon());
    box.setComments(aboutComments());
    // Centres the box on the parent's screen, or on the primary one without a parent. With an
    // available area of 1920 by 1040 at the origin, the centre (959, 519) less the box's (148, 89)
    // puts it at (811, 430). With no screen, placement is left to Qt.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    box.exec();
}

} // namespace larkpost
