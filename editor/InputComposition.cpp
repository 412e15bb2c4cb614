#include "editor/InputComposition.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

namespace larkpost {
namespace {

QString compositionText(const QTextEdit& view)
{
    const QTextBlock block = view.textCursor().block();
    return block.isValid() && block.layout() ? block.layout()->preeditAreaText() : QString();
}

} // namespace

bool hasOpenComposition(const QTextEdit& view)
{
    return !compositionText(view).isEmpty();
}

void commitOpenComposition(QTextEdit& view)
{
    if (!hasOpenComposition(view))
        return;
    // Only the input method of the focused view can end the composition itself.
    if (view.hasFocus()) {
        QInputMethod* inputMethod = QGuiApplication::inputMethod();
        inputMethod->commit();
        if (hasOpenComposition(view))
            inputMethod->reset();   // most input methods commit what they show here
    }
    const QString shown = compositionText(view);
    if (shown.isEmpty())
        return;
    QInputMethodEvent commit;
    commit.setCommitString(shown);
    QCoreApplication::sendEvent(&view, &commit);
}

} // namespace larkpost
