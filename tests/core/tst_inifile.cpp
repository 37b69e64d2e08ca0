/*
 * Unit tests for IniFile, each run against its own file in one shared temporary folder. Each case
 * writes raw bytes with writeAll and opens an IniFile on that path. It then compares the bytes on
 * disk, mostly after the IniFile has left its scope, which is where the cases expect pending
 * changes to be saved. Data-driven cases pair a _data function that adds rows with a test that
 * fetches them. Damaged or unreadable inputs must leave the file as it was and raise the warnings
 * the cases tell QTest to ignore.
 */
#include "core/inifile.h"

#include "tests/core/filesizelimit.h"
#include "tests/support/filecontents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Replaces the whole file with the given bytes. QVERIFY in a void helper returns only from the
// helper, so a failed open logs a failure while the calling test keeps running.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Turns a Qt path into the std::string that the IniFile constructor and load take, through the
// local 8-bit encoding.
std::string local(const QString& path)
{
    return path.toLocal8Bit().toStdString();
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void namesMatchRegardlessOfCaseAndBlanks();
    void typedLookup_data();
    void typedLookup();
    void saveKeepsLayoutAndDropsWhatHasNoSection();
    void handEditedFileIsReadLineByLine_data();
    void handEditedFileIsReadLineByLine();
    void lineBreakInValueCannotAddEntries();
    void closeWritesOnceAndUnbinds();
    void loadingAnotherFileForgetsTheFirst();
    void emptyFileNameTouchesNoFile();
    void failedWriteKeepsPreviousFile();
    void unreadableFileIsNotOverwritten();
    void fileThatIsNoTextIsNotOverwritten_data();
    void fileThatIsNoTextIsNotOverwritten();

private:
    // Made once per test object, so every case's file lives in the same folder; the folder and its
    // contents are removed when the object is destroyed.
    QTemporaryDir dir;
    // Reset by init before each test function, for example to config-typedLookup.ini. All rows of
    // a data-driven case share that one file, which writeAll truncates each time.
    QString path;
};

void TestIniFile::init()
{
    QVERIFY(dir.isValid());
    // The name comes from the running test function, so one case's saved output never reaches
    // another case's file.
    path = dir.filePath(QString("config-%1.ini").arg(QTest::currentTestFunction()));
}

void TestIniFile::namesMatchRegardlessOfCaseAndBlanks()
{
    // The header has a blank inside and mixed case. The lookups below must ignore case and blanks
    // in both section and key, and must accept the section name written in brackets.
    writeAll(path, "[Hot Stock]\nfibonacciHotStockSpan = 8\n");
    {
        IniFile ini(local(path));
        QCOMPARE(ini.getValue("hotstock", "fibonacciHotStockSpan", 0), 8);
        QCOMPARE(ini.getValue("[hotstock]", "FIBONACCIHOTSTOCKSPAN", 0), 8);
        // the stream skips the blank after "="
        QCOMPARE(ini.getValue("hotstock", "fibonacciHotStockSpan", "x"), std::string("8"));
        // A missing section or a missing key gives back the default, here 3 and then 4.
        QCOMPARE(ini.getValue("coldstock", "fibonacciHotStockSpan", 3), 3);
        QCOMPARE(ini.getValue("hotstock", "other", 4), 4);
    }
    // lookups add nothing
    QCOMPARE(fileBytes(path), QByteArray("[Hot Stock]\nfibonacciHotStockSpan = 8\n"));
}

// Values are kept as strings and converted by the test according to the type column, so one table
// covers bool, int, float and text. Conversion keeps only a parseable leading part, so "12abc"
// gives 12. The values "true", "abc", 99999999999 (beyond int) and an empty value all fall back to
// the default.
void TestIniFile::typedLookup_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bool 1") << QByteArray("1") << "bool" << "0" << "1";
    QTest::newRow("bool true keeps default") << QByteArray("true") << "bool" << "0" << "0";
    QTest::newRow("int with trailing text") << QByteArray("12abc") << "int" << "5" << "12";
    QTest::newRow("int not a number keeps default") << QByteArray("abc") << "int" << "5" << "5";
    QTest::newRow("int too large keeps default") << QByteArray("99999999999") << "int" << "5" << "5";
    QTest::newRow("float") << QByteArray("0.093") << "float" << "1" << "0.093";
    QTest::newRow("float empty keeps default") << QByteArray("") << "float" << "1.2" << "1.2";
    // Text lookup takes the first whitespace-separated token, so "  two words" gives "two".
    QTest::newRow("text first token") << QByteArray("  two words") << "text" << "d" << "two";
    // A line is split at its first "=", so "a=b" stays the whole value.
    QTest::newRow("text split at first equals") << QByteArray("a=b") << "text" << "d" << "a=b";
}

