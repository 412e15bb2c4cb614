#pragma once
// Drives a modal dialog that a click is about to open: once the dialog runs,
// `action` gets it (and should close it). A dialog that does not open fails
// the test; one the action leaves open is rejected, so no test ever blocks.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>
#include <functional>
#include <memory>

inline void whenModalOpens(std::function<void(QDialog&)> action, int triesLeft = 200)
{
    QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                whenModalOpens(std::move(action), triesLeft - 1);
            else
                ADD_FAILURE() << "no modal dialog opened";
            return;
        }
        action(*dialog);
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
}
