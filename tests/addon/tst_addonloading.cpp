/*
 * Tests the add-on host: loading shared libraries from a folder, freeing the ones it rejects,
 * logging why, creating indicators, computing gains, and the add-on count the program prints at
 * start. The built add-on and the fixture libraries are found through environment variables.
 * Whether a library is still loaded is asked of the dynamic loader itself, not of the registry.
 * Log lines are gathered by a message handler that is installed only around a folder load. The
 * handler writes into one shared list, which is cleared at the start of each load.
 */
#include "strategy/addonhost.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// If VOREL_RUN_DIR is unset, the empty value makes this "/addon/Addon.so", a path from the
// filesystem root.
QString builtAddon()
{
    return qEnvironmentVariable("VOREL_RUN_DIR") + "/addon/Addon.so";
}

// fixture("refusingaddon") gives $VOREL_BINARY_DIR/tests/addon/fixtures/refusingaddon.so.
QString fixture(const QString& name)
{
    return qEnvironmentVariable("VOREL_BINARY_DIR") + "/tests/addon/fixtures/" + name + ".so";
}

// Whether the dynamic loader still holds the library at `path`.
bool isResident(const QString& path)
{
    // RTLD_NOLOAD returns a handle only if the library is already mapped and never maps it. The
    // handle still holds a reference, so the dlclose below is needed or the check itself would
    // keep the library resident.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// A copy of the built add-on cut to its first `bytes` bytes.
bool writeTruncatedAddon(const QString& path, qint64 bytes)
{
    QFile whole(builtAddon());
    QFile cut(path);
    if (!whole.open(QIODevice::ReadOnly) || !cut.open(QIODevice::WriteOnly))
        return false;
    // read() gives back at most the file's size, so asking for more bytes than the add-on has
    // makes the write short and the result false.
    return cut.write(whole.read(bytes)) == bytes;
}

// Written by keepMessage and read by loadDirLogged; it only fills while that function has the
// handler installed.
QStringList loggedMessages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    loggedMessages << message;
}

// Loads `dir` into `host` and gives back what the loader logged meanwhile.
QStringList loadDirLogged(VorelAddonHostImpl& host, const QString& dir)
{
    loggedMessages.clear();
    qInstallMessageHandler(keepMessage);
    host.registry.loadDir(dir);
    // Passing nullptr restores Qt's default handler, so messages from later steps of a case are
    // not collected.
    qInstallMessageHandler(nullptr);
    return loggedMessages;
}

// Returns an empty string if the tool does not start or runs past 20 s. Only standard output is
// kept, so a failing tool makes the caller's match fail.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(20000))
        return QString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

} // namespace

class TestAddonLoading : public QObject
{
    Q_OBJECT

private slots:
    void libraryExportsThePlainEntry()
    {
        const QString symbols = runTool("nm", {"-D", "--defined-only", builtAddon()});
        // "T" marks a defined symbol in the text section. The newline right after the name
        // requires exactly this plain name, not a longer or mangled one.
        QVERIFY2(symbols.contains(QRegularExpression("\\bT get_vorel_interface\\n")),
                 qPrintable(symbols));
    }

    void libraryNeedsQtCoreOnly()
    {
        const QString needed = runTool("readelf", {"-d", builtAddon()});
        QVERIFY(needed.contains("libQt5Core"));
        // The negative lookahead rejects any other Qt 5 library, e.g. libQt5Gui, while libQt5Core
        // still passes.
        QVERIFY2(!needed.contains(QRegularExpression("libQt5(?!Core)")), qPrintable(needed));
    }

