// The orders window over 100,000 orders: opening it on the day's list,
// reading the list again (a refresh), sorting by the price and by the bidder,
// and one keystroke in the search box, each beside a plain QSqlQueryModel and
// QSortFilterProxyModel in a QTableView over the same query in a window of the
// same size (the anchor), timed until laid out and painted. The anchor reads
// every row, as the list must for the day's list, its search and sorting to
// see every order, sorts by what the column shows and searches the bidder
// column only. CPU time of this program; wall-clock time beside.
#include "bench/BenchOrdersWindow.h"
#include "bench/Measures.h"

#include "editor/TemplateEditor.h"
#include "orders/OrderListModel.h"
#include "orders/OrdersDatabase.h"
#include "orders/window/OrdersWindow.h"
#include "platform/QtPlatform.h"
#include "reply/Sheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace larkpost;
using orders::OrderListModel;

struct Cost {
    double cpu = 0;    // ms
    double wall = 0;   // ms
};

// The work, and the events it leaves (painting, the view's updates).
Cost measure(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    const double before = cpuMilliseconds();
    work();
    QCoreApplication::processEvents();
    return {cpuMilliseconds() - before, static_cast<double>(timer.nsecsElapsed()) / 1e6};
}

void typeKey(QWidget& box, char key)
{
    const QString text(QChar::fromLatin1(key));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (key - '0'), Qt::NoModifier, text);
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (key - '0'), Qt::NoModifier, text);
    QApplication::sendEvent(&box, &release);
}

// What the list reads, in a plain table: the anchor.
class PlainOrders {
public:
    explicit PlainOrders(const QString& path) : database_(path)
    {
        read();
        proxy_.setSourceModel(&model_);
        proxy_.setFilterKeyColumn(OrderListModel::Bidder);
        proxy_.setFilterCaseSensitivity(Qt::CaseInsensitive);
        auto* layout = new QVBoxLayout(&window_);
        search_ = new QLineEdit(&window_);
        table_ = new QTableView(&window_);
        layout->addWidget(search_);
        layout->addWidget(table_);
        table_->setModel(&proxy_);
        table_->setSortingEnabled(true);
        table_->sortByColumn(IdColumn, Qt::AscendingOrder);
        QObject::connect(search_, &QLineEdit::textChanged, &proxy_, &QSortFilterProxyModel::setFilterFixedString);
        window_.resize(orders::OrdersWindow::defaultSize());
        window_.show();
    }
    ~PlainOrders() { table_->setModel(nullptr); }

    // The column of the order's id in the list's query.
    static constexpr int IdColumn = 8;

    // The list's query run again, every row read.
    void read()
    {
        QSqlQuery query(database_.connection());
        query.exec(OrderListModel::listQuery());
        model_.setQuery(std::move(query));
        while (model_.canFetchMore())
            model_.fetchMore();
    }

    QTableView& table() { return *table_; }
    QLineEdit& search() { return *search_; }

private:
    orders::OrdersDatabase database_;
    QSqlQueryModel model_;
    QSortFilterProxyModel proxy_;
    QWidget window_;
    QLineEdit* search_ = nullptr;
    QTableView* table_ = nullptr;
};

// The main window's parts the orders window works with: the sheet and a
// template editor.
struct SheetHost {
    SheetHost()
    {
        TemplateEditorControls controls;
        controls.window = &window;
        controls.view = new QTextEdit(&window);
        controls.popupMenu = new QMenu(&window);
        editor = new TemplateEditor(platform, controls);
    }
    QtPlatform platform;
    QWidget window;
    Sheet sheet;
    TemplateEditor* editor = nullptr;
};

// すべて: every order, as the sorting and the search below work on it.
void showEveryOrder(orders::OrdersWindow& window)
{
    window.findChild<QToolButton*>(QStringLiteral("FilterAll"))->click();
    QCoreApplication::processEvents();
}

void print(const char* what, const Cost& anchor, const Cost& window)
{
    std::printf("orders: %-24s window %8.1f ms CPU (%8.1f ms wall), plain model %8.1f ms CPU (%8.1f ms wall) = %.2fx"
                " (at most 1.5x)\n",
                what, window.cpu, window.wall, anchor.cpu, anchor.wall, window.cpu / anchor.cpu);
}

} // namespace

void runOrdersWindowBench(const QString& databasePath)
{
    SheetHost host;
    std::unique_ptr<PlainOrders> plain;
    std::unique_ptr<orders::OrdersWindow> window;
    const Cost plainOpening = measure([&] { plain = std::make_unique<PlainOrders>(databasePath); });
    const Cost windowOpening = measure([&] {
        window = std::make_unique<orders::OrdersWindow>(host.platform, host.sheet, *host.editor, databasePath);
        window->show();
    });
    std::printf("orders: the window over %lld orders\n", static_cast<long long>(window->database().orderCount().value()));
    print("opening (day's list)", plainOpening, windowOpening);
    const Cost plainRefresh = measure([&] { plain->read(); });
    const Cost windowRefresh = measure([&] { window->setCalendar(BusinessCalendar(), [] { return QDate::currentDate(); }); });
    print("refresh (day's list)", plainRefresh, windowRefresh);
    showEveryOrder(*window);

    auto& table = *window->findChild<QTableView*>(QStringLiteral("OrderTable"));
    auto& search = *window->findChild<QLineEdit*>(QStringLiteral("OrderSearch"));
    for (const auto& [name, column] : {std::pair{"sort by 落札価格", int(OrderListModel::Price)},
                                       std::pair{"sort by 落札者", int(OrderListModel::Bidder)}}) {
        const Cost anchor = measure([&] { plain->table().sortByColumn(column, Qt::AscendingOrder); });
        const Cost ours = measure([&] { table.sortByColumn(column, Qt::AscendingOrder); });
        print(name, anchor, ours);
        plain->table().sortByColumn(PlainOrders::IdColumn, Qt::AscendingOrder);
        table.sortByColumn(OrderListModel::OrderId, Qt::AscendingOrder);
        QCoreApplication::processEvents();
    }
    const Cost anchorKey = measure([&] { typeKey(plain->search(), '7'); });
    const Cost ourKey = measure([&] { typeKey(search, '7'); });
    print("one search keystroke", anchorKey, ourKey);
}
