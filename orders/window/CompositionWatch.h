#pragma once
// Enter that confirms an input method's conversion belongs to the input
// method: it must not also move on, search or copy. The watch follows the
// compositions of the line edits it is put on and swallows Enter (with any
// modifier, and the shortcuts it would trigger) while one is open.

#include <QObject>
#include <QSet>

class QWidget;

namespace larkpost::orders {

class CompositionWatch : public QObject {
    Q_OBJECT

public:
    explicit CompositionWatch(QObject* parent = nullptr) : QObject(parent) {}
    void watch(QWidget& input);
    // Whether an input method is composing in a watched input.
    bool composing() const { return !composing_.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<QObject*> composing_;
};

} // namespace larkpost::orders
