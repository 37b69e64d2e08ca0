/*
 * A fixed-size window listing the buying seats of one stock on one date. load titles the window
 * with the code and date, empties the table and status line, and fetches the seats. It fills the
 * table only when requests answers that this load is still the latest; a failure from the fetch is
 * then shown in the status line.
 */
#include "pages/vorelstocklhbbs5widget.h"

#include "datasource/lhbsources.h"
#include "pages/lhbseattable.h"
#include "widgets/pagestatus.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

VorelStockLHBBS5Widget::VorelStockLHBBS5Widget(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("股票龙虎榜席位买入"));
    setWindowIcon(QIcon(QStringLiteral(":logo/vorel.png")));
    setFixedSize(760, 400);
    auto* layout = new QVBoxLayout(this);

    titleLabel = new QLabel(QStringLiteral("---"), this);
    titleLabel->setTextFormat(Qt::PlainText);   // the code comes from the list's provider
    QFont font = titleLabel->font();
    font.setPointSize(16);
    font.setUnderline(true);
    titleLabel->setFont(font);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(titleLabel);

    table = new QTableWidget(this);
    setupSeatTable(table, 320, 120);
    layout->addWidget(table);
    statusLabel = createStatusLabel(this);
    layout->addWidget(statusLabel);
}

void VorelStockLHBBS5Widget::setSeats(const QVector<LHBUnit>& units)
{
    showSeats(table, units);
}

void VorelStockLHBBS5Widget::load(const QString& code, const QString& date)
{
    QVector<LHBUnit> units;
    QString failure;
    // Clearing before the fetch means that, while it waits, the window shows nothing of the entry
    // shown before.
    const auto request = [&] {
        titleLabel->setText(QStringLiteral("%1,%2").arg(code, date));
        // The seats of the entry shown before are not this one's.
        setSeats({});
        showStatus(statusLabel, QString());
        units = fetchEastmoneySeats(code, date, this, &failure);
    };
    // A later load ran during the wait: the title is its entry's.
    if (requests.ask(code + "," + date, this, request) != LatestRequest::Answer::Latest)
        return;
    setSeats(units);
    // The fetch sets failure only when it reports one, so an empty text leaves the status line
    // cleared.
    if (!failure.isEmpty())
        showStatus(statusLabel, seatFailureText(seatSubject(code, QString(), date), failure));
}
