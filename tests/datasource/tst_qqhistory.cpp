/*
 * Tests the day-bar history source: parameter setting, URL building, parsing of the service's bar
 * array into Stock bars, which answers are stored in a cache folder and under what name, and how
 * loadQQHistory reports a failed download or a store it could not make. init() makes a fresh
 * temporary folder current before each test, and cleanup() restores the folder and resets the
 * request timeout, time limit and pinned China clock that some tests change. Network tests point
 * the host at a local TestHttpServer through HostOverride. referenceParse and sameBars serve as
 * the oracle that readKLineBars must match bit for bit.
 */
#include "core/clock.h"
#include "core/fileutils.h"
#include "datasource/httpget.h"
#include "datasource/klinebars.h"
#include "datasource/stockqqhistoryinterface.h"
#include "datasource/storedhistory.h"
#include "tests/core/filesizelimit.h"
#include "tests/datasource/klinefixtures.h"
#include "tests/support/testhttpserver.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {

// The parsing rule written the plain way (split, split, convert), against
// which the fast parser must give identical bars.
QVector<Stock> referenceParse(const QString& body, const QString& code)
{
    QString text = body;
    const int open = text.indexOf("[[");
    if (open < 0)
        return {};   // without the array of bar arrays a body is no history
    text = text.mid(open + 1);
    // Only the first "]]" ends the bars; a body without one (cut short) keeps all the rest, so its
    // whole pieces still become bars.
    const int close = text.indexOf("]]");
    if (close >= 0)
        text = text.left(close);
    // Quotes are removed everywhere, inside items too, before any split; a quote between "]" and
    // "," therefore still leaves a "],[" separator.
    text.remove('"');
    QVector<Stock> bars;
    float previousClose = 0;
    bool first = true;
    // With KeepEmptyParts, empty pieces and empty items count: a piece with fewer than six items,
    // an empty one included, is skipped at 639, and items after the sixth are ignored.
    for (const QString& piece : text.split("],[", Qt::KeepEmptyParts)) {
        const QStringList items = piece.split(',', Qt::KeepEmptyParts);
        if (items.size() < 6)
            continue;
        Stock bar;
        bar.code = code;
        // toFloat gives 0 for any item that is not a number, so a word in a price slot becomes a 0
        // price rather than a skipped bar.
        bar.date = items.at(0).startsWith('[') ? items.at(0).mid(1) : items.at(0);
        bar.open = items.at(1).toFloat();
        bar.close = items.at(2).toFloat();
        bar.high = items.at(3).toFloat();
        bar.low = items.at(4).toFloat();
        bar.volume = items.at(5).toFloat();
        // A skipped piece does not touch previousClose, so change is measured from the last kept
        // bar. With closes 5, 0, 2 the third bar gets change 2 and changePercent 0, because its
        // previous close is 0.
        if (!first) {
            bar.change = bar.close - previousClose;
            bar.changePercent = previousClose != 0 ? bar.change * 100 / previousClose : 0;
        }
        previousClose = bar.close;
        first = false;
        bars.append(bar);
    }
    return bars;
}

// Compares the float's bytes, with no tolerance: a NaN matches a NaN with the same bits, and 0
// differs from -0.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Returns an empty string when every bar matches, otherwise a description of the first difference,
// which callers pass to QVERIFY2 as the failure text.
QString sameBars(const QVector<Stock>& actual, const QVector<Stock>& expected)
{
    if (actual.size() != expected.size())
        return QString("%1 bars instead of %2").arg(actual.size()).arg(expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        const Stock& a = actual.at(i);
        const Stock& e = expected.at(i);
        if (a.code != e.code || a.date != e.date || !sameBits(a.open, e.open) || !sameBits(a.close, e.close)
            || !sameBits(a.high, e.high) || !sameBits(a.low, e.low) || !sameBits(a.volume, e.volume)
            || !sameBits(a.change, e.change) || !sameBits(a.changePercent, e.changePercent))
            return QString("bar %1 differs (%2 %3)").arg(i).arg(a.date, e.date);
    }
    return QString();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so a comparison with the expected bytes
    // fails as a mismatch.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three bars as the service answers for the stock it names `key`.
QString threeBars(const QString& key)
{
    // Closes run 10.50, 10.29, 10.29, so the second bar has a negative change and the third a
    // change of 0; key is the data object's name with its market prefix, such as sh600000.
    return "{\"data\":{\"" + key + "\":{\"qfqday\":[[\"2019-01-02\",\"10.00\",\"10.50\",\"10.80\",\"9.90\","
           "\"1000\"],[\"2019-01-03\",\"10.50\",\"10.29\",\"10.60\",\"10.10\",\"2000\"],"
           "[\"2019-01-04\",\"10.29\",\"10.29\",\"10.40\",\"10.00\",\"1500\"]]}}}";
}

// Written to data/600000 as the earlier stored history by many tests, which then check it is
// unchanged.
const QString kThreeBars = threeBars("sh600000");

// A 200 answer for 600000 in the service's form whose bars hold `bars`.
QString answerHolding(const QString& bars)
{
    // bars must be a comma-joined list of bracketed arrays; answerHolding("[]") gives an empty bar
    // array closed by "]]".
    return "{\"code\":0,\"msg\":\"\",\"data\":{\"sh600000\":{\"qfqday\":[" + bars + "]}}}";
}

// Six items per piece with words where numbers belong, so parsing alone yields bars; the store and
// download tables expect such an answer neither stored nor counted as a history.
const QString kWordBars = answerHolding("[\"2019-01-02\",\"open\",\"close\",\"high\",\"low\",\"volume\"],"
                                        "[\"2019-01-03\",\"open\",\"close\",\"high\",\"low\",\"volume\"]");
// Five items per piece, which parsing skips; the store and download tables expect it to be
// rejected.
const QString kFiveItemPieces = answerHolding("[\"2019-01-02\",\"10.00\",\"10.50\",\"10.80\",\"9.90\"],"
                                              "[\"2019-01-03\",\"10.50\",\"10.29\",\"10.60\",\"10.10\"]");

// Whole bars of 600000 in the service's form, one per date, in the order given.
QString barsDated(const QStringList& dates)
{
    // Every bar has the same prices, so only the order of the dates differs between these answers.
    QStringList arrays;
    for (const QString& date : dates)
        arrays << klinefixtures::bar(date, 10, 10.5, 10.8, 9.9, 1000);
    return answerHolding(arrays.join(','));
}

// The dates go back from 01-04 to 01-03; the store table expects this answer refused.
const QString kDateGoingBack = barsDated({ "2019-01-02", "2019-01-04", "2019-01-03", "2019-01-07" });
// 2019-01-03 appears twice; a repeated date is refused like one going back.
const QString kRepeatedDate = barsDated({ "2019-01-02", "2019-01-03", "2019-01-03", "2019-01-04" });
// A five-item bar between two whole ones, which the parser skips; the store table expects the
// whole answer refused.
const QString kShortBarAmongWholeOnes
    = answerHolding(klinefixtures::bar("2019-01-02", 10, 10.5, 10.8, 9.9, 1000) + ",[\"2019-01-03\",\"10.50\","
                    "\"10.29\",\"10.60\",\"10.10\"]," + klinefixtures::bar("2019-01-04", 10, 10.5, 10.8, 9.9, 1000));

// Whole bars of 600000 from 2019-01-02 to 2019-01-04, the middle one `middle`.
QString aroundBar(const QString& middle)
{
    // The first and last bars are whole and valid, so in the market-print table only the middle
    // bar decides whether the answer is stored.
    return answerHolding(klinefixtures::bar("2019-01-02", 10, 10.5, 10.8, 9.9, 1000) + "," + middle + ","
                         + klinefixtures::bar("2019-01-04", 10.3, 10.29, 10.4, 10, 1500));
}

} // namespace

class QQHistoryTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void setParameterAcceptsOnlyKnownNames_data();
    void setParameterAcceptsOnlyKnownNames();
    void urlCarriesCodePeriodAndAdjustment();

    void parseReadsBarsOldestFirst();
    void parseCutsAndSkips_data();
    void parseCutsAndSkips();
    void firstBarAndZeroCloseGiveNoChange();
    void fastParserMatchesThePlainRule_data();
    void fastParserMatchesThePlainRule();

    void storesBodyOnlyForBarsAndPathSafeCodes_data();
    void storesBodyOnlyForBarsAndPathSafeCodes();
    void emptyCacheDirStoresNothing();

    void downloadIsStoredAndReadBack();
    void storedHistoriesAreReadByCodeOnly();
    void loadQQHistoryFallsBackToDayAndHfq();
    void failedDownloadKeepsStoredHistory_data();
    void failedDownloadKeepsStoredHistory();
    void unstorableHistoryIsGivenWithTheReason_data();
    void unstorableHistoryIsGivenWithTheReason();
    void barsNoMarketPrintsAreNotStored_data();
    void barsNoMarketPrintsAreNotStored();

private:
    // Made anew in init() and deleted in cleanup(), which removes the folder with every file a
    // test wrote.
    QTemporaryDir* dir = nullptr;
    QString previousFolder;
};

void QQHistoryTest::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    // The folder is made current so relative paths such as data/600000 land inside it; cleanup()
    // switches back before deleting it.
    previousFolder = QDir::currentPath();
    QDir::setCurrent(dir->path());
    // data/k exists ahead of time for the tests that use data/k/ as their cache folder.
    QDir().mkpath("data/k");
    // Tests lower the timeout; init() and cleanup() both set it back so no lowered value reaches
    // the next test.
    setRequestTimeout(30000);
}

void QQHistoryTest::cleanup()
{
    QDir::setCurrent(previousFolder);
    delete dir;
    dir = nullptr;
    setRequestTimeout(30000);
    setRequestTimeLimit(90000);
    setChinaNow(QDateTime());
}

void QQHistoryTest::setParameterAcceptsOnlyKnownNames_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cacheDir");
    QTest::addColumn<QString>("adjust");
    QTest::addColumn<QString>("period");
    // Key 0 is the cache folder, 1 the adjustment and 2 the period; a value that is not accepted
    // leaves the field as it was, whose defaults here are hfq and day.
    QTest::newRow("cache dir") << 0 << "data/" << "data/" << "hfq" << "day";
    // An empty cache folder is accepted and turns storing off, which emptyCacheDirStoresNothing
    // relies on.
    QTest::newRow("empty cache dir turns storing off") << 0 << "" << "" << "hfq" << "day";
    QTest::newRow("qfq") << 1 << "qfq" << "old/" << "qfq" << "day";
    QTest::newRow("bfq") << 1 << "bfq" << "old/" << "bfq" << "day";
    QTest::newRow("upper-case adjustment ignored") << 1 << "QFQ" << "old/" << "hfq" << "day";
    QTest::newRow("empty adjustment ignored") << 1 << "" << "old/" << "hfq" << "day";
    QTest::newRow("week") << 2 << "week" << "old/" << "hfq" << "week";
    QTest::newRow("month") << 2 << "month" << "old/" << "hfq" << "month";
    QTest::newRow("minute ignored") << 2 << "minute" << "old/" << "hfq" << "day";
    QTest::newRow("adjustment as period ignored") << 2 << "qfq" << "old/" << "hfq" << "day";
    // Keys other than 0, 1 and 2 change nothing.
    QTest::newRow("unknown key") << 3 << "week" << "old/" << "hfq" << "day";
    QTest::newRow("negative key") << -1 << "x" << "old/" << "hfq" << "day";
}

void QQHistoryTest::setParameterAcceptsOnlyKnownNames()
{
    QFETCH(int, key);
    QFETCH(QString, value);
    StockQQHistoryInterface source;
    source.cacheDir = "old/";
    // The call goes through a StockInterface reference so the override reached by virtual dispatch
    // is what gets tested.
    StockInterface& base = source;
    base.setParameter(key, value);
    QTEST(source.cacheDir, "cacheDir");
    QTEST(source.adjust, "adjust");
    QTEST(source.period, "period");
}

