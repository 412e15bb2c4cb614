#pragma once
// An input method's open composition in a text view. The view shows it at the
// caret, but it is no part of the document until the input method commits it;
// an edit made by the program meanwhile (a button, the toolbar's Paste) would
// land before it and the text shown would differ from the text kept.

class QTextEdit;

namespace larkpost {

// Whether an input method is composing text in the view.
bool hasOpenComposition(const QTextEdit& view);

// Ends an open composition by committing the text it shows, so that an edit
// that follows lands behind it. The input method is asked first; one that
// keeps the composition open is reset, and what the view still shows then is
// committed here.
void commitOpenComposition(QTextEdit& view);

} // namespace larkpost
