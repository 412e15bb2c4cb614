#pragma once
// File dialog filters are kept in the program's own form, pairs of a
// description and a pattern separated by vertical bars:
//     "Textﾌｧｲﾙ|*.txt|全てのﾌｧｲﾙ|*.*"
// Qt's dialogs want "description (patterns)" entries joined by ";;".

#include <QString>

namespace larkpost {

// "Textﾌｧｲﾙ|*.txt|全てのﾌｧｲﾙ|*.*" gives "Textﾌｧｲﾙ (*.txt);;全てのﾌｧｲﾙ (*)".
// Several patterns of one pair ("*.txt;*.log") become "*.txt *.log"; "*.*"
// means every file, with or without an extension. A description without a
// pattern after it is dropped. An empty filter gives an empty text (Qt then
// shows every file).
QString toQtNameFilter(const QString& barSeparatedFilter);

} // namespace larkpost
