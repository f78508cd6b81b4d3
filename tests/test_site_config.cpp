// sites.ini: role base URLs, the fetch time-out, and how a faulty file is
// reported while the rest of it still loads.
#include "net/site_config.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumorra;

Q_DECLARE_METATYPE(lumorra::MailTransport)

class TestSiteConfig : public QObject {
    Q_OBJECT
private slots:
    void goodFileLoads();
    void faultyLinesReportedRestLoads();
    void onlySitesSectionCounts();
    void timeoutValues();
    void pointAllAtGivesEachRoleItsOwnPrefix();
    void loadFileMissingOrPresent();
    void mailSection();
    void mailSecurity_data();
    void mailSecurity();
    void reportsNeverRepeatAPassword_data();
    void reportsNeverRepeatAPassword();
};

void TestSiteConfig::goodFileLoads()
{
    const QByteArray ini =
        "\xEF\xBB\xBF"
        "; sites for the office network\r\n"
        "# another comment style\r\n"
        "\r\n"
        "[sites]\r\n"
        "EmuleIndexSite=http://127.0.0.1:8080/ei\r\n"
        "  VendorEndpoint =  https://vendor.example:8443/a/b/  \r\n"
        "CloudDiskSearch=http://search.example//\r\n"
        "magnetsitea=http://m.example/\xE7\xA3\x81\xE5\x8A\x9B\r\n"
        "FetchTimeoutSeconds=12\r\n";
    QStringList problems;
    const SiteConfig c = SiteConfig::parse(ini, &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    QCOMPARE(c.base(QString::fromLatin1(role::EmuleIndexSite)), QStringLiteral("http://127.0.0.1:8080/ei"));
    QCOMPARE(c.base(QString::fromLatin1(role::VendorEndpoint)),
             QStringLiteral("https://vendor.example:8443/a/b"));
    QCOMPARE(c.base(QString::fromLatin1(role::CloudDiskSearch)), QStringLiteral("http://search.example"));
    // Role names in another ASCII case map to the program's spelling; the
    // UTF-8 path survives.
    QCOMPARE(c.base(QString::fromLatin1(role::MagnetSiteA)), QStringLiteral("http://m.example/磁力"));
    QCOMPARE(c.fetchTimeoutSeconds(), 12);
    QVERIFY(c.base(QString::fromLatin1(role::TorrentTagSite)).isEmpty());
    QVERIFY(c.unsetRoles().contains(QString::fromLatin1(role::TorrentTagSite)));
    QVERIFY(!c.unsetRoles().contains(QString::fromLatin1(role::EmuleIndexSite)));
}

void TestSiteConfig::faultyLinesReportedRestLoads()
{
    const QByteArray ini =
        "[sites]\n"
        "EmuleIndexSite=http://127.0.0.1:8080/ei\n"   // 2
        "this line has no equals sign\n"              // 3
        "TorrentRssSite=\n"                           // 4
        "BtBoardSite=ftp://files.example/bt\n"        // 5
        "NoSuchSite=http://x.example\n"               // 6
        "FilmListSite=http://film.example/list\n"     // 7
        "QvodFilmSite=http://q.example/?page=\n"      // 8
        "QvodSearchSite=not a url at all\n"           // 9
        "FilmListSite=http://film2.example/\n";       // 10
    QStringList problems;
    const SiteConfig c = SiteConfig::parse(ini, &problems);

    QCOMPARE(c.base(QString::fromLatin1(role::EmuleIndexSite)), QStringLiteral("http://127.0.0.1:8080/ei"));
    QCOMPARE(c.base(QString::fromLatin1(role::FilmListSite)), QStringLiteral("http://film2.example"));
    QVERIFY(c.base(QString::fromLatin1(role::TorrentRssSite)).isEmpty());
    QVERIFY(c.base(QString::fromLatin1(role::BtBoardSite)).isEmpty());
    QVERIFY(c.base(QString::fromLatin1(role::QvodFilmSite)).isEmpty());
    QVERIFY(c.base(QString::fromLatin1(role::QvodSearchSite)).isEmpty());

    // One line per fault, naming the line number and quoting its text.
    const QList<std::pair<int, QString>> expected = {
        {3, QStringLiteral("this line has no equals sign")},
        {4, QStringLiteral("TorrentRssSite=")},
        {5, QStringLiteral("ftp://files.example/bt")},
        {6, QStringLiteral("NoSuchSite")},
        {8, QStringLiteral("QvodFilmSite=")},
        {9, QStringLiteral("not a url at all")},
        {10, QStringLiteral("FilmListSite=")},
    };
    QCOMPARE(problems.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QVERIFY2(problems[i].startsWith(QStringLiteral("line %1:").arg(expected[i].first)),
                 qPrintable(problems[i]));
        QVERIFY2(problems[i].contains(expected[i].second), qPrintable(problems[i]));
    }
    QVERIFY(problems[3].contains(QStringLiteral("unknown role")));
}

void TestSiteConfig::onlySitesSectionCounts()
{
    const QByteArray ini =
        "EmuleIndexSite=http://before.example\n"   // above every header: reported
        "[other]\n"
        "EmuleSearchSite=http://other.example\n"   // another section: ignored quietly
        "[SITES]\n"
        "TorrentIndexSite=http://t.example\n";
    QStringList problems;
    const SiteConfig c = SiteConfig::parse(ini, &problems);
    QVERIFY(c.base(QString::fromLatin1(role::EmuleIndexSite)).isEmpty());
    QVERIFY(c.base(QString::fromLatin1(role::EmuleSearchSite)).isEmpty());
    QCOMPARE(c.base(QString::fromLatin1(role::TorrentIndexSite)), QStringLiteral("http://t.example"));
    QCOMPARE(problems.size(), 1);
    QVERIFY(problems[0].startsWith(QStringLiteral("line 1:")));
}

void TestSiteConfig::timeoutValues()
{
    struct Case { QByteArray value; int expected; bool reported; };
    const QList<Case> cases = {
        {"45", 45, false}, {"0", 30, true}, {"-5", 30, true}, {"abc", 30, true},
        {"99999999999", 30, true},
    };
    for (const Case& tc : cases) {
        QStringList problems;
        const SiteConfig c = SiteConfig::parse("[sites]\nFetchTimeoutSeconds=" + tc.value + "\n",
                                               &problems);
        QCOMPARE(c.fetchTimeoutSeconds(), tc.expected);
        QCOMPARE(!problems.isEmpty(), tc.reported);
    }
}

void TestSiteConfig::pointAllAtGivesEachRoleItsOwnPrefix()
{
    SiteConfig c;
    c.pointAllAt(QStringLiteral("http://127.0.0.1:5555/"));
    QSet<QString> seen;
    for (const QString& r : SiteConfig::roles()) {
        const QString b = c.base(r);
        QVERIFY2(b.startsWith(QStringLiteral("http://127.0.0.1:5555/")), qPrintable(r + u' ' + b));
        QVERIFY2(!b.endsWith(u'/'), qPrintable(b));
        seen.insert(b);
    }
    QCOMPARE(seen.size(), SiteConfig::roles().size());
    QVERIFY(c.unsetRoles().isEmpty());
}

void TestSiteConfig::loadFileMissingOrPresent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sites.ini"));

    SiteConfig c;
    QStringList problems;
    QVERIFY(!SiteConfig::loadFile(path, &c, &problems));
    QVERIFY(problems.isEmpty());

    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[sites]\nVendorEndpoint=http://127.0.0.1:9/v/\nBogus=1\n");
    f.close();
    QVERIFY(SiteConfig::loadFile(path, &c, &problems));
    QCOMPARE(c.base(QString::fromLatin1(role::VendorEndpoint)), QStringLiteral("http://127.0.0.1:9/v"));
    QCOMPARE(problems.size(), 1);
}