void QQHistoryTest::urlCarriesCodePeriodAndAdjustment()
{
    // Nothing listens at this address; only the text of the URLs is checked and no request is
    // sent.
    HostOverride hosts(QString("http://127.0.0.1:9"));
    StockQQHistoryInterface source;
    const QStringList urls = source.urls({ "600000", "000001", "399678" });
    QCOMPARE(urls.size(), 3);
    const QUrl first(urls.at(0));
    QCOMPARE(first.path(), QString("/appstock/app/fqkline/get"));
    const QUrlQuery query(first);
    QCOMPARE(query.queryItemValue("p"), QString("1"));
    // The param is the market-prefixed code, the period, two empty fields, 480 bars and the
    // adjustment: 600000 gets sh, while 000001 and 399678 get sz.
    QCOMPARE(query.queryItemValue("param"), QString("sh600000,day,,,480,hfq"));
    QCOMPARE(query.queryItemValue("_appName"), QString("android"));
    bool number = false;
    const int suffix = query.queryItemValue("__random_suffix").toInt(&number);
    // The random suffix must parse as a whole number from 0 to 32767.
    QVERIFY(number && suffix >= 0 && suffix <= 32767);
    QVERIFY(urls.at(0).startsWith("http://127.0.0.1:9/appstock/app/fqkline/get?p=1&param=sh600000,day,,,480,hfq"
                                  "&_appName=android&__random_suffix="));
    QCOMPARE(QUrlQuery(QUrl(urls.at(1))).queryItemValue("param"), QString("sz000001,day,,,480,hfq"));
    source.setParameter(1, "qfq");
    source.setParameter(2, "week");
    QCOMPARE(QUrlQuery(QUrl(source.urls({ "399678" }).first())).queryItemValue("param"),
             QString("sz399678,week,,,480,qfq"));
    // An empty code list gives an empty URL list.
    QVERIFY(source.urls({}).isEmpty());
}

void QQHistoryTest::parseReadsBarsOldestFirst()
{
    StockQQHistoryInterface source;
    const QVector<Stock> bars = source.parse(kThreeBars, "600000");
    QCOMPARE(bars.size(), 3);
    QCOMPARE(bars.at(0).date, QString("2019-01-02"));
    QCOMPARE(bars.at(0).code, QString("600000"));
    QCOMPARE(bars.at(0).open, 10.0f);
    QCOMPARE(bars.at(0).close, 10.5f);
    QCOMPARE(bars.at(0).high, 10.8f);
    QCOMPARE(bars.at(0).low, 9.9f);
    QCOMPARE(bars.at(0).volume, 1000.0f);
    QCOMPARE(bars.at(1).date, QString("2019-01-03"));
    // change is the close minus the previous close, computed in float, and changePercent divides
    // that by the previous close: (10.29 - 10.5) * 100 / 10.5.
    QCOMPARE(bars.at(1).change, 10.29f - 10.5f);
    QCOMPARE(bars.at(1).changePercent, (10.29f - 10.5f) * 100 / 10.5f);
    QCOMPARE(bars.at(2).change, 0.0f);
    // parse leaves preClose at 0 even where a previous bar exists.
    QCOMPARE(bars.at(2).preClose, 0.0f);
}

void QQHistoryTest::parseCutsAndSkips_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<float>("lastVolume");
    // lastVolume is the sixth item of the last bar kept, and is compared only when some bar was
    // kept.
    QTest::newRow("five items skipped")
        << "[[\"2019-01-02\",\"1\",\"2\",\"3\",\"4\"],[\"2019-01-03\",\"1\",\"2\",\"3\",\"4\",\"5\"]]"
        << QStringList { "2019-01-03" } << 5.0f;
    QTest::newRow("seven items use the first six")
        << "[[\"2019-01-02\",\"1\",\"2\",\"3\",\"4\",\"5\",{\"nd\":\"2018\",\"fh\":\"1\"}]]"
        << QStringList { "2019-01-02" } << 5.0f;
    // Only the first array of bars counts: the week bars after the first "]]" are not read.
    QTest::newRow("bars after the first ]] ignored")
        << "{\"day\":[[\"2019-01-02\",\"1\",\"2\",\"3\",\"4\",\"5\"]],\"week\":[[\"2019-01-07\",\"1\",\"2\",\"3\",\"4\",\"9\"]]}"
        << QStringList { "2019-01-02" } << 5.0f;
    // Without "[[" there is no bar array, so six comma-separated items give no bar.
    QTest::newRow("no bar array: six comma-separated items are no bar")
        << "2019-01-02,1,2,3,4,6" << QStringList() << 0.0f;
    QTest::newRow("maintenance page of six comma-separated words")
        << QStringLiteral("<html>系统维护中,请稍后,再试,谢谢,客服,热线</html>") << QStringList() << 0.0f;
    QTest::newRow("unknown code: empty day array and a quote block")
        << "{\"code\":0,\"msg\":\"\",\"data\":{\"sh999999\":{\"day\":[],\"qt\":{\"sh999999\":[\"1\",\"\",\"999999\","
           "\"0.00\",\"0.00\",\"0.00\"],\"market\":[\"2019-01-02 15:00:01|HK_close\"]},\"prec\":\"0.00\"}}}"
        << QStringList() << 0.0f;
    QTest::newRow("not a number gives 0")
        << "[[\"2019-01-02\",\"1\",\"2\",\"3\",\"4\",\"n/a\"]]" << QStringList { "2019-01-02" } << 0.0f;
    QTest::newRow("error page") << "<html><body>502 Bad Gateway</body></html>" << QStringList() << 0.0f;
    QTest::newRow("empty body") << "" << QStringList() << 0.0f;
    QTest::newRow("truncated body keeps whole bars")
        << "{\"qfqday\":[[\"2019-01-02\",\"1\",\"2\",\"3\",\"4\",\"5\"],[\"2019-01-03\",\"1\",\"2\""
        << QStringList { "2019-01-02" } << 5.0f;
    QTest::newRow("empty array") << "{\"qfqday\":[[]]}" << QStringList() << 0.0f;
    // About a megabyte of separators and no items: every piece is empty, so no bar comes out.
    QTest::newRow("a megabyte of separators") << "[[" + QString("],[").repeated(350000) + "]]" << QStringList() << 0.0f;
}