    void folderLoadBindsEachLibraryOnce()
    {
        QTemporaryDir dir;
        const QString d = dir.path() + "/";
        // Only a_hammer.so is a working add-on. Every other entry must be refused, ignored or
        // recognised as a second name of it.
        QVERIFY(QFile::copy(builtAddon(), d + "a_hammer.so"));
        QVERIFY(QFile::copy(fixture("refusingaddon"), d + "b_refuses.so"));
        QVERIFY(QFile::copy(fixture("noexportaddon"), d + "c_noexport.so"));
        for (const char* name : {"d_notes.so", "a_hammer"}) {
            // The second one would bring in "a_hammer.so" if the loader tried name variants.
            QFile text(d + name);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a library\n");
        }
        // A real library without the .so suffix; the residency check below shows it was never
        // opened.
        QVERIFY(QFile::copy(fixture("noexportaddon"), d + "readme.txt"));
        // Another name of a bound library: a symbolic link is not listed, a hard
        // link is the same image and must not be bound twice.
        QVERIFY(QFile::link(d + "a_hammer.so", d + "e_link.so"));
        // ::link makes a hard link, whereas QFile::link above makes a symbolic one.
        QVERIFY(::link(QFile::encodeName(d + "a_hammer.so").constData(),
                       QFile::encodeName(d + "f_hard.so").constData()) == 0);

        VorelAddonHostImpl host(nullptr);
        host.registry.loadDir(dir.path());
        // One add-on despite the hard link, so the loader tells images apart by more than the
        // path.
        QCOMPARE(host.registry.count(), 1);
        QCOMPARE(host.registry.addonAt(0)->introduction(), QStringLiteral("锤子量化策略"));
        // Loading alone binds nothing.
        QCOMPARE(host.registry.boundIndex, -1);
        QVERIFY(!isResident(d + "b_refuses.so"));
        QVERIFY(!isResident(d + "c_noexport.so"));
        QVERIFY(!isResident(d + "readme.txt"));
        host.registry.unloadAll();
        QCOMPARE(host.registry.count(), 0);
    }

    void addonTextsOutliveTheLibrary()
    {
        // The settings page keeps what an add-on says of itself: unloading the
        // library must not take those texts along.
        QTemporaryDir dir;
        const QString path = dir.path() + "/hammer.so";
        QVERIFY(QFile::copy(builtAddon(), path));
        VorelAddonHostImpl host(nullptr);
        QVERIFY(host.registry.loadAddon(path, &host));
        VorelAddon* addon = host.registry.addonAt(0);
        const QStringList texts = {addon->author(), addon->version(), addon->introduction(), addon->hint()};
        host.registry.unloadAll();
        // Residency is checked before the comparison, so the texts are compared only after their
        // library is unmapped.
        QVERIFY(!isResident(path));
        QCOMPARE(texts, (QStringList{QStringLiteral("岚蚁(http://www.vorelstock.com)"), QStringLiteral("1.0.0.4"),
                                     QStringLiteral("锤子量化策略"), QStringLiteral("岚蚁标准策略")}));
    }

    void refusingLibraryIsFreedAndNotCounted()
    {
        VorelAddonHostImpl host(nullptr);
        // A refusing entry makes loadAddon fail and leaves the count at zero.
        QVERIFY(!host.registry.loadAddon(fixture("refusingaddon"), &host));
        QCOMPARE(host.registry.count(), 0);
        QVERIFY(!isResident(fixture("refusingaddon")));
    }

    void truncatedLibraryIsSkippedWithALogLine_data()
    {
        QTest::addColumn<qint64>("bytes");
        // For a 100000-byte add-on the rows cut it to 99999, 50000 and 10000 bytes. 64 bytes is
        // the size of a 64-bit ELF header, and 20 stops inside it.
        const qint64 size = QFileInfo(builtAddon()).size();
        QTest::newRow("one byte short") << size - 1;
        QTest::newRow("half") << size / 2;
        QTest::newRow("a tenth") << size / 10;
        QTest::newRow("the ELF header only") << qint64(64);
        QTest::newRow("part of the ELF header") << qint64(20);
    }

    void truncatedLibraryIsSkippedWithALogLine()
    {
        QFETCH(qint64, bytes);
        QTemporaryDir dir;
        QVERIFY(writeTruncatedAddon(dir.path() + "/a_cut.so", bytes));
        // The whole copy beside the cut one shows that a failure does not stop the rest of the
        // folder.
        QVERIFY(QFile::copy(builtAddon(), dir.path() + "/b_whole.so"));
        VorelAddonHostImpl host(nullptr);
        const QStringList logged = loadDirLogged(host, dir.path());
        QCOMPARE(host.registry.count(), 1);
        QVERIFY(!isResident(dir.path() + "/a_cut.so"));
        // Exactly one line names the cut file: the skip is logged, and logged only once.
        QVERIFY2(logged.filter("a_cut.so").size() == 1, qPrintable(logged.join('\n')));
        host.registry.unloadAll();
    }