void TestIniFile::typedLookup()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, type);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);

    writeAll(path, "[s]\nk=" + stored + "\n");
    IniFile ini(local(path));
    // The bool default "0" maps to false, so the row "bool true keeps default" expects false.
    if (type == "bool")
        QCOMPARE(ini.getValue("s", "k", defaultValue == "1"), expected == "1");
    else if (type == "int")
        QCOMPARE(ini.getValue("s", "k", defaultValue.toInt()), expected.toInt());
    else if (type == "float")
        QCOMPARE(ini.getValue("s", "k", defaultValue.toFloat()), expected.toFloat());
    else
        QCOMPARE(QString::fromStdString(ini.getValue("s", "k", defaultValue.toStdString())), expected);
    ini.close();
}

void TestIniFile::saveKeepsLayoutAndDropsWhatHasNoSection()
{
    // Every line ends in CRLF, while the expected output has LF only, so saving must rewrite the
    // line ends.
    writeAll(path,
             "orphan=1\r\n"
             "# orphan comment\r\n"
             "1. the picks of the day\r\n"
             "[ Mail ]\r\n"
             "# who gets the picks\r\n"
             "to = a@example.com\r\n"
             "\r\n"
             "; second comment\r\n"
             "42=a line starting with a digit\r\n"
             "host=smtp.example.com\r\n"
             "flag\r\n"
             "\r\n"
             "[hammer]\r\n"
             "; hammer comment\r\n"
             "quantHammerMaN=21\r\n"
             "[MAIL]\r\n"
             "host=second.example.com\r\n");
    {
        IniFile ini(local(path));
        // A line with no "=" reads as a key whose value is its own name. The later [MAIL] merges
        // into [ Mail ]: its host wins, the value takes the first host's place, and the duplicate
        // header disappears on save.
        QCOMPARE(ini.getValue("mail", "flag", ""), std::string("flag"));
        QCOMPARE(ini.getValue("mail", "host", ""), std::string("second.example.com"));
        // An existing key is updated in place. A key in a new section adds that section at the
        // end, with its header written lower-case as hotstock.
        ini.setValue("hammer", "quantHammerMaN", 30);
        ini.setValue("hotStock", "fibonacciHotStockDelta", 1.2f);
    }
    // the entry before the first header goes, the user's notes stay; a line
    // that gives no value stays where it stood
    QCOMPARE(fileBytes(path), QByteArray("# orphan comment\n"
                                       "1. the picks of the day\n"
                                       "[ Mail ]\n"
                                       "# who gets the picks\n"
                                       "to = a@example.com\n"
                                       "\n"
                                       "; second comment\n"
                                       "42=a line starting with a digit\n"
                                       "host=second.example.com\n"
                                       "flag=flag\n"
                                       "\n"
                                       "[hammer]\n"
                                       "; hammer comment\n"
                                       "quantHammerMaN=30\n"
                                       "[hotstock]\n"
                                       "fibonacciHotStockDelta=1.2\n"));
}