void QQHistoryTest::parseCutsAndSkips()
{
    QFETCH(QString, body);
    QFETCH(QStringList, dates);
    QFETCH(float, lastVolume);
    // readKLineBars is tested on its own, without a source and without any storing.
    const QVector<Stock> bars = readKLineBars(body, "600000");
    QStringList actual;
    for (const Stock& bar : bars)
        actual.append(bar.date);
    QCOMPARE(actual, dates);
    if (!bars.isEmpty())
        QCOMPARE(bars.last().volume, lastVolume);
}

void QQHistoryTest::firstBarAndZeroCloseGiveNoChange()
{
    // Closes are 5, 0, 2, 3: the first bar has no previous close, the second falls by 5 (-100 %),
    // the third follows a close of 0 and the fourth rises by 1 from 2 (50 %).
    const QVector<Stock> bars = readKLineBars(
        "[[\"d1\",\"1\",\"5\",\"1\",\"1\",\"1\"],[\"d2\",\"1\",\"0\",\"1\",\"1\",\"1\"],"
        "[\"d3\",\"1\",\"2\",\"1\",\"1\",\"1\"],[\"d4\",\"1\",\"3\",\"1\",\"1\",\"1\"]]",
        "000001");
    QCOMPARE(bars.size(), 4);
    QCOMPARE(bars.at(0).change, 0.0f);
    QCOMPARE(bars.at(0).changePercent, 0.0f);
    QCOMPARE(bars.at(1).change, -5.0f);
    QCOMPARE(bars.at(1).changePercent, -100.0f);
    // A previous close of 0 (a suspended or garbled day) must not give inf/NaN.
    QCOMPARE(bars.at(2).change, 2.0f);
    QCOMPARE(bars.at(2).changePercent, 0.0f);
    QCOMPARE(bars.at(3).changePercent, 50.0f);
    for (const Stock& bar : bars)
        QVERIFY(std::isfinite(bar.change) && std::isfinite(bar.changePercent));
}

void QQHistoryTest::fastParserMatchesThePlainRule_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("full history") << klinefixtures::body("sh600000", 480);
    // Number forms where a hand-written conversion could part from toFloat: signs, bare points,
    // exponents, spaces, overflow, NaN and inf, hexadecimal, a full-width digit, repeated signs
    // and points.
    QTest::newRow("numbers of every shape")
        << "[[\"a\",\"0\",\"-0\",\"007.50\",\"1.\",\".5\"],[\"b\",\" 2.5\",\"2.5 \",\"1e3\",\"-1.25E-2\",\"+4\"],"
           "[\"c\",\"123456789012345678\",\"0.1234567890123456789\",\"1e40\",\"-\",\"\"],"
           "[\"d\",\"99999999999999.9\",\"3.4028235e38\",\"1e-50\",\"inf\",\"nan\"],"
           "[\"e\",\"1,5\",\"2\",\"3\",\"4\",\"5\"],[\"f\",\"0x10\",\"１\",\"1.2.3\",\"--1\",\"1-\"]]";
    QTest::newRow("empty pieces and stray brackets")
        << "x[[],[],[\"[d\",\"1\",\"2\",\"3\",\"4\",\"5\"],[[\"e\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"],["
           "\"f\",\"1\",\"2\",\"3\",\"4\",\"5\"]]";
    // The quote after "]" sits before the separator; once quotes are removed it reads "],[" and
    // the next bar must be found.
    QTest::newRow("quotes split a separator") << "[[\"d\",\"1\",\"2\",\"3\",\"4\",\"5\"]\",[\"e\",\"1\",\"2\",\"3\",\"4\",\"5\"]]";
    QTest::newRow("quotes inside items")
        << "[[\"d\",\"1\"2\",\"-\"3\",\"\"4.\"5\",\"\"\"6\"\"\",\"7\"],[\"[e\"\",1]2,3],4,5,6,7\"]]";
    QTest::newRow("quoted separator pieces") << "[[\"d\",1,2,3,4,5]\",\"[\"e\",1,2,3,4,5]\"\",[f,1,2,3,4,5]]";
    QTest::newRow("minus and exponent forms") << "[[d,-1.5,1-,-,-.5,1e-2],[e,--1,+1,1.5e3,0.000001,123456789012345]]";
    QTest::newRow("trailing separator") << "[[\"d\",\"1\",\"2\",\"3\",\"4\",\"5\"],[";

    // The end of the bars at every position within a block of characters.
    for (int shift = 0; shift < 18; ++shift) {
        QTest::addRow("end after %d characters", shift)
            << QString(shift, ' ') + "[[d,1,2,3,4,5],[e,1,2,3,4,5]" + QString(shift % 5, 'x') + "],[f,1,2,3,4,6]],[[g,1,2,3,4,7]]";
    }

    // Random decimals as the service writes them, with 0 to 6 decimals.
    QString random = "[[";
    // A fixed seed makes the rows the same on every run; values up to 1999999 are divided by a
    // power of ten from 0 to 6, the volume scaled by 1000, and printed with 0 to 6 decimals.
    std::srand(42);
    for (int i = 0; i < 2000; ++i) {
        QStringList items { QString("2018-%1").arg(i) };
        for (int k = 0; k < 5; ++k) {
            const double value = (std::rand() % 2000000) / std::pow(10.0, std::rand() % 7) * (k == 4 ? 1000 : 1);
            items.append(QString::number(value, 'f', std::rand() % 7));
        }
        random += (i ? "],[" : "") + items.join(',');
    }
    QTest::newRow("random decimals") << random + "]]";

    // The service's own form, damaged here and there: whatever piece the
    // short road of the parser does not take whole, the general one must.
    std::mt19937 damage(7);
    // Marks cover separators, brackets, quotes, digits, signs, letters and the empty text, whose
    // replacement just deletes characters.
    const QStringList marks { "\"", ",", "[", "]", "],[", "]]", "[[", "1", "23", ".", "-", "e", " ", "x", "{", "" };
    const QString pristine = klinefixtures::body("sh600000", 6);
    // Each of the 600 copies gets one to three edits, each inserting a mark or replacing one to
    // three characters with it, and a quarter are also cut at a random point; the seed of 7 makes
    // every row reproducible by its index.
    for (int i = 0; i < 600; ++i) {
        QString body = pristine;
        for (int k = 0, changes = 1 + int(damage() % 3); k < changes; ++k) {
            const int at = int(damage() % uint(body.size()));
            const QString& mark = marks.at(int(damage() % uint(marks.size())));
            if (damage() % 2)
                body.insert(at, mark);
            else
                body.replace(at, 1 + int(damage() % 3), mark);
        }
        if (damage() % 4 == 0)
            body.truncate(int(damage() % uint(body.size())));
        QTest::addRow("damaged answer %d", i) << body;
    }
}

