/*
 * Carries out three ways of removing orders, all along the same path: ask the user, call the
 * database, and show a failure through the platform. The result is true only when the database
 * call succeeded. A closed or declined question gives false without a message, and nothing has
 * been changed by then. No state is kept between calls.
 */
#include "orders/window/OrderRemoval.h"

#include "orders/OrdersDatabase.h"

#include <QDateTime>
#include <QFileInfo>
#include <QInputDialog>
#include <QStringList>

namespace larkpost::orders {

bool cancelWithReason(OrdersDatabase& database, Platform& platform, QWidget& parent, qint64 orderId,
                      const QString& shownAs)
{
    QInputDialog ask(&parent);
    ask.setObjectName(QStringLiteral("CancelDialog"));
    ask.setWindowTitle(QStringLiteral("注文の取消"));
    ask.setLabelText(QStringLiteral("注文 %1 を取り消します。理由:").arg(shownAs));
    if (ask.exec() != QDialog::Accepted)
        return false;
    // Trimmed first, so a reason made of spaces counts as empty.
    const QString reason = ask.textValue().trimmed();
    if (reason.isEmpty()) {
        // The record says why the order went: a cancellation without a reason is none.
        platform.showError(&parent, QStringLiteral("取り消す理由を入力してください。注文は取り消していません。"));
        return false;
    }
    const Result<void> cancelled = database.cancelOrder(orderId, reason, QDateTime::currentDateTimeUtc());
    if (!cancelled)
        platform.showError(&parent, QStringLiteral("注文を取り消せませんでした。\n%1").arg(cancelled.error()));
    return bool(cancelled);
}

bool deleteAfterQuestion(OrdersDatabase& database, Platform& platform, QWidget& parent, qint64 orderId,
                         const QString& shownAs)
{
    // Anything but an explicit Yes, such as closing the question, keeps the order.
    if (platform.confirm(&parent, QStringLiteral("注文 %1 を返信の記録ごと削除しますか？\n元に戻せません。").arg(shownAs))
        != Answer::Yes)
        return false;
    const Result<void> deleted = database.deleteOrders({orderId});
    if (!deleted)
        platform.showError(&parent, QStringLiteral("注文を削除できませんでした。\n%1").arg(deleted.error()));
    return bool(deleted);
}

bool undoAnImport(OrdersDatabase& database, Platform& platform, QWidget& parent)
{
    const Result<std::vector<ImportRecord>> imports = database.imports();
    if (!imports) {
        platform.showError(&parent, QStringLiteral("取り込みの記録を読み込めませんでした。\n%1").arg(imports.error()));
        return false;
    }
    // kept and shown are filled together, so an index in one is the same import in the other. With
    // remaining counts of 3, 0 and 5 the last import is at index 1 in both, though it is at index
    // 2 in imports.
    std::vector<ImportRecord> kept;
    QStringList shown;
    for (const ImportRecord& record : *imports) {
        // An import with no orders left has nothing to undo; it must be skipped before either list
        // grows, or their indexes drift apart.
        if (record.remaining == 0)
            continue;
        kept.push_back(record);
        // The reply part appears only when there are replies: 12 remaining orders with 2 replied
        // end in "（12 件、返信あり 2 件）", without replies in "（12 件）".
        shown << QStringLiteral("%1  %2（%3 件%4）")
                     .arg(record.importedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                          QFileInfo(record.fileName).fileName())
                     .arg(record.remaining)
                     .arg(record.replied > 0 ? QStringLiteral("、返信あり %1 件").arg(record.replied) : QString());
    }
    if (kept.empty()) {
        platform.showError(&parent, QStringLiteral("取り消せる取り込みはありません。"));
        return false;
    }
    QInputDialog ask(&parent);
    ask.setObjectName(QStringLiteral("UndoImportDialog"));
    ask.setWindowTitle(QStringLiteral("取り込みの取り消し"));
    ask.setLabelText(QStringLiteral("取り消す取り込み（その注文をすべて削除します）:"));
    ask.setComboBoxItems(shown);
    ask.setComboBoxEditable(false);
    if (ask.exec() != QDialog::Accepted)
        return false;
    // The dialog gives back the chosen text and not its index, so the position is looked up in
    // shown to reach the record in kept.
    const qsizetype chosen = shown.indexOf(ask.textValue());
    if (chosen < 0)
        return false;
    const ImportRecord& record = kept[std::size_t(chosen)];
    // Imports with replies stay in the list and are refused only here, so the user is told how
    // many orders stand in the way. undoImport() is not reached.
    if (record.replied > 0) {
        platform.showError(&parent, QStringLiteral("この取り込みの注文のうち %1 件に返信の記録があるため、"
                                                   "取り込みを取り消せません。")
                                        .arg(record.replied));
        return false;
    }
    const Result<void> undone = database.undoImport(record.id);
    if (!undone)
        platform.showError(&parent, QStringLiteral("取り込みを取り消せませんでした。\n%1").arg(undone.error()));
    return bool(undone);
}

} // namespace larkpost::orders
