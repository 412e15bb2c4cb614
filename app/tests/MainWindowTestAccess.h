#pragma once
// What only the tests reach inside the main window: its evaluator, image list,
// clock, date settings, file dialogs and sheet view, and the quiet page
// selection.

#include "app/Larkpostmain.h"
#include "app/SheetView.h"

struct MainWindowTestAccess {
    static const ImageList& imageList(const TLarkpostFrm& window) { return window.ImageList1; }
    static TMathsParser& mathsParser(TLarkpostFrm& window) { return window.MathsParser1; }
    static larkpost::SheetView& sheetView(TLarkpostFrm& window) { return *window.sheetView_; }
    // Fixes the day rendering counts the date placeholders from.
    static void setClock(TLarkpostFrm& window, std::function<QDate()> clock) { window.clock_ = std::move(clock); }
    static const larkpost::DateSettings& dateSettings(const TLarkpostFrm& window) { return window.dateSettings_; }
    static const larkpost::FileDialogSettings& openDialog(const TLarkpostFrm& window) { return window.OpenDialog1(); }
    static const larkpost::FileDialogSettings& saveDialog(const TLarkpostFrm& window) { return window.SaveDialog1(); }
    static void selectPageQuietly(TLarkpostFrm& window, QWidget* page) { window.selectPageQuietly(page); }
};