void QQHistoryTest::fastParserMatchesThePlainRule()
{
    QFETCH(QString, body);
    // Any difference in count, code, date or float bits fails with the first differing bar as the
    // message.
    const QString difference = sameBars(readKLineBars(body, "600000"), referenceParse(body, "600000"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void QQHistoryTest::storesBodyOnlyForBarsAndPathSafeCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("stored");
    // stored says whether data/ must afterwards hold exactly one file, named by the code, with the
    // body's bytes.
    QTest::newRow("stock") << "600000" << kThreeBars << true;
    QTest::newRow("shenzhen stock") << "000002" << threeBars("sz000002") << true;
    // The data key must name the asked code with its own market prefix: 399678 is stored from
    // sz399678 and refused from sh600000.
    QTest::newRow("index, named as it is asked for") << "399678" << threeBars("sz399678") << true;
    QTest::newRow("index answered with another stock's bars") << "399678" << kThreeBars << false;
    QTest::newRow("another stock's bars") << "600000" << threeBars("sz000002") << false;
    QTest::newRow("the code on the other exchange") << "600000" << threeBars("sz600000") << false;
    QTest::newRow("bars outside the stock's object")
        << "600000" << "{\"data\":{\"sh600000\":{\"qt\":{}},\"sz000002\":{\"qfqday\":[[\"2019-01-02\",\"1\",\"2\",\"3\","
                       "\"4\",\"5\"]]}}}" << false;
    QTest::newRow("no data key") << "600000" << "{\"qfqday\":[[\"2019-01-02\",\"1\",\"2\",\"3\",\"4\",\"5\"]]}" << false;
    QTest::newRow("bars of words") << "600000" << kWordBars << false;
    QTest::newRow("one word among numbers")
        << "600000" << answerHolding("[\"2019-01-02\",\"10.00\",\"10.50\",\"10.80\",\"9.90\",\"1000\"],"
                                     "[\"2019-01-03\",\"10.50\",\"--\",\"10.60\",\"10.10\",\"2000\"]") << false;
    QTest::newRow("an empty number") << "600000" << answerHolding("[\"2019-01-02\",\"10.00\",\"\",\"10.80\",\"9.90\",\"1\"]")
                                     << false;
    // A closed but empty bar array gives no bars and so nothing to store.
    QTest::newRow("closed empty bar array") << "600000" << answerHolding("[]") << false;
    QTest::newRow("pieces of five items") << "600000" << kFiveItemPieces << false;
    QTest::newRow("a date going back") << "600000" << kDateGoingBack << false;
    QTest::newRow("a repeated date") << "600000" << kRepeatedDate << false;
    QTest::newRow("a bar of five items among whole ones") << "600000" << kShortBarAmongWholeOnes << false;
    QTest::newRow("an empty piece among the bars")
        << "600000" << answerHolding(klinefixtures::bar("2019-01-02", 1, 2, 3, 1, 5) + ",[],"
                                     + klinefixtures::bar("2019-01-03", 1, 2, 3, 1, 5)) << false;
    QTest::newRow("an empty piece behind the last bar")
        << "600000" << answerHolding(klinefixtures::bar("2019-01-02", 1, 2, 3, 1, 5) + ",[]") << false;
    QTest::newRow("two years of bars with dividend days") << "600000" << klinefixtures::body("sh600000", 480) << true;
    QTest::newRow("bare numbers of every form")
        << "000001" << "{\"code\":0,\"data\":{\"sz000001\":{\"day\":[[\"2017-01-03\",9.1,9.2,9.3,9.0,1e5],"
                       "[\"2017-01-04\",\"9.\",\"9.25\",\"9.3\",\"-.5\",\"12\"]]}}}" << true;
    QTest::newRow("numbers of other forms")
        << "600000" << answerHolding("[\"2019-01-02\",\" 4 \",\"+3\",\"1e1\",\".5\",\"5.\",{\"nd\":\"x\"}]") << true;
    QTest::newRow("an empty piece behind a bar of other number forms")
        << "600000" << answerHolding("[\"2019-01-02\",\"1e1\",\"10.5\",\"11\",\"9\",\"5\"],[]") << false;
    QTest::newRow("no bars") << "600000" << "<html>busy</html>" << false;
    QTest::newRow("empty body") << "600000" << "" << false;
    // A body whose bar array is not closed by "]]" is refused, even when the cut stops inside the
    // closing marker.
    QTest::newRow("bar array cut off") << "600000" << kThreeBars.left(kThreeBars.indexOf("]]")) << false;
    QTest::newRow("cut within the closing marker")
        << "600000" << kThreeBars.left(kThreeBars.indexOf("]]") + 1) << false;
    QTest::newRow("cut behind the closed bar array")
        << "600000" << kThreeBars.left(kThreeBars.indexOf("]]") + 2) << true;
    // Only six-digit codes become file names; an empty code, a prefix, a path or five digits store
    // nothing, inside data/ or out of it.
    QTest::newRow("empty code") << "" << kThreeBars << false;
    QTest::newRow("market prefix") << "sh600000" << kThreeBars << false;
    QTest::newRow("parent folder") << "../600000" << kThreeBars << false;
    QTest::newRow("absolute path") << "/tmp/x" << kThreeBars << false;
    QTest::newRow("five digits") << "60000" << kThreeBars << false;
    // the samples of the service's answers are real histories
    const QDir samples(QFINDTESTDATA("../fuzz/corpus/dailyhistory"));
    for (const QString& file : samples.entryList({ "qq-*" }, QDir::Files)) {
        const QString body = loadTemplate(samples.filePath(file));
        QTest::newRow(qPrintable(file)) << qqDataKey(body).mid(2) << body << true;
    }
}

void QQHistoryTest::storesBodyOnlyForBarsAndPathSafeCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, body);
    QFETCH(bool, stored);
    StockQQHistoryInterface source;
    source.setParameter(0, "data/");
    source.parse(body, code);
    // Hidden files count too, so a temporary file left behind would fail the check.
    const QStringList files = QDir("data").entryList(QDir::Files | QDir::Hidden);
    const QStringList above = QDir(".").entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.isEmpty() ? QStringList() : files, stored ? QStringList { code } : QStringList());
    // Nothing may be written into the working folder above data/.
    QVERIFY(above.isEmpty());
    if (stored)
        QCOMPARE(readAll("data/" + code), body.toUtf8());
}

