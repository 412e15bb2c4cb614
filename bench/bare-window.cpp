// The anchor of the start-up figures: a bare Qt Widgets window of a given
// size, built with the same flags as Larkpost.
//   larkpost-bare-window WIDTH HEIGHT
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(argc > 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 691,
                  argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 469);
    window.show();
    return QApplication::exec();
}