// What editors leave and people write: each file reads as its lines say, is
// no damaged file, and comes back as it was, with a line end after its last
// line.
void TestIniFile::handEditedFileIsReadLineByLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("rewritten");

    QTest::newRow("no line end after the last line")
        << QByteArray("[stockBid]\nbidMinPercent=-6\nbidRatio=0.2") << QByteArray("[stockBid]\nbidMinPercent=-6\nbidRatio=0.2\n");
    QTest::newRow("no line end after a last CRLF line")
        << QByteArray("[stockBid]\r\nbidMinPercent=-6\r\nbidRatio=0.2") << QByteArray("[stockBid]\nbidMinPercent=-6\nbidRatio=0.2\n");
    // The byte-order mark must not become part of the first section name, and it is written back
    // unchanged.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[stockBid]\nbidMinPercent=-6\nbidRatio=0.2\n")
        << QByteArray("\xEF\xBB\xBF[stockBid]\nbidMinPercent=-6\nbidRatio=0.2\n");
    QTest::newRow("stray line")
        << QByteArray("[stockBid]\nbidMinPercent=-6\n1 my note\nbidRatio=0.2\n")
        << QByteArray("[stockBid]\nbidMinPercent=-6\n1 my note\nbidRatio=0.2\n");
    QTest::newRow("stray lines of every kind")
        << QByteArray("<html>\n[stockBid]\n-- 2017 --\nbidMinPercent=-6\n_hidden=1\n=5\nbidRatio=0.2\n\xE6\xB3\xA8\n")
        << QByteArray("<html>\n[stockBid]\n-- 2017 --\nbidMinPercent=-6\n_hidden=1\n=5\nbidRatio=0.2\n\xE6\xB3\xA8\n");
    QTest::newRow("all three")
        << QByteArray("\xEF\xBB\xBF[stockBid]\r\n1 my note\r\nbidMinPercent=-6\r\nbidRatio=0.2")
        << QByteArray("\xEF\xBB\xBF[stockBid]\n1 my note\nbidMinPercent=-6\nbidRatio=0.2\n");
    // Tabs, vertical tabs and form feeds in names are ignored when matching, but are kept in the
    // rewritten file.
    QTest::newRow("tabs and other blanks in names")
        << QByteArray("[\tstock Bid ]\n\tbidMinPercent\t= -6\nbid\vRatio\f=0.2\n")
        << QByteArray("[\tstock Bid ]\n\tbidMinPercent\t= -6\nbid\vRatio\f=0.2\n");
    // a value that ends in "]" is no section header
    QTest::newRow("value in brackets")
        << QByteArray("[stockBid]\nbidMinPercent=-6\nnote=[draft]\nbidRatio=0.2\n")
        << QByteArray("[stockBid]\nbidMinPercent=-6\nnote=[draft]\nbidRatio=0.2\n");
    // The value is cut off empty, so the bool lookup of bidUseK keeps its default, true.
    QTest::newRow("a last line cut within its value")
        << QByteArray("[stockBid]\nbidMinPercent=-6\nbidRatio=0.2\nbidUseK=") << QByteArray("[stockBid]\nbidMinPercent=-6\nbidRatio=0.2\nbidUseK=\n");
    // notes kept by hand over the years, up to the largest settings file, 1 MiB
    QByteArray notes = "[stockBid]\nbidMinPercent=-6\n";
    // Adds 64-byte comment lines ("; ", 61 n and a line end) while room remains for one more such
    // line plus the 13 bytes of "bidRatio=0.2\n".
    while (notes.size() + 64 + 13 <= (1 << 20))
        notes += "; " + QByteArray(61, 'n') + "\n";
    // The 3 bytes are "; " and the line end. This last note pads the file to exactly 1 MiB once
    // the 13-byte entry follows, the size the 2 MiB row of fileThatIsNoTextIsNotOverwritten_data
    // goes past.
    notes += "; " + QByteArray((1 << 20) - notes.size() - 13 - 3, 'n') + "\nbidRatio=0.2\n";
    QTest::newRow("a megabyte of notes") << notes << notes;
}

void TestIniFile::handEditedFileIsReadLineByLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, rewritten);

    writeAll(path, file);
    {
        IniFile ini(local(path));
        // Every row must load undamaged, read -6 and 0.2, and leave bidUseK at its default.
        QVERIFY(!ini.damaged());
        QCOMPARE(ini.getValue("stockbid", "bidMinPercent", 0.0f), -6.0f);
        QCOMPARE(ini.getValue("stockbid", "bidRatio", 0.0f), 0.2f);
        QCOMPARE(ini.getValue("stockbid", "bidUseK", true), true);
    }
    QCOMPARE(fileBytes(path), rewritten);
    // and it stays so from one start to the next
    { IniFile again(local(path)); }
    QCOMPARE(fileBytes(path), rewritten);
}

void TestIniFile::lineBreakInValueCannotAddEntries()
{
    {
        IniFile ini(local(path));
        // Each line break in the value must be saved as a blank, so the text cannot start a
        // [hammer] section of its own.
        ini.setValue("mail", "signature", std::string("thanks\n[hammer]\nquantHammerMaN=1"));
    }
    QCOMPARE(fileBytes(path), QByteArray("[mail]\nsignature=thanks [hammer] quantHammerMaN=1\n"));

    // Carriage returns at a line's end are the line break, however many: a
    // value must not lose one more of them at every start.
    writeAll(path, "[mail]\r\nsignature=thanks\r\r\r\n");
    // Two starts, each loading and saving the file. The run of carriage returns must count as one
    // line end on each start, so "thanks" survives both starts intact.
    for (int start = 0; start < 2; ++start) {
        IniFile ini(local(path));
        ini.setValue("mail", "to", std::string("a@example.com"));
    }
    QCOMPARE(fileBytes(path), QByteArray("[mail]\nsignature=thanks\nto=a@example.com\n"));
}

// After close, a later setValue and the destructor must leave the bytes written from outside
// untouched.
void TestIniFile::closeWritesOnceAndUnbinds()
{
    {
        IniFile ini(local(path));
        ini.setValue("s", "k", true);
        ini.close();
        QCOMPARE(fileBytes(path), QByteArray("[s]\nk=1\n"));
        writeAll(path, "[other]\nx=2\n");
        ini.setValue("s", "k", 3);
    }
    QCOMPARE(fileBytes(path), QByteArray("[other]\nx=2\n"));
}

