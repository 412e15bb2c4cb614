#pragma once
// TLarkpostFrm: the main window. It owns the controls (built by
// buildLarkpostControls), the image list and the evaluator, and turns the
// controls' events into the handlers below; the work itself is done by the
// rooms (reply/, editor/, settings/, about/).

#include "MathsParser/TMathsParser.h"
#include "app/ImageList.h"
#include "app/LarkpostLayout.h"
#include "app/LarkpostState.h"
#include "platform/Platform.h"
#include "reply/ReplyDates.h"
#include "settings/OrdersStoreSettings.h"
#include "settings/Settings.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QKeyEvent;
class QToolButton;

namespace larkpost::orders {
class OrdersWindow;
}

namespace larkpost {
class MainWindowBounds;
class SheetView;
struct TemplateColours;
class TemplateEditor;
}

class TLarkpostFrm : public QWidget {
    Q_OBJECT

public:
    // `state` is the unit's state for the whole run; it must outlive the window.
    // The settings are read from `settingsPath` when the window is first shown
    // and written there when it is destroyed; without a path the window starts
    // with the built-in settings and keeps none.
    TLarkpostFrm(larkpost::Platform& platform, LarkpostState& state, QString settingsPath = {},
                 QWidget* parent = nullptr);
    ~TLarkpostFrm() override;

    const LarkpostControls& controls() const { return ui; }
    // The template view's editor: its commands, colours and current file.
    larkpost::TemplateEditor& templateEditor() { return *editor_; }

    // Opens a template named outside the window (the program's command line)
    // as Open does with a chosen file, without the dialog and without asking.
    void openTemplateFile(const QString& path);

    // The orders window, once the orders control opened it.
    larkpost::orders::OrdersWindow* ordersWindow() const { return ordersWindow_; }

public slots:
    // Page selection by the user: the result page is rendered.
    void PageControl1Change();

    // Commands of the toolbars; the clipboard commands, the pop-up menu and the
    // insert buttons are wired by the template editor.
    void NewBtnClick();
    void OpenBtnClick();
    void SaveBtnClick();
    void ReflashBtnClick();
    void TextSetBtnClick();
    void HelpBtnClick();
    void AboutBtnClick();
    void AllCopyBtnClick();
    void MailBtnClick();
    void OrdersBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What only the tests reach (app/tests/MainWindowTestAccess.h).
    friend struct MainWindowTestAccess;

    // Selects a page for the program's own purposes: nothing is rendered. The
    // user's selections (mouse or keyboard) render the result page.
    void selectPageQuietly(QWidget* page);
    // The file dialogs' settings, kept between uses by the template files.
    const larkpost::FileDialogSettings& OpenDialog1() const;
    const larkpost::FileDialogSettings& SaveDialog1() const;

    void FormCreate();
    void FormShow();
    void FormDestroy();
    // What the settings file receives at destruction: the values read at the
    // first show, with what the controls hold now.
    larkpost::SettingsValues collectSettings() const;
    void FormCloseQuery(bool& canClose);
    // A key pressed in a field; true when the key is used up here.
    bool cw01KeyPress(QComboBox& field, QKeyEvent& key);

    void connectHandlers();
    void watchFields();
    void onPageChanged(int index);
    void connectTemplateEditor();
    // The settings' colours as the template editor takes them.
    larkpost::TemplateColours templateColours() const;
    // The orders: one toolbar control, and what an order does to the sheet.
    void connectOrders();
    // The keys of the commands that have none in the documented program.
    void connectCommandKeys();
    // With an order selected, a reply that still holds an empty field's
    // placeholder goes out only when the user agrees.
    bool replyMayGoOut();
    void recordSentReply();
    // The days the selected order's dates name ($date(落札日)$), while the
    // orders window is open; none otherwise.
    larkpost::NamedDays selectedOrderDays() const;
    // Renders the reply on the result page and copies it, as the user does.
    void showAndCopyReply();
    // The orders window chose another store: it is kept for the next run and
    // the window opens again on it, where it was.
    void ordersStoreChosen(const std::optional<larkpost::SharedStoreAddress>& store);

    larkpost::Platform& platform_;
    LarkpostState& state_;
    LarkpostControls ui;
    larkpost::SheetView* sheetView_;   // a child of the window
    ImageList ImageList1;
    TMathsParser MathsParser1;
    larkpost::TemplateEditor* editor_ = nullptr;   // a child of the window
    QString settingsPath_;
    // Read at the first show. The field options then live in the sheet and
    // the placement in the window until the destruction collects them.
    larkpost::SettingsValues settings_;
    larkpost::ReadExtent settingsRead_;   // the writing skips what was never read
    larkpost::MainWindowBounds* bounds_;
    bool shown_ = false;
    bool selectingPageFromProgram_ = false;
    larkpost::DateSettings dateSettings_;
    // The reply the result page shows, as rendering made it: what a copy or
    // the mail program sends.
    QString reply_;
    // Where rendering reads today's date for the date placeholders; the
    // system clock unless a test fixes the day.
    std::function<QDate()> clock_ = [] { return QDate::currentDate(); };

    QToolButton* OrdersBtn = nullptr;
    larkpost::orders::OrdersWindow* ordersWindow_ = nullptr;   // a child window, made when first opened
    // Where the orders window was left last time, read at the first show.
    std::optional<larkpost::WindowPlacement> storedOrdersWindowPlacement_;
    // The shared store chosen (none: the orders file on this PC), read at the
    // first show; written back only once the user chose in this run.
    std::optional<larkpost::SharedStoreAddress> ordersStore_;
    bool ordersStoreChosen_ = false;
};