// [mail]: the six keys (Port 25 when absent), faulty values reported and
// skipped, and a password never repeated in a report.
void TestSiteConfig::mailSection()
{
    QStringList problems;
    SiteConfig c = SiteConfig::parse("[sites]\nVendorEndpoint=http://v.example\n"
                                     "[Mail]\n"
                                     "Host=smtp.example.cn\n"
                                     "user=feedback\n"
                                     "Password= p=ss;word \n"
                                     "From=sender@example.cn\n"
                                     "To=service@example.cn\n",
                                     &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(c.base(QString::fromLatin1(role::VendorEndpoint)), QStringLiteral("http://v.example"));
    const MailSettings m = c.mail();
    QCOMPARE(m.host, QStringLiteral("smtp.example.cn"));
    QCOMPARE(m.port, 25);
    QCOMPARE(m.user, QStringLiteral("feedback"));
    QCOMPARE(m.password, QStringLiteral("p=ss;word"));
    QCOMPARE(m.from, QStringLiteral("sender@example.cn"));
    QCOMPARE(m.to, QStringLiteral("service@example.cn"));
    QCOMPARE(m.timeoutMs, 30000);
    QVERIFY(m.isComplete());
    QVERIFY(!SiteConfig::parse("[sites]\n", nullptr).mail().isComplete());

    problems.clear();
    c = SiteConfig::parse("[mail]\n"
                          "Host=smtp.example.cn\n"            // 2
                          "Port=0\n"                          // 3
                          "Port=587\n"                        // 4
                          "From=no address\n"                 // 5
                          "To=service@example.cn>\n"          // 6
                          "Host=smtp://x.cn/\n"               // 7
                          "Pasword=typo-secret\n"             // 8
                          "Password=first-secret\n"           // 9
                          "Password=second-secret\n"          // 10
                          "TimeoutSeconds=5\n",               // 11
                          &problems);
    QCOMPARE(c.mail().host, QStringLiteral("smtp.example.cn"));
    QCOMPARE(c.mail().port, 587);
    QVERIFY(c.mail().from.isEmpty());
    QCOMPARE(c.mail().password, QStringLiteral("second-secret"));
    QCOMPARE(c.mail().timeoutMs, 5000);
    const QList<int> lines = {3, 5, 6, 7, 8, 10};
    QCOMPARE(problems.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(problems[i].startsWith(QStringLiteral("line %1:").arg(lines[i])), qPrintable(problems[i]));
    QVERIFY(!problems.join(u'\n').contains(QStringLiteral("secret")));
}

// Security, and what a send does when it is left out: a password is never
// sent in plain text unless the user wrote so.
void TestSiteConfig::mailSecurity_data()
{
    QTest::addColumn<QByteArray>("lines"); // below "[mail]" on line 1
    QTest::addColumn<MailTransport>("transport");
    QTest::addColumn<int>("reportedLine"); // 0: nothing reported

    QTest::newRow("no account") << QByteArray("Host=smtp.example.cn\n") << MailTransport::StartTlsIfOffered
                                << 0;
    QTest::newRow("account") << QByteArray("User=me\n") << MailTransport::StartTlsRequired << 0;
    QTest::newRow("port 465") << QByteArray("Port=465\n") << MailTransport::ImplicitTls << 0;
    QTest::newRow("port 465, account")
        << QByteArray("Port=465\nUser=me\n") << MailTransport::ImplicitTls << 0;
    QTest::newRow("starttls on 465") << QByteArray("Port=465\nSecurity=starttls\n")
                                     << MailTransport::StartTlsRequired << 0;
    QTest::newRow("starttls, no account")
        << QByteArray("security = StartTLS\n") << MailTransport::StartTlsRequired << 0;
    QTest::newRow("tls on 587") << QByteArray("Port=587\nSecurity= TLS \n") << MailTransport::ImplicitTls
                                << 0;
    QTest::newRow("none, account") << QByteArray("User=me\nSecurity=none\n") << MailTransport::Plain << 0;
    QTest::newRow("unknown value") << QByteArray("User=me\nSecurity=ssl\n") << MailTransport::StartTlsRequired
                                   << 3;
    QTest::newRow("unknown value after none")
        << QByteArray("User=me\nSecurity=none\nSecurity=plain\n") << MailTransport::Plain << 4;
}

void TestSiteConfig::mailSecurity()
{
    QFETCH(QByteArray, lines);
    QFETCH(MailTransport, transport);
    QFETCH(int, reportedLine);
    QStringList problems;
    const SiteConfig c = SiteConfig::parse("[mail]\n" + lines, &problems);
    QVERIFY(c.mail().transport() == transport);
    QCOMPARE(problems.size(), reportedLine ? 1 : 0);
    if (reportedLine)
        QVERIFY2(
            problems[0].startsWith(QStringLiteral("line %1:").arg(reportedLine)), qPrintable(problems[0]));
}

// Reports go to a terminal: a faulty line that may hold a password is named
// by its number, never repeated with its value.
void TestSiteConfig::reportsNeverRepeatAPassword_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("line");       // the one line reported
    QTest::addColumn<QString>("hidden"); // never in the report

    const QString secret = QStringLiteral("secret");
    QTest::newRow("[mail], no '='") << QByteArray("[mail]\nPassword secret\n") << 2 << secret;
    QTest::newRow("above [mail]") << QByteArray("Password=secret\n[mail]\nHost=smtp.example.cn\n") << 1
                                  << secret;
    QTest::newRow("[sites]") << QByteArray("[sites]\nPassword=secret\n") << 2 << secret;
    QTest::newRow("[sites], upper case") << QByteArray("[sites]\nPASSWORD=secret\n") << 2 << secret;
    QTest::newRow("[sites], Passwd") << QByteArray("[sites]\nSmtpPasswd = secret\n") << 2 << secret;
    QTest::newRow("[sites], pwd") << QByteArray("[sites]\npwd=secret\n") << 2 << secret;
    QTest::newRow("[sites], no '='") << QByteArray("[sites]\nPassword secret\n") << 2 << secret;
    QTest::newRow("[mail header, then the password")
        << QByteArray("[sites]\n[mail\nPassword=secret\n") << 2 << secret;
    QTest::newRow("header holding the password") << QByteArray("[mail Password=secret\n") << 1 << secret;
    QTest::newRow("[mail], any value") << QByteArray("[mail]\nFrom=secret\n") << 2 << secret;
    QTest::newRow("[mail], password twice")
        << QByteArray("[mail]\nPassword=first\nPassword=secret\n") << 3 << secret;
    QTest::newRow("[sites], address with a password")
        << QByteArray("[sites]\nEmuleIndexSite=http://a.example/\nEmuleIndexSite=http://bob:secret@b.example/\n")
        << 3 << secret;
    QTest::newRow("Security=bogus") << QByteArray("[mail]\nSecurity=bogus\n") << 2 << QStringLiteral("bogus");
}

void TestSiteConfig::reportsNeverRepeatAPassword()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, line);
    QFETCH(QString, hidden);
    QStringList problems;
    SiteConfig::parse(ini, &problems);
    // One report: the lines below a broken header are not read into the
    // section above it (there "Password" would be an unknown role).
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].startsWith(QStringLiteral("line %1:").arg(line)), qPrintable(problems[0]));
    QVERIFY2(!problems[0].contains(hidden, Qt::CaseInsensitive), qPrintable(problems[0]));
}

QTEST_GUILESS_MAIN(TestSiteConfig)
#include "test_site_config.moc"
