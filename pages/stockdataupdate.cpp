#include "pages/stockdataupdate.h"

#include "core/datafolders.h"
#include "core/vorelapplication.h"
#include "datasource/httpget.h"
#include "datasource/stockifenginterface.h"
#include "datasource/stockqqhistoryinterface.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int kFirstTickMs = 600;
const int kDialogWidth = 400;
// As wide as a reason of one line needs, up to this; a longer text wraps.
const int kWidestDialog = 1000;

// Fixes `dialog` at `width` and at the height its content needs at that
// width: the label may wrap, and a fixed height squashes the button under a
// larger font.
void fitDialog(QDialog* dialog, int width)
{
    QLayout* layout = dialog->layout();
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalSizeHint().height();
    dialog->setFixedSize(width, height);
}

// The label, a sunken line, the progress bar and a box with Cancel.
QProgressBar* buildLayout(QDialog* dialog, const QString& text, QLabel** label, QDialogButtonBox** buttons)
{
    dialog->setWindowTitle(QStringLiteral("数据更新"));
    auto* layout = new QVBoxLayout(dialog);
    *label = new QLabel(text, dialog);
    // It says what failed at the end of a run, wrapped within the dialog.
    fitToPage(*label);
    layout->addWidget(*label);
    auto* line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* progress = new QProgressBar(dialog);
    progress->setValue(0);
    layout->addWidget(progress);
    *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    layout->addWidget(*buttons);
    fitDialog(dialog, kDialogWidth);
    return progress;
}

// Says what failed on the dialog's label, the dialog widened as far as one
// line of the text needs, within bounds, and as high as its lines need: the
// reason is the part the user must read, and it comes last.
void sayWhatFailed(QDialog* dialog, QLabel* label, const QString& text)
{
    showStatus(label, text);
    const QMargins margins = dialog->layout()->contentsMargins();
    const int needed = label->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 8;
    fitDialog(dialog, qBound(kDialogWidth, needed, kWidestDialog));
}

} // namespace

// ---------------------------------------------------------------------------

StockDataUpdate::StockDataUpdate(QWidget* parent) : QDialog(parent)
{
    progress = buildLayout(this, QStringLiteral("正在同步股票列表,请稍等"), &label, &buttons);
    connect(buttons, &QDialogButtonBox::clicked, this, &StockDataUpdate::onClick);
    connect(&loader, &DataLoader::sendStock, this, &StockDataUpdate::onUpdate);
    connect(&loader, &DataLoader::sendOK, this, &StockDataUpdate::onOK);
    connect(&loader, &DataLoader::sendFailure, this, &StockDataUpdate::listFailed);
    loader.stockInterface = &listSource;
    loader.setUrls(listSource.urls(QStringList()), QStringList());
    startDelay.start(kFirstTickMs);
}

void StockDataUpdate::timerEvent(QTimerEvent* event)
{
    if (!startDelay.claim(event)) {
        QDialog::timerEvent(event);
        return;
    }
    loader.start();
}

void StockDataUpdate::onClick(QAbstractButton* button)
{
    if (button == buttons->button(QDialogButtonBox::Cancel))
        close();
}

void StockDataUpdate::onUpdate(const QVector<Stock>& stocks)
{
    progress->setValue(62);
    QMap<QString, Stock> pool;
    for (const Stock& stock : stocks)
        pool.insert(stock.code, stock);
    if (!pool.isEmpty())
        vorelApp()->stockPool = pool;
    progress->setValue(99);
}

void StockDataUpdate::listFailed(const QString&, const QString& message)
{
    failure = failureText(QStringLiteral("股票列表下载"), message);
}

void StockDataUpdate::onOK()
{
    // A stock list that cannot be read gives nothing; the pool then stays.
    const QMap<QString, Stock> listed = vorelApp()->loadShareList(QString());
    if (!listed.isEmpty())
        vorelApp()->stockPool = listed;
    if (failure.isEmpty()) {
        close();
        return;
    }
    // the bar stays where the sync reached: the list it stands for never came
    sayWhatFailed(this, label, failure);
}

// ---------------------------------------------------------------------------

StockDownLoadDlg::StockDownLoadDlg(const QStringList& codes, QWidget* parent)
    : QDialog(parent), source(new StockiFengInterface), codes(codes)
{
    progress = buildLayout(this, QStringLiteral("正在更新数据,请稍等"), &label, &buttons);
    // Nothing here can be stopped half-way: the dialog takes no input.
    setEnabled(false);
    buttons->setEnabled(false);
    // The histories are written whole into this folder, which must exist.
    QDir().mkpath(QString::fromLatin1(kDownloadFolder));
    source->setParameter(CacheDirParameter, QString::fromLatin1(kDownloadFolder));
    urls = source->urls(codes);
    total = codes.size() + 1;
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    downloads.start(kFirstTickMs, total);
}

StockDownLoadDlg::~StockDownLoadDlg() = default;

void StockDownLoadDlg::timerEvent(QTimerEvent* event)
{
    if (!downloads.claim(event)) {
        QDialog::timerEvent(event);
        return;
    }
    // A service that has stopped answering would cost the time limit of
    // every stock left, with nothing to press meanwhile.
    if (downloads.isEmpty() || urls.isEmpty() || failures.serviceSilent()) {
        finish();
        return;
    }
    QString failure;
    QPointer<StockDownLoadDlg> self(this);
    const QString body = fetchForSource(*source, urls.last(), this, &failure);
    if (!self)
        return;
    // The parser stores what it reads whole; an answer that gave no bar
    // updated nothing, whatever its form.
    const QString code = downloads.takeLast();
    QString notStored;
    const bool barsCame = !source->parse(body, code, &notStored).isEmpty();
    failures.add(answerFailure(failure, barsCame), code);
    unstored.add(notStored, code);
    urls.removeLast();
    progress->setValue(downloads.percentDone());
    downloads.startNext(tickInterval);
}

void StockDownLoadDlg::finish()
{
    if (failures.count() + unstored.count() == 0) {
        close();
        return;
    }
    // The bar and the lead words tell what was stored, not how far the run
    // went: a run whose every download failed updated nothing.
    const int codeCount = total - 1;
    const int asked = codeCount - downloads.remaining();
    const int stored = asked - failures.count() - unstored.count();
    const QString failed = withFailures(failures.text(QStringLiteral("只股票"), codeCount), unstored.text());
    if (asked < codeCount)
        sayWhatFailed(this, label, withFailures(QStringLiteral("更新已中止,") + failures.silenceText(), failed));
    else
        sayWhatFailed(this, label,
                      stored == 0 ? failureText(QStringLiteral("更新"), failed)
                                  : withFailures(QStringLiteral("更新完毕"), failed));
    progress->setValue(progressPercent(stored, codeCount));
    // Nothing runs any more: the user may read the label and close.
    setEnabled(true);
    buttons->setEnabled(true);
}