void QQHistoryTest::emptyCacheDirStoresNothing()
{
    StockQQHistoryInterface source;
    source.setParameter(0, "data/");
    // Setting an empty folder after a set one turns storing off again.
    source.setParameter(0, "");
    QCOMPARE(source.parse(kThreeBars, "600000").size(), 3);
    // A stored file is read as it is; a body to be stored must hold its
    // whole bar array.
    const QString cut = kThreeBars.left(kThreeBars.indexOf("]]"));
    // Without a cache folder the cut body still gives its three whole bars.
    QCOMPARE(source.parse(cut, "600000").size(), 3);
    source.setParameter(0, "data/");
    // With a cache folder the same cut body gives no bars at all, and nothing is written in data/
    // or above it.
    QVERIFY(source.parse(cut, "600000").isEmpty());
    QVERIFY(QDir("data").entryList(QDir::Files).isEmpty());
    QVERIFY(QDir(".").entryList(QDir::Files).isEmpty());
}

void QQHistoryTest::downloadIsStoredAndReadBack()
{
    TestHttpServer server;
    QVERIFY(server.isListening());
    HostOverride hosts(server);
    const QString body = klinefixtures::body("sh600000", 480);
    server.serve("/appstock/app/fqkline/get", TestHttpServer::Reply::text(body, "application/json"));

    // The smart-comment scan's way: a held source, blocking GET, parse.
    StockQQHistoryInterface source;
    source.setParameter(0, "data/");
    source.setParameter(1, "qfq");
    source.setParameter(2, "day");
    // The blocking GET answers with the fixture body; parse both returns its 480 bars and stores
    // the body under data/600000.
    const QVector<Stock> downloaded = source.parse(httpGet(source.urls({ "600000" }).first()), "600000");
    QCOMPARE(downloaded.size(), 480);
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(QUrlQuery(server.requests().first().query).queryItemValue("param"), QString("sh600000,day,,,480,qfq"));

    // A strategy page's way: the stored file through the same parse.
    const QString stored = loadTemplate("data/600000");
    QVERIFY(!isLoadTemplateFailure(stored));
    QCOMPARE(stored, body);
    StockQQHistoryInterface reader;
    const QString difference = sameBars(reader.parse(stored, "600000"), downloaded);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void QQHistoryTest::storedHistoriesAreReadByCodeOnly()
{
    QVERIFY(saveWhole("data/600000", kThreeBars.toUtf8()));
    QVERIFY(QDir().mkpath("data/dl"));
    // The data/dl file holds one bar of seventeen items; readDownloadedHistory reads it as one
    // bar.
    QVERIFY(saveWhole("data/dl/600000", "[[\"2019-01-02\",1,2,3,4,5,6,7,0,0,0,0,0,0,0,0,0]]"));

    QCOMPARE(readDataHistory("600000").size(), 3);
    QCOMPARE(readDataHistory("600000").last().code, QString("600000"));
    QCOMPARE(readDownloadedHistory("600000").size(), 1);
    // A list item or an add-on's report is text: it names a stored file only
    // when it is a code, however it leads to one.
    for (const char* text : { "../data/600000", "./600000", "600000/", "/600000", "60000", "6000000", "" }) {
        QVERIFY2(readDataHistory(text).isEmpty(), text);
        QVERIFY2(readDownloadedHistory(text).isEmpty(), text);
    }
    QVERIFY(readDataHistory("600001").isEmpty());
    QVERIFY(readDownloadedHistory("600001").isEmpty());

    // By path the code is the file's name.
    const QVector<Stock> bars = readHistoryFile(QDir("data").absoluteFilePath("600000"));
    QCOMPARE(bars.size(), 3);
    QCOMPARE(bars.first().code, QString("600000"));
    // A folder where the file should be does not read.
    QVERIFY(QDir().mkpath("data/600002"));
    QVERIFY(readHistoryFile("data/600002").isEmpty());
}

void QQHistoryTest::loadQQHistoryFallsBackToDayAndHfq()
{
    TestHttpServer server;
    HostOverride hosts(server);
    server.serve("/appstock/app/fqkline/get", TestHttpServer::Reply::text(threeBars("sz000001")));

    // An unknown period and an empty adjustment fall back to day and hfq, and the body is stored
    // under data/k/ by the bare code.
    const QVector<Stock> bars = loadQQHistory("000001", "minute", "", "data/k/");
    QCOMPARE(bars.size(), 3);
    QCOMPARE(bars.first().code, QString("000001"));
    QCOMPARE(QUrlQuery(server.requests().last().query).queryItemValue("param"), QString("sz000001,day,,,480,hfq"));
    QCOMPARE(readAll("data/k/000001"), threeBars("sz000001").toUtf8());

    // week and bfq pass through unchanged; the count of two requests shows neither call was
    // repeated.
    loadQQHistory("600036", "week", "bfq", "data/k/");
    QCOMPARE(QUrlQuery(server.requests().last().query).queryItemValue("param"), QString("sh600036,week,,,480,bfq"));
    QCOMPARE(server.requestCount(), 2);
}

void QQHistoryTest::failedDownloadKeepsStoredHistory_data()
{
    using Reply = TestHttpServer::Reply;
    QTest::addColumn<Reply>("reply");
    // Only the service's own answer that it has no bars of the stock is no
    // failure: it is a fact about the stock.
    QTest::addColumn<bool>("noBarsOfTheStock");
    const QByteArray history = klinefixtures::body("sh600000", 480).toUtf8();
    const QByteArray sixWords = QStringLiteral("系统维护中,请稍后,再试,谢谢,客服,热线").toUtf8();
    auto withStatus = [](Reply reply, int status) {
        reply.status = status;
        return reply;
    };
    QTest::newRow("not found") << Reply::status404() << false;
    QTest::newRow("error page") << Reply::gbk(QStringLiteral("<html>系统维护中</html>")) << false;
    QTest::newRow("empty body") << Reply::text("") << false;
    QTest::newRow("stalled server") << Reply::stalled() << false;
    // The connection closes after a third of the body, so the bars are never complete.
    QTest::newRow("closed after a third of the body") << Reply::cutShort(history, history.size() / 3) << false;
    QTest::newRow("reset after a third of the body") << Reply::cutShort(history, history.size() / 3, true) << false;
    QTest::newRow("chunked, closed inside a chunk of the bars")
        << Reply::chunkedCutShort(history, history.size() / 2 + 7) << false;
    // 70 * 100 bytes arrive as whole chunks before the connection closes, still short of the whole
    // body.
    QTest::newRow("chunked, closed after a whole chunk of the bars") << Reply::chunkedCutShort(history, 70 * 100) << false;
    Reply trickling = Reply::bytes(history);
    trickling.trickleMs = 5;
    // Each piece trickles in with a 5 ms pause, so the whole body cannot arrive within the 300 ms
    // limit set by the test.
    QTest::newRow("trickling past the time limit") << trickling << false;
    // A history body under status 500 still counts as a failure and is not stored.
    QTest::newRow("status 500 with a history body") << withStatus(Reply::bytes(history), 500) << false;
    QTest::newRow("status 500 page of six words") << withStatus(Reply::bytes(sixWords), 500) << false;
    QTest::newRow("maintenance page of six words") << Reply::bytes(sixWords, "text/html") << false;
    QTest::newRow("unknown code")
        << Reply::text("{\"code\":0,\"msg\":\"\",\"data\":{\"sh600000\":{\"day\":[],\"qt\":{\"sh600000\":[\"1\",\"\","
                       "\"600000\",\"0.00\",\"0.00\",\"0.00\"]},\"prec\":\"0.00\"}}}") << true;
    // No bars, but under the key sz600000 rather than sh600000, so it is not the answer about this
    // stock and counts as a failure.
    QTest::newRow("another stock without bars")
        << Reply::text("{\"code\":0,\"msg\":\"\",\"data\":{\"sz600000\":{\"day\":[]}}}") << false;
    QTest::newRow("another stock's history") << Reply::text(klinefixtures::body("sz000002", 480), "application/json") << false;
    QTest::newRow("bars of words") << Reply::text(kWordBars, "application/json") << false;
    QTest::newRow("closed empty bar array") << Reply::text(answerHolding("[]"), "application/json") << false;
    QTest::newRow("pieces of five items") << Reply::text(kFiveItemPieces, "application/json") << false;
    QTest::newRow("a date going back") << Reply::text(kDateGoingBack, "application/json") << false;
    QTest::newRow("a repeated date") << Reply::text(kRepeatedDate, "application/json") << false;
    QTest::newRow("a bar of five items among whole ones") << Reply::text(kShortBarAmongWholeOnes, "application/json")
                                                          << false;
}

void QQHistoryTest::failedDownloadKeepsStoredHistory()
{
    QFETCH(TestHttpServer::Reply, reply);
    QFETCH(bool, noBarsOfTheStock);
    QVERIFY(saveWhole("data/600000", kThreeBars.toUtf8()));

    TestHttpServer server;
    HostOverride hosts(server);
    server.serve("/", reply);
    // Both limits are set to 300 ms so stalled and trickling rows end quickly; cleanup() restores
    // them.
    setRequestTimeout(300);
    setRequestTimeLimit(300);

    QElapsedTimer clock;
    clock.start();
    HistoryOutcome outcome;
    // Every row gives no bars, and the earlier stored file must stay exactly as it was with no
    // other file beside it.
    QVERIFY(loadQQHistory("600000", "day", "qfq", "data/", &outcome).isEmpty());
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(readAll("data/600000"), kThreeBars.toUtf8());
    QCOMPARE(QDir("data").entryList(QDir::Files | QDir::Hidden), QStringList { "600000" });
    // outcome.failure is empty only for the service's own answer that it has no bars of the stock.
    QCOMPARE(outcome.failure.isEmpty(), noBarsOfTheStock);
    // notStored stays empty because nothing was offered for storing.
    QVERIFY(outcome.notStored.isEmpty());
    // Qt itself sends the GET again (twice at most) when a chunked answer
    // breaks off early, or when a reset throws away an answer it had not read
    // yet (a busy machine); the program never does.
    if (reply.chunked || reply.reset)
        QVERIFY(server.requestCount() >= 1 && server.requestCount() <= 3);
    else
        QCOMPARE(server.requestCount(), 1);
}

void QQHistoryTest::unstorableHistoryIsGivenWithTheReason_data()
{
    QTest::addColumn<QString>("cacheDir");
    QTest::addColumn<QString>("blocker");   // "folder": a folder in the file's place; else a file's path
    QTest::addColumn<int>("fileSizeLimit");   // bytes any file may hold, 0 for no limit
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in the file's place")
        << "data/" << "folder" << 0 << QStringLiteral("data/600000 是一个文件夹,不是文件");
    QTest::newRow("a plain file in the folder's place")
        << "data/k/" << "data/k" << 0 << QStringLiteral("data/k 是一个文件,不是文件夹");
    QTest::newRow("a plain file above the folder")
        << "data/k/day/" << "data/k" << 0 << QStringLiteral("data/k 是一个文件,不是文件夹");
    QTest::newRow("a full disk") << "data/" << "" << 16 << QStringLiteral("磁盘已满,无法在 data 中写入文件");
    // a small file still goes in, the history does not: the system says why
    QTest::newRow("room for a small file only")
        << "data/" << "" << 8192 << QStringLiteral("无法写入 data/600000：文件超过系统允许的大小");
}

// The bars of a whole answer are given even when they cannot be stored (a
// page shows them), with the reason; what was stored stays.
void QQHistoryTest::unstorableHistoryIsGivenWithTheReason()
{
    QFETCH(QString, cacheDir);
    QFETCH(QString, blocker);
    QFETCH(int, fileSizeLimit);
    QFETCH(QString, reason);
    // The earlier history is written first, so the test can check it survives whichever way
    // storing is blocked.
    QVERIFY(saveWhole("data/600000", kThreeBars.toUtf8()));
    if (blocker == "folder") {
        QVERIFY(QFile::remove("data/600000"));
        QVERIFY(QDir().mkpath("data/600000"));
    } else if (!blocker.isEmpty()) {
        // The blocker path, such as data/k, is removed with all it holds and replaced by a plain
        // file, so the cache folder cannot be made there.
        QVERIFY(QDir(blocker).removeRecursively());
        QVERIFY(saveWhole(blocker, "a file of the user's"));
    }
    TestHttpServer server;
    HostOverride hosts(server);
    const QString body = klinefixtures::body("sh600000", 480);
    server.serve("/appstock/app/fqkline/get", TestHttpServer::Reply::text(body, "application/json"));

    // The file-size limit is in force only around the load and is lifted right after, so the
    // test's own reads and writes are not affected.
    std::unique_ptr<FileSizeLimit> limit(fileSizeLimit ? new FileSizeLimit(rlim_t(fileSizeLimit)) : nullptr);
    QVERIFY(!limit || limit->active);
    HistoryOutcome outcome;
    const QVector<Stock> bars = loadQQHistory("600000", "day", "qfq", cacheDir, &outcome);
    limit.reset();

    // All 480 bars are returned even though storing failed; failure stays empty and notStored
    // carries the reason.
    QCOMPARE(bars.size(), 480);
    QVERIFY(outcome.failure.isEmpty());
    QCOMPARE(outcome.notStored, reason);
    // A folder in the file's place is left as a folder; otherwise the earlier history must still
    // hold its old bytes.
    if (blocker == "folder")
        QVERIFY(QFileInfo("data/600000").isDir());
    else
        QCOMPARE(readAll("data/600000"), kThreeBars.toUtf8());
    if (!blocker.isEmpty() && blocker != "folder")
        QCOMPARE(readAll(blocker), QByteArray("a file of the user's"));
}

void QQHistoryTest::barsNoMarketPrintsAreNotStored_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("stored");
    using klinefixtures::bar;
    // Each bar must have a high at least the low, open and close within that range, a volume of at
    // least 0 and finite numbers, and a date no later than today in China.
    QTest::newRow("a high below the low") << aroundBar(bar("2019-01-03", 10, 10, 9.9, 10.1, 100)) << false;
    QTest::newRow("an open above the high") << aroundBar(bar("2019-01-03", 10.9, 10.5, 10.8, 9.9, 100)) << false;
    QTest::newRow("an open below the low") << aroundBar(bar("2019-01-03", 9.8, 10.5, 10.8, 9.9, 100)) << false;
    QTest::newRow("a close above the high") << aroundBar(bar("2019-01-03", 10, 10.81, 10.8, 9.9, 100)) << false;
    QTest::newRow("a close below the low") << aroundBar(bar("2019-01-03", 10, 9.89, 10.8, 9.9, 100)) << false;
    QTest::newRow("a negative volume") << aroundBar(bar("2019-01-03", 10, 10.5, 10.8, 9.9, -100)) << false;
    QTest::newRow("nan") << aroundBar("[\"2019-01-03\",\"10\",\"nan\",\"10.8\",\"9.9\",\"100\"]") << false;
    QTest::newRow("inf") << aroundBar("[\"2019-01-03\",\"10\",\"10.5\",\"inf\",\"9.9\",\"100\"]") << false;
    // With the clock pinned below, today in China is 2019-01-04, so a bar dated 2019-01-05 lies in
    // the future.
    QTest::newRow("a day after today") << barsDated({ "2019-01-02", "2019-01-03", "2019-01-05" }) << false;
    // 20:00 UTC on 2019-01-03 is 04:00 on 2019-01-04 in China (UTC+8), so a bar of 01-04 is
    // today's and is stored.
    QTest::newRow("today in China, yesterday by the world's clock")
        << barsDated({ "2019-01-02", "2019-01-03", "2019-01-04" }) << true;
    // Negative prices are accepted as long as open and close lie between low and high.
    QTest::newRow("negative forward-adjusted prices")
        << answerHolding(bar("2019-01-02", -1.2, -1.1, -1.0, -1.3, 1000) + ","
                         + bar("2019-01-03", -1.1, -0.9, -0.85, -1.15, 900)) << true;
    // All four prices equal with a volume of 0 passes every check and is stored.
    QTest::newRow("a suspended day") << aroundBar(bar("2019-01-03", 10.5, 10.5, 10.5, 10.5, 0)) << true;
}

