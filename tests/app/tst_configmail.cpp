/*
 * Tests the mail-settings form ConfigMail against config/config.ini in the working folder. Each
 * test writes or removes that file, builds a form that fills its six line edits from the [mail]
 * section, changes the edits, and then reads the file back, either through IniFile or as raw
 * bytes. The tests show that the fields are stored both by onClose and by destroying the form, so
 * each test scopes or resets a form before it reads the file. Edits are found either by their
 * position among the form's children or by the label beside them.
 */
#include "app/configmail.h"

#include "core/inifile.h"
#include "tests/support/dialogrows.h"
#include "tests/support/screenshot.h"
#include "tests/support/sharelistfixture.h"
#include "widgets/vorelstockmsgbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Relative path; it only resolves because main runs the tests through runInWorkingFolder with the
// "config" folder.
const char* const kFile = "config/config.ini";

void writeConfig(const QByteArray& text)
{
    QFile file(kFile);
    // QVERIFY returns from this helper, not from the calling test, but the failure is still
    // recorded for that test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray readConfig()
{
    QFile file(kFile);
    // The "<missing>" marker makes an absent file fail a byte comparison visibly instead of
    // matching an empty expectation.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The six edits in the order the form lays them out: 邮箱, 密码, 端口, SMTP, 收件人, 抄送.
QList<QLineEdit*> edits(ConfigMail& form)
{
    // Tests index into this list: 0 is the name, 1 the password, 3 the SMTP server and 4 the
    // recipient. Adding another QLineEdit to the form shifts these indexes.
    return form.findChildren<QLineEdit*>();
}

QStringList texts(ConfigMail& form)
{
    // Kept in the same order as edits(), so the result compares directly with a "shown" column.
    QStringList all;
    for (QLineEdit* edit : edits(form))
        all << edit->text();
    return all;
}

// The labels of the six edits and the keys they are stored under.
const QList<QPair<QString, const char*>> kFields = {
    {QStringLiteral("邮箱"), "name"}, {QStringLiteral("密码"), "password"}, {QStringLiteral("端口"), "port"},
    {QStringLiteral("SMTP"), "smpt"}, {QStringLiteral("收件人"), "to"},     {QStringLiteral("抄送"), "cc"},
};

QLineEdit* editBeside(ConfigMail& form, const QString& label)
{
    // qobject_cast yields null when the control beside the label is not a QLineEdit; callers check
    // for that with QVERIFY2.
    return qobject_cast<QLineEdit*>(controlBeside(&form, label));
}

} // namespace

class TestConfigMail : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row, so each case starts with no
    // config file.
    void init() { QFile::remove(kFile); }

    void fieldsComeFromTheMailSection_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("shown");
        // Whenever the port key is absent the port edit shows 25, while every other edit stays
        // empty.
        QTest::newRow("no file") << QByteArray() << QStringList{"", "", "25", "", "", ""};
        QTest::newRow("no mail section") << QByteArray("[hammer]\nquantHammerMaN=21\n")
                                         << QStringList{"", "", "25", "", "", ""};
        QTest::newRow("every key") << QByteArray("[mail]\nname=me@x.cn\npassword=pw\nsmpt=smtp.x.cn\n"
                                                 "to=you@x.cn\nport=465\ncc=boss@x.cn\n")
                                   << QStringList{"me@x.cn", "pw", "465", "smtp.x.cn", "you@x.cn", "boss@x.cn"};
        // Inner blanks survive ("a b"), but the blanks around the cc value are dropped.
        QTest::newRow("blanks kept") << QByteArray("[mail]\nname=a b\ncc= a@x.cn, b@y.cn \n")
                                     << QStringList{"a b", "", "25", "", "", "a@x.cn, b@y.cn"};
        // Only the outer blanks go; the double space inside the password is kept.
        QTest::newRow("password whole") << QByteArray("[mail]\npassword= my  secret pw \n")
                                        << QStringList{"", "my  secret pw", "25", "", "", ""};
    }

    void fieldsComeFromTheMailSection()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, shown);
        // An empty file column means no file at all, since init already removed it.
        if (!file.isEmpty())
            writeConfig(file);
        ConfigMail form;
        QCOMPARE(texts(form), shown);
    }

    void closingStoresTheTrimmedFieldsAndKeepsTheRest()
    {
        // The comment and blank line in [hammer] must survive the write byte for byte, which is
        // checked further down.
        writeConfig("[hammer]\n# mine\nquantHammerMaN=30\n\n[mail]\nname=old@x.cn\n");
        auto form = std::make_unique<ConfigMail>();
        // The form is shown first, so that isVisible being false afterwards proves onClose hid it.
        form->show();
        const QList<QLineEdit*> fields = edits(*form);
        fields.at(0)->setText("  new@x.cn ");
        fields.at(1)->setText(QStringLiteral("密码1"));
        fields.at(3)->setText("smtp.x.cn");
        form->onClose();
        QVERIFY(!form->isVisible());

        IniFile ini;
        QVERIFY(ini.load(kFile));
        QCOMPARE(ini.getValue("mail", "name", ""), std::string("new@x.cn"));
        QCOMPARE(ini.getValue("mail", "smpt", ""), std::string("smtp.x.cn"));
        // The port edit was never touched, so its default 25 is what gets written.
        QCOMPARE(ini.getValue("mail", "port", ""), std::string("25"));
        QCOMPARE(ini.getValue("hammer", "quantHammerMaN", 0), 30);
        ini.close();
        // Only the part up to the [mail] header is pinned; the mail keys after it may come in any
        // order.
        QVERIFY(readConfig().startsWith("[hammer]\n# mine\nquantHammerMaN=30\n\n[mail]\n"));

        // A password outside Latin-1 comes back as typed.
        form.reset();
        ConfigMail again;
        QCOMPARE(edits(again).at(1)->text(), QStringLiteral("密码1"));
    }

    void everyFieldKeepsToItsOwnKey_data()
    {
        QTest::addColumn<QStringList>("entered");
        QTest::addColumn<QStringList>("shownAgain");
        // in the order of kFields; no two fields hold the same text
        QTest::newRow("a text of its own in each")
            << QStringList{"me@x.cn", "pw2", "587", "smtp.x.cn", "you@x.cn", "boss@x.cn"}
            << QStringList{"me@x.cn", "pw2", "587", "smtp.x.cn", "you@x.cn", "boss@x.cn"};
        // "=", ";" and "#" in a value must come back as plain text, not be read as a key separator
        // or a comment.
        QTest::newRow("blanks and separators")
            << QStringList{"my box@x.cn", "p=w;1 #2", "2525", "smtp x.cn", "a@x.cn;b@y.cn", "a@x.cn, b@y.cn"}
            << QStringList{"my box@x.cn", "p=w;1 #2", "2525", "smtp x.cn", "a@x.cn;b@y.cn", "a@x.cn, b@y.cn"};
        // an emptied port is the default port again
        QTest::newRow("every field emptied")
            << QStringList{"", " ", "", "", "  ", ""} << QStringList{"", "", "25", "", "", ""};
    }

    // Each edit found by its label: filled from its own key, and stored under it.
    void everyFieldKeepsToItsOwnKey()
    {
        QFETCH(QStringList, entered);
        QFETCH(QStringList, shownAgain);
        writeConfig("[mail]\nname=n@x.cn\npassword=pw1\nsmpt=mail.x.cn\nto=t@x.cn\nport=465\ncc=c@x.cn\n");
        // The values written above, listed in kFields order.
        const QStringList stored = {"n@x.cn", "pw1", "465", "mail.x.cn", "t@x.cn", "c@x.cn"};
        {
            ConfigMail form;
            for (int i = 0; i < kFields.size(); ++i) {
                QLineEdit* edit = editBeside(form, kFields.at(i).first);
                QVERIFY2(edit, qPrintable(kFields.at(i).first));
                QCOMPARE(edit->text(), stored.at(i));
                edit->setText(entered.at(i));
            }
            // onClose stores the fields, and leaving the block then destroys the form.
            form.onClose();
        }
        IniFile ini;
        QVERIFY(ini.load(kFile));
        for (int i = 0; i < kFields.size(); ++i) {
            // Every key must be present with the trimmed text, even when that text is empty. A
            // missing key would return "<missing>" and fail; for example, an entered " " must be
            // stored as "".
            QCOMPARE(QString::fromStdString(ini.getText("mail", kFields.at(i).second, "<missing>")),
                     entered.at(i).trimmed());
        }
        ini.close();
        ConfigMail again;
        for (int i = 0; i < kFields.size(); ++i)
            QCOMPARE(editBeside(again, kFields.at(i).first)->text(), shownAgain.at(i));
    }

    void passwordWithBlanksIsWrittenBackWhole()
    {
        {
            ConfigMail form;
            // No file exists here and onClose is never called, so only destroying the form can
            // store the password.
            edits(form).at(1)->setText(" open sesame ");
        }
        {
            ConfigMail again;
            // Stored trimmed: " open sesame " comes back as "open sesame".
            QCOMPARE(edits(again).at(1)->text(), QString("open sesame"));
        }
        // shown whole and stored whole again after a second round
        QVERIFY(readConfig().contains("password=open sesame\n"));
    }

    void destroyingTheFormStoresTheFields()
    {
        {
            ConfigMail form;
            // Index 4 is the recipient edit, stored under "to".
            edits(form).at(4)->setText("you@x.cn");
        }
        IniFile ini;
        QVERIFY(ini.load(kFile));
        QCOMPARE(ini.getValue("mail", "to", ""), std::string("you@x.cn"));
        ini.close();
    }

    // No mail transport is configured here: the test must not claim success,
    // nor a failure of a connection that was never tried; what was typed stays
    // in the form for the close to store, as the reply says.
    void testMailSaysWhatHappened()
    {
        writeConfig("[mail]\nname=old@x.cn\n");
        ConfigMail form;
        edits(form).at(0)->setText("new@x.cn");
        QStringList seen;
        // While the button's click runs the message box's modal loop, this 5 ms timer keeps firing
        // inside that loop. It records the box and ends it with done(0) so the click can return.
        // Ticks that find no modal VorelStockMsgBox do nothing.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&seen]() {
            auto* box = qobject_cast<VorelStockMsgBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Takes the first QLabel child as the message text.
            seen << box->windowTitle() + "|" + box->findChild<QLabel*>()->text();
            saveScreenshot(box, "configmail-test-reply");
            box->done(0);
        });
        closer.start(5);
        // Clicks every button whose text is 测试; there must be exactly one reply, as the comparison
        // below requires.
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("测试"))
                button->click();
        }
        QCOMPARE(seen, QStringList{QStringLiteral("岚蚁选股|本程序不发送邮件,测试邮件没有发出,邮箱设置在关闭本窗口时保存")});
        QCOMPARE(edits(form).at(0)->text(), QString("new@x.cn"));
        // The file still holds the old name, because the edit is only stored when the form closes.
        QCOMPARE(readConfig(), QByteArray("[mail]\nname=old@x.cn\n"));
    }
};

int main(int argc, char** argv)
{
    return runInWorkingFolder<TestConfigMail, QApplication>(argc, argv, {"config"});
}

#include "tst_configmail.moc"