    // An entry point that cannot serve leaves the library out, freed, with the
    // reason in one log line, and the add-on beside it still goes in.
    void entryThatCannotServeIsSkippedWithALogLine_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("why");
        QTest::newRow("exported for data") << "dataentryaddon" << "not exported as a function";
        QTest::newRow("missing") << "noexportaddon" << "no entry point get_vorel_interface";
        // Each why is matched as a substring of the single log line that names the bad file.
        QTest::newRow("refusing") << "refusingaddon" << "refused";
        QTest::newRow("throwing a standard exception")
            << "throwingentryaddon" << "the entry point threw std::runtime_error: entry failed";
        QTest::newRow("throwing an int") << "intentryaddon" << "the entry point threw int";
    }

    void entryThatCannotServeIsSkippedWithALogLine()
    {
        QFETCH(QString, library);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(QFile::copy(fixture(library), dir.path() + "/a_bad.so"));
        QVERIFY(QFile::copy(builtAddon(), dir.path() + "/b_whole.so"));
        VorelAddonHostImpl host(nullptr);
        const QStringList logged = loadDirLogged(host, dir.path());
        QCOMPARE(host.registry.count(), 1);
        QCOMPARE(host.registry.addonAt(0)->introduction(), QStringLiteral("锤子量化策略"));
        QVERIFY(!isResident(dir.path() + "/a_bad.so"));
        const QStringList lines = logged.filter("a_bad.so");
        QVERIFY2(lines.size() == 1 && lines.first().contains(why), qPrintable(logged.join('\n')));
        host.registry.unloadAll();
    }

    void emptyOrMissingFolderLoadsNothing()
    {
        QTemporaryDir dir;
        VorelAddonHostImpl host(nullptr);
        host.registry.loadDir(dir.path());
        host.registry.loadDir(dir.path() + "/missing");
        QCOMPARE(host.registry.count(), 0);
        // Indexes out of range on either side give null rather than failing.
        QVERIFY(host.registry.addonAt(-1) == nullptr);
        QVERIFY(host.registry.addonAt(0) == nullptr);
        QVERIFY(host.registry.boundAddon() == nullptr);
    }

    void createIndicatorByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("made");
        // Types 0 to 4 make an indicator. Any other value gives null and adds nothing to
        // host.indicators.
        QTest::newRow("macd") << 0 << true;
        QTest::newRow("average close") << 1 << true;
        QTest::newRow("boll") << 2 << true;
        QTest::newRow("kdj") << 3 << true;
        QTest::newRow("average volume") << 4 << true;
        QTest::newRow("unknown 7") << 7 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void createIndicatorByType()
    {
        QFETCH(int, type);
        QFETCH(bool, made);
        VorelAddonHostImpl host(nullptr);
        QCOMPARE(host.createIndicator(type, 5, 0, 0) != nullptr, made);
        QCOMPARE(host.indicators.size(), made ? 1 : 0);
    }

    void indicatorsServeTheirTypeAndRunOut()
    {
        VorelAddonHostImpl host(nullptr);
        StockIndicator* ma = host.createIndicator(1, 2, 0, 0);
        StockIndicator* vol = host.createIndicator(4, 2, 0, 0);
        Stock bar;
        bar.close = 4;
        bar.volume = 10;
        ma->update(bar);
        vol->update(bar);
        bar.close = 6;
        bar.volume = 30;
        // With 2 as the second argument, the second update averages the two bars: closes (4 + 6) /
        // 2 = 5 and volumes (10 + 30) / 2 = 20.
        QCOMPARE(ma->update(bar).first, 5.f);
        QCOMPARE(vol->update(bar).first, 20.f);

        // Two already exist, so the loop brings the total to kMaxIndicators. The count of 11
        // checked below makes that limit 11.
        for (int i = 2; i < VorelAddonHostImpl::kMaxIndicators; ++i)
            QVERIFY(host.createIndicator(1, 5, 0, 0));
        QVERIFY(host.createIndicator(1, 5, 0, 0) == nullptr);   // the 12th
        QCOMPARE(host.indicators.size(), 11);
    }

    void gainIsCutAtTheSecondDecimal_data()
    {
        QTest::addColumn<float>("buy");
        QTest::addColumn<float>("sell");
        QTest::addColumn<float>("gain");
        // The rows fit (sell − buy) / buy × 100 cut to two decimals. 3 → 5 is 66.666…, kept as
        // 66.66. 3 → 2.9 is −3.333…, cut toward zero to −3.33 where flooring would give −3.34.
        QTest::newRow("plus 5") << 10.0f << 10.5f << 5.0f;
        QTest::newRow("minus 10") << 10.0f << 9.0f << -10.0f;
        QTest::newRow("cut, not rounded") << 3.0f << 3.1f << 3.33f;
        QTest::newRow("cut toward zero") << 3.0f << 2.9f << -3.33f;
        QTest::newRow("rounding would give 66.67") << 3.0f << 5.0f << 66.66f;
        // A zero buy price gives 0, not an infinity; the isfinite check below holds that.
        QTest::newRow("no buy price") << 0.0f << 10.0f << 0.0f;
        QTest::newRow("no prices") << 0.0f << 0.0f << 0.0f;
    }

    void gainIsCutAtTheSecondDecimal()
    {
        QFETCH(float, buy);
        QFETCH(float, sell);
        QFETCH(float, gain);
        const float result = VorelAddonHostImpl::gainPercent(buy, sell);
        QVERIFY(std::isfinite(result));
        // QCOMPARE on floats is a fuzzy comparison, so 3.33f matches a computed value that differs
        // in the last bits.
        QCOMPARE(result, gain);
    }

    void programPrintsTheAddonCount_data()
    {
        QTest::addColumn<bool>("withAddon");
        QTest::addColumn<QString>("beside");
        QTest::addColumn<QString>("line");
        QTest::newRow("with the add-on") << true << QString() << "addon count:1";
        QTest::newRow("without") << false << QString() << "addon count:0";
        // Each row with a second library beside the add-on still expects a count of 1 and one skip
        // line in the log.
        QTest::newRow("with the add-on and a copy cut short") << true << "cut" << "addon count:1";
        QTest::newRow("with the add-on and an entry exported for data")
            << true << "dataentryaddon" << "addon count:1";
        QTest::newRow("with the add-on and an entry that throws") << true << "intentryaddon" << "addon count:1";
    }

    void programPrintsTheAddonCount()
    {
        QFETCH(bool, withAddon);
        QFETCH(QString, beside);
        QFETCH(QString, line);
        QTemporaryDir dir;
        if (withAddon) {
            QVERIFY(QDir(dir.path()).mkdir("addon"));
            QVERIFY(QFile::copy(builtAddon(), dir.path() + "/addon/Addon.so"));
        }
        // Only used when beside is set. In the "without" rows no addon folder exists at all.
        const QString besidePath = dir.path() + "/addon/A_beside.so";
        if (beside == "cut")
            QVERIFY(writeTruncatedAddon(besidePath, QFileInfo(builtAddon()).size() / 2));
        else if (!beside.isEmpty())
            QVERIFY(QFile::copy(fixture(beside), besidePath));
        QProcess program;
        program.setWorkingDirectory(dir.path());
        // the folder holds no stock list: it is the working folder only when named so
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The temporary folder becomes the program's working folder through this variable, not
        // through the process's current directory alone.
        environment.insert("VOREL_WORK_DIR", dir.path());
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("VOREL_RUN_DIR") + "/VorelStock", QStringList());
        QVERIFY(program.waitForStarted());
        QByteArray out;
        // The line comes before the main window; the program runs on afterwards.
        while (!out.contains('\n') && program.waitForReadyRead(30000))
            out += program.readAllStandardOutput();
        // The program keeps running after printing, so it is killed once the first line is in or
        // 30 s pass without output.
        program.kill();
        program.waitForFinished();
        // Only the first printed line is compared, e.g. "addon count:1".
        QCOMPARE(QString::fromLocal8Bit(out).section('\n', 0, 0), line);
        if (!beside.isEmpty()) {
            QFile log(dir.path() + "/output.txt");
            QVERIFY(log.open(QIODevice::ReadOnly));
            // The skip is written to output.txt exactly once, with the full path of the skipped
            // file.
            QCOMPARE(log.readAll().count("add-on skipped: " + QFile::encodeName(besidePath)), 1);
        }
    }
};

// Runs the cases under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAddonLoading)
#include "tst_addonloading.moc"