void TestIniFile::emptyFileNameTouchesNoFile()
{
    // Works in an empty folder of its own, so that any file made under an empty name would appear
    // there. The old working folder is restored before the check.
    const QString oldCurrent = QDir::currentPath();
    QTemporaryDir work;
    QVERIFY(QDir::setCurrent(work.path()));
    {
        IniFile ini;
        QVERIFY(!ini.load(""));
        ini.setValue("s", "k", 1);
        ini.save();
    }
    QVERIFY(QDir::setCurrent(oldCurrent));
    QVERIFY(QDir(work.path()).isEmpty());
}

void TestIniFile::failedWriteKeepsPreviousFile()
{
    const QByteArray before = "[hammer]\n# keep me\nquantHammerMaN=21\n";
    writeAll(path, before);
    {
        IniFile ini(local(path));
        // The 200 new entries make the saved file larger than the limit of 16 set next.
        for (int i = 0; i < 200; ++i)
            ini.setValue("hammer", "key" + std::to_string(i), i);
        FileSizeLimit fullDisk(16);
        // The case fails here if the limit did not take effect.
        QVERIFY(fullDisk.active);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
        ini.close();
    }
    // The failed write must leave the original bytes. Only one file may match *failedWrite*, so no
    // temporary copy remains.
    QCOMPARE(fileBytes(path), before);
    // and no temporary file is left behind
    QCOMPARE(QDir(dir.path()).entryList(QStringList("*failedWrite*")).size(), 1);
}

// A folder where the file should be: it cannot be read as a file, by the
// superuser either, and what it holds stays as it was.
void TestIniFile::unreadableFileIsNotOverwritten()
{
    // The path is made a folder, which the constructor must report as damaged with a "cannot read"
    // warning.
    QVERIFY(QDir().mkpath(path));
    writeAll(path + "/kept", "[mail]\nto=a@example.com\n");
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
        IniFile ini(local(path));
        QVERIFY(ini.damaged());
        ini.setValue("mail", "to", std::string("b@example.com"));
        // "not rewriting" comes from the destructor at the closing brace, so it has to be
        // registered while ini is still alive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not rewriting"));
    }
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList("kept"));
    QCOMPARE(fileBytes(path + "/kept"), QByteArray("[mail]\nto=a@example.com\n"));
}

// Bytes that are no text give no values, and the file keeps them: a caller
// that writes its settings back cannot replace them with defaults.
void TestIniFile::fileThatIsNoTextIsNotOverwritten_data()
{
    QTest::addColumn<QByteArray>("file");
    // Passing the length keeps the zero byte, where the char* constructor alone would stop.
    QTest::newRow("a zero byte") << QByteArray("[mail]\nto=a@example.com\0\n", 26);
    QTest::newRow("zeros after a cut") << QByteArray("[mail]\nto=a@exa") + QByteArray(512, '\0');
    // 2 << 20 is 2 MiB of '#', past the 1 MiB that the notes row of
    // handEditedFileIsReadLineByLine_data reaches.
    QTest::newRow("larger than a settings file") << "[mail]\nto=a@example.com\n" + QByteArray(2 << 20, '#') + "\n";
}

void TestIniFile::fileThatIsNoTextIsNotOverwritten()
{
    QFETCH(QByteArray, file);
    writeAll(path, file);
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
        IniFile ini(local(path));
        QVERIFY(ini.damaged());
        // A damaged file gives no values, so the default comes back.
        QCOMPARE(ini.getValue("mail", "to", "none"), std::string("none"));
        ini.setValue("mail", "to", std::string("b@example.com"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not rewriting"));
    }
    QCOMPARE(fileBytes(path), file);
}

void TestIniFile::loadingAnotherFileForgetsTheFirst()
{
    const QString second = dir.filePath("second.ini");
    writeAll(path, "[s]\nk=1\n[t]\nj=1\n");
    writeAll(second, "[T]\nj=2\n");
    {
        IniFile ini(local(path));
        // Loading a second file must drop what the first held: s is gone, and t now holds 2 from
        // [T].
        QVERIFY(ini.load(local(second)));
        QCOMPARE(ini.getValue("s", "k", 7), 7);
        QCOMPARE(ini.getValue("t", "j", 7), 2);
        ini.setValue("s", "k", 5);
        ini.setValue("t", "j", 3);
    }
    // The changes go to the second file. [T] keeps its spelling, and s is appended as a new
    // section.
    QCOMPARE(fileBytes(second), QByteArray("[T]\nj=3\n[s]\nk=5\n"));
}

// Runs the tests without an application object; no case here needs one.
QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
