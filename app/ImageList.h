#pragma once
// A list of equally sized images cut from one picture strip, shared by the
// toolbars and the pop-up menu. Controls that show one of them carry its
// number in the dynamic property "ImageIndex".

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>

class QObject;

class ImageList {
public:
    // Cuts `strip` from left to right into images of `size`; pixels of
    // `transparent` become transparent. A strip that is not there (an image
    // that did not load) gives an empty list.
    void addStrip(const QImage& strip, QSize size, QColor transparent);

    int count() const { return static_cast<int>(icons_.size()); }
    // An empty icon for a number outside the list.
    QIcon icon(int index) const;

    // Gives every QAction and QAbstractButton below `root` that carries an
    // "ImageIndex" its image.
    void applyTo(QObject& root) const;

private:
    QList<QIcon> icons_;
};