// On every road that stores (scan, end-of-day page, K-line window alike): such
// an answer is said to hold nothing readable, and the history stays.
void QQHistoryTest::barsNoMarketPrintsAreNotStored()
{
    QFETCH(QString, body);
    QFETCH(bool, stored);
    QVERIFY(saveWhole("data/600000", kThreeBars.toUtf8()));
    TestHttpServer server;
    HostOverride hosts(server);
    server.serve("/appstock/app/fqkline/get", TestHttpServer::Reply::text(body, "application/json"));
    // The China clock is pinned so the future-date rows do not depend on when the test runs;
    // cleanup() clears it.
    setChinaNow(QDateTime(QDate(2019, 1, 3), QTime(20, 0), Qt::UTC));

    HistoryOutcome outcome;
    const QVector<Stock> bars = loadQQHistory("600000", "day", "qfq", "data/", &outcome);
    // A stored answer replaces the earlier file; a refused one leaves kThreeBars in place.
    QCOMPARE(readAll("data/600000"), (stored ? body : kThreeBars).toUtf8());
    QCOMPARE(outcome.failure, stored ? QString() : unreadableAnswer());
    // A refused answer also gives no bars, with unreadableAnswer() as the failure.
    QCOMPARE(bars.isEmpty(), !stored);
}

// The tests make no widgets, so QTEST_GUILESS_MAIN runs them under a non-GUI application object.
QTEST_GUILESS_MAIN(QQHistoryTest)
#include "tst_qqhistory.moc"
