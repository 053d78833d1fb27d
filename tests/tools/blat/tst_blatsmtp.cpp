// The mailer end to end: the command lines the program builds, run against a
// real SMTP server on 127.0.0.1 that the test starts and stops.
#include "SmtpSink.h"
#include "TestSupport.h"
#include "blat/Blat.h"
#include "core/StatusLine.h"
#include "notify/MailSender.h"
#include "notify/SendFailures.h"
#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

namespace {
const QString kSender = QStringLiteral("wx@example.org");

struct Run
{
    int exitCode = -1;
    qint64 elapsedMs = 0;
};

// Runs a command line the way the program's launcher splits and finds it.
Run runLine(const QString& commandLine, const QString& programDir)
{
    QStringList parts = ProcessLauncher(programDir).resolve(commandLine);
    Run run;
    if (parts.isEmpty())
        return run;
    QProcess process;
    process.setWorkingDirectory(programDir);
    process.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(parts.takeFirst(), parts);
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.elapsedMs = timer.elapsed();
    return run;
}

// Header values of a received message, unfolded; absent headers are missing.
QMap<QByteArray, QByteArray> headersOf(const QByteArray& data)
{
    QByteArray head = data.left(data.indexOf("\r\n\r\n"));
    head.replace("\r\n ", " ").replace("\r\n\t", "\t");
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return headers;
}

QByteArray header(const QByteArray& data, const QByteArray& name)
{
    return headersOf(data).value(name);
}

QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != '=') {
            out += text.at(i);
        } else if (text.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            out += static_cast<char>(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

QByteArray bodyOf(const QByteArray& data)
{
    const QByteArray body = data.mid(data.indexOf("\r\n\r\n") + 4);
    return header(data, "Content-Transfer-Encoding") == "quoted-printable"
               ? decodeQuotedPrintable(body)
               : body;
}

QString decodeSubject(const QByteArray& value)
{
    if (!value.startsWith("=?utf-8?B?"))
        return QString::fromLatin1(value);
    QByteArray bytes;
    for (const QByteArray& word : value.split(' '))
        bytes += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    return QString::fromUtf8(bytes);
}

QStringList envelopeOf(const SmtpSink::Message& message)
{
    QStringList list;
    for (const QJsonValue& value : message.envelope.value(QStringLiteral("rcpt_tos")).toArray())
        list << value.toString();
    return list;
}

int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

QString withPort(QString options, int port)
{
    return options.replace(QStringLiteral("%PORT"), QString::number(port));
}

// A private program directory holding the mailer, as the program finds it.
struct MailerHome
{
    MailerHome()
    {
        QDir().mkpath(dir);
        QFile::link(QStringLiteral(BLAT_EXECUTABLE), dir + QStringLiteral("blat"));
    }
    QString log() const { return QString::fromUtf8(readBytes(dir + "blat-log.txt")); }
    int install(const QString& server = QStringLiteral("127.0.0.1"))
    {
        return runLine(sender.installCommand(server, kSender), dir).exitCode;
    }

    TestHome home;
    QString dir = home.path() + QStringLiteral("/.local/share/vantorel/");
    RecordingLauncher launcher;
    MailSender sender{dir, launcher};
};

} // namespace

class TestBlatSmtp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QFile::exists(QStringLiteral(BLAT_EXECUTABLE)));
        m_cert = makeCertificate(m_tls);
        QVERIFY2(QFile::exists(m_cert), "openssl could not make a test certificate");
    }
    void cleanupTestCase() { m_sinks.clear(); }
    void send_data()
    {
        QTest::addColumn<QStringList>("sinkArgs");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("envelope");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("cc");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("logLine");

        const QString opts = QStringLiteral("-port %PORT -retrywait 0");
        const QByteArray text = "Line one\r\nLine two";
        const QByteArray ascii = "text/plain; charset=us-ascii";
        QTest::newRow("two recipients")
            << QStringList() << "TORGRRMI"
            << "a@x.org,b@y.org" << opts << text << 0 << QStringList{"a@x.org", "b@y.org"}
            << QByteArray("a@x.org, b@y.org") << QByteArray() << ascii
            << "Sent \"TORGRRMI\" to a@x.org,b@y.org via 127.0.0.1";
        QTest::newRow("cc and bcc from the options")
            << QStringList() << "SVRGRRMI"
            << "a@x.org" << opts + " -cc c@z.org -bcc d@w.org" << text << 0
            << QStringList{"a@x.org", "c@z.org", "d@w.org"} << QByteArray("a@x.org")
            << QByteArray("c@z.org") << ascii << "bcc d@w.org";
        QTest::newRow("empty subject")
            << QStringList() << ""
            << "a@x.org" << opts << text << 0 << QStringList{"a@x.org"} << QByteArray("a@x.org")
            << QByteArray() << ascii << "Sent \"\" to a@x.org";
        QTest::newRow("quotes and shell characters in the subject")
            << QStringList() << "Caption \"x\" : TOR; rm -rf $HOME"
            << "a@x.org" << opts << text << 0 << QStringList{"a@x.org"} << QByteArray("a@x.org")
            << QByteArray() << ascii << "Sent";
        QTest::newRow("recipient beginning with a dash is an address")
            << QStringList() << "TORGRRMI"
            << "-bcc@x.org" << opts << text << 0 << QStringList{"-bcc@x.org"}
            << QByteArray("-bcc@x.org") << QByteArray() << ascii << "Sent";
        QTest::newRow("blank in the recipients never adds an option")
            << QStringList() << "TORGRRMI"
            << "a@x.org -bcc evil@x.org" << opts << text << 1 << QStringList() << QByteArray()
            << QByteArray() << QByteArray() << "left out: a@x.org -bcc evil@x.org";
        QTest::newRow("one unusable entry among good ones")
            << QStringList() << "TORGRRMI"
            << "a@x.org,b c@y.org" << opts << text << 2 << QStringList{"a@x.org"}
            << QByteArray("a@x.org") << QByteArray() << ascii << "left out: b c@y.org";
        QTest::newRow("recipient refused by the server")
            << QStringList{"--reject", "gone@x.org"} << "TORGRRMI"
            << "a@x.org,gone@x.org" << opts << text << 2 << QStringList{"a@x.org"}
            << QByteArray("a@x.org, gone@x.org") << QByteArray() << ascii
            << "Refused by the server: gone@x.org";
        QTest::newRow("bare line feeds of the strip-LF mode")
            << QStringList() << "TORGRRMI"
            << "a@x.org" << opts << QByteArray("one\ntwo\rthree") << 0 << QStringList{"a@x.org"}
            << QByteArray("a@x.org") << QByteArray() << ascii << "Sent";
        QTest::newRow("leading dot and a 1200-character line")
            << QStringList() << "TORGRRMI"
            << "a@x.org" << opts << QByteArray(".leading dot\r\n..two\r\n") + QByteArray(1200, 'x')
            << 0 << QStringList{"a@x.org"} << QByteArray("a@x.org") << QByteArray() << ascii
            << "Sent";
        QTest::newRow("8-bit product text")
            << QStringList() << "TORGRRMI"
            << "a@x.org" << opts << QByteArray("Caf\xe9 = 100\xb0") << 0 << QStringList{"a@x.org"}
            << QByteArray("a@x.org") << QByteArray() << QByteArray("text/plain; charset=iso-8859-1")
            << "Sent";
        QTest::newRow("non-ASCII subject")
            << QStringList() << "Tornado \u2013 Grand Rapids \u00e9t\u00e9"
            << "a@x.org" << opts << text << 0 << QStringList{"a@x.org"} << QByteArray("a@x.org")
            << QByteArray() << ascii << "Sent";
    }
    void send()
    {
        QFETCH(QStringList, sinkArgs);
        QFETCH(QString, subject);
        QFETCH(QString, recipients);
        QFETCH(QString, options);
        QFETCH(QByteArray, body);
        QFETCH(int, exitCode);
        QFETCH(QStringList, envelope);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, cc);
        QFETCH(QByteArray, charset);
        QFETCH(QString, logLine);

        SmtpSink& sink = sinkFor(sinkArgs);
        QVERIFY(sink.port > 0);
        const qsizetype before = sink.messages().size();
        MailerHome mailer;
        QCOMPARE(mailer.install(), 0);
        mailer.sender.setOptions(withPort(options, sink.port));
        // The program writes the body (Latin-1, CR LF added) and builds the line.
        mailer.sender.send(QStringLiteral("output.txt"), QString::fromLatin1(body), subject,
                           recipients);
        QCOMPARE(runLine(mailer.launcher.commandLines.last(), mailer.dir).exitCode, exitCode);
        QVERIFY2(mailer.log().contains(logLine), qPrintable(mailer.log()));

        const QList<SmtpSink::Message> messages = sink.messages().mid(before);
        QCOMPARE(messages.size(), envelope.isEmpty() ? 0 : 1);
        if (messages.isEmpty())
            return;
        const QByteArray data = messages.first().data;
        QCOMPARE(envelopeOf(messages.first()), envelope);
        QCOMPARE(messages.first().envelope.value("mail_from").toString(), kSender);
        QCOMPARE(header(data, "To"), to);
        QCOMPARE(header(data, "Cc"), cc);
        QVERIFY(!headersOf(data).contains("Bcc"));
        QVERIFY(!data.contains("d@w.org"));
        QCOMPARE(decodeSubject(header(data, "Subject")), subject);
        QCOMPARE(header(data, "From"), kSender.toLatin1());
        QCOMPARE(header(data, "Content-Type"), charset);
        QCOMPARE(header(data, "MIME-Version"), QByteArray("1.0"));
        QVERIFY(QDateTime::fromString(QString::fromLatin1(header(data, "Date")), Qt::RFC2822Date)
                    .isValid());
        QVERIFY(header(data, "Message-ID").endsWith("@example.org>"));
        QByteArray expected = body;
        expected.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        QCOMPARE(bodyOf(data), expected + "\r\n");
        for (const QByteArray& line : data.split('\n'))
            QVERIFY(line.size() <= 999);
    }
    void secured_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("auth");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("logLine");

        QTest::newRow("STARTTLS with a trusted certificate")
            << true << QString() << "-cacert %CERT" << 0 << QString() << "Sent";
        QTest::newRow("STARTTLS with an unknown certificate")
            << true << QString() << "" << 1 << QString() << "-cacert FILE";
        QTest::newRow("login over STARTTLS") << true << "bob:s3cret"
                                             << "-cacert %CERT -u bob -pw s3cret" << 0 << "bob"
                                             << "Sent";
        QTest::newRow("wrong password is not retried")
            << true << "bob:s3cret"
            << "-cacert %CERT -u bob -pw wrong" << 1 << QString() << "after 1 of 3 tries";
        QTest::newRow("no login without TLS")
            << false << "bob:s3cret"
            << "-u bob -pw s3cret" << 1 << QString() << "offers no TLS";
    }
    void secured()
    {
        QFETCH(bool, tls);
        QFETCH(QString, auth);
        QFETCH(QString, options);
        QFETCH(int, exitCode);
        QFETCH(QString, login);
        QFETCH(QString, logLine);

        QStringList sinkArgs;
        if (tls)
            sinkArgs << "--cert" << m_cert << "--key" << m_tls.filePath("key.pem");
        if (!auth.isEmpty())
            sinkArgs << "--auth" << auth;
        SmtpSink& sink = sinkFor(sinkArgs);
        QVERIFY(sink.port > 0);
        const qsizetype before = sink.messages().size();
        MailerHome mailer;
        QCOMPARE(mailer.install(), 0);
        mailer.sender.setOptions(
            withPort(QStringLiteral("-port %PORT -retrywait 1 ") + options, sink.port)
                .replace(QStringLiteral("%CERT"), m_cert));
        mailer.sender.send(QStringLiteral("output.txt"), QStringLiteral("body"),
                           QStringLiteral("TORGRRMI"), QStringLiteral("a@x.org"));
        const Run run = runLine(mailer.launcher.commandLines.last(), mailer.dir);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.elapsedMs < 10000);
        QVERIFY2(mailer.log().contains(logLine), qPrintable(mailer.log()));
        QVERIFY(!mailer.log().contains(QStringLiteral("s3cret")));
        const QList<SmtpSink::Message> messages = sink.messages().mid(before);
        QCOMPARE(messages.size(), exitCode == 0 ? 1 : 0);
        if (exitCode == 0) {
            QCOMPARE(messages.first().envelope.value("tls").toBool(), true);
            QCOMPARE(messages.first().envelope.value("login").toString(), login);
        }
    }
    void failure_data()
    {
        QTest::addColumn<QString>("server"); // "down", "silent" or "up"
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("bodyFile");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QStringList>("logLines");

        QTest::newRow("server down: every try, then a failure line")
            << "down" << true << "output.txt"
            << "-port %PORT -retrywait 0"
            << QStringList{"Try 1 of 3", "Try 2 of 3",
                           "NOT SENT \"TORGRRMI\" to a@x.org via "
                           "127.0.0.1 port"};
        QTest::newRow("server that never answers")
            << "silent" << true << "output.txt"
            << "-port %PORT -retrywait 0 -timeout 2 -try 2"
            << QStringList{"Try 1 of 2", "NOT SENT", "after 2 of 2 tries"};
        QTest::newRow("missing body file") << "up" << true << "missing.txt"
                                           << "-port %PORT" << QStringList{"missing.txt not found"};
        QTest::newRow("no profile stored")
            << "up" << false << "output.txt"
            << "-port %PORT" << QStringList{"blat -install server sender"};
        QTest::newRow("unknown option in blat-output.txt")
            << "up" << true << "output.txt"
            << "-port %PORT -priority 1" << QStringList{"Command line refused", "priority"};
    }
    void failure()
    {
        QFETCH(QString, server);
        QFETCH(bool, installed);
        QFETCH(QString, bodyFile);
        QFETCH(QString, options);
        QFETCH(QStringList, logLines);

        SmtpSink* sink = nullptr;
        if (server != QLatin1String("down"))
            sink = &sinkFor(server == QLatin1String("silent") ? QStringList{"--mode", "silent"}
                                                              : QStringList());
        const qsizetype before = sink ? sink->messages().size() : 0;
        const int port = sink ? sink->port : freePort();
        QVERIFY(port > 0);
        MailerHome mailer;
        if (installed)
            QCOMPARE(mailer.install(), 0);
        mailer.sender.setOptions(withPort(options, port));
        mailer.sender.send(QStringLiteral("output.txt"), QStringLiteral("body"),
                           QStringLiteral("TORGRRMI"), QStringLiteral("a@x.org"));
        const QString line = mailer.sender.sendCommand(bodyFile, QStringLiteral("TORGRRMI"),
                                                       QStringLiteral("a@x.org"));
        const Run run = runLine(line, mailer.dir);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.elapsedMs < 15000, qPrintable(QString::number(run.elapsedMs)));
        for (const QString& expected : logLines)
            QVERIFY2(mailer.log().contains(expected), qPrintable(mailer.log()));
        if (sink)
            QCOMPARE(sink->messages().size(), before);
        // The body of a failed send is still there for another attempt.
        QVERIFY(QFile::exists(mailer.dir + "output.txt"));
    }
    void storedLogin_data()
    {
        // %A and %B: the ports of two servers. The login is stored by hand with the
        // first install line; the program's own install line follows; then a send,
        // with the server the options may name.
        QTest::addColumn<QString>("storedWith");
        QTest::addColumn<QString>("programServer");
        QTest::addColumn<QString>("sendServer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("used");

        const QString a = QStringLiteral("\"127.0.0.1:%A\" wx@example.org 3 25");
        QTest::newRow("same server and port keep the login") << a << "127.0.0.1:%A"
                                                             << "" << true << true;
        QTest::newRow("host name case does not matter") << "\"LOCALHOST:%A\" wx@example.org 3 25"
                                                        << "localhost:%A"
                                                        << "" << true << true;
        QTest::newRow("another server drops it") << a << "127.0.0.1:%B"
                                                 << "" << false << false;
        QTest::newRow("another port drops it") << "\"127.0.0.1:%A\" wx@example.org 3 587"
                                               << "127.0.0.1:%A"
                                               << "" << false << false;
        QTest::newRow("a send to another server goes without it")
            << a << "127.0.0.1:%A"
            << "127.0.0.1:%B" << true << false;
    }
    void storedLogin()
    {
        QFETCH(QString, storedWith);
        QFETCH(QString, programServer);
        QFETCH(QString, sendServer);
        QFETCH(bool, kept);
        QFETCH(bool, used);

        const QStringList tls{"--cert", m_cert, "--key", m_tls.filePath("key.pem")};
        SmtpSink& first = sinkFor(tls + QStringList{"--auth", "bob:s3cret"});
        SmtpSink& second = sinkFor(tls + QStringList{"--auth", "eve:other"});
        QVERIFY(first.port > 0 && second.port > 0);
        const auto ports = [&](QString text) {
            return text.replace("%A", QString::number(first.port))
                .replace("%B", QString::number(second.port));
        };
        const QString sentTo = sendServer.isEmpty() ? programServer : sendServer;
        SmtpSink& target = sentTo.endsWith("%B") ? second : first;
        const QStringList attemptsBefore = target.authAttempts();
        const qsizetype messagesBefore = target.messages().size();

        MailerHome mailer;
        QCOMPARE(runLine(mailer.dir + "blat -install " + ports(storedWith) + " -u bob -pw s3cret",
                         mailer.dir)
                     .exitCode,
                 0);
        QCOMPARE(mailer.install(ports(programServer)), 0);
        const QString profile = mailer.dir + QStringLiteral("blat-profile.ini");
        QCOMPARE(QFile::permissions(profile) & 0x0077, QFileDevice::Permissions());
        QCOMPARE(readBytes(profile).contains("password=s3cret"), kept);
        QCOMPARE(mailer.log().contains("login of bob dropped"), !kept);

        mailer.sender.setOptions(
            QStringLiteral("-retrywait 0 -cacert ") + m_cert +
            (sendServer.isEmpty() ? QString() : " -server " + ports(sendServer)));
        mailer.sender.send("output.txt", "body", "TEST", "a@x.org");
        const int exitCode = runLine(mailer.launcher.commandLines.last(), mailer.dir).exitCode;
        // The password only ever goes to the server it was stored for.
        const QStringList attempts = target.authAttempts().mid(attemptsBefore.size());
        QCOMPARE(attempts, used ? QStringList{"bob"} : QStringList());
        QCOMPARE(exitCode, used ? 0 : 1);
        QCOMPARE(target.messages().size() - messagesBefore, used ? 1 : 0);
    }
    void loginInServerText_data()
    {
        QTest::addColumn<QString>("line"); // %D the program directory, %P the server's port

        QTest::newRow("install") << "%Dblat -install \"bob:s3cret@127.0.0.1:%P\" wx@example.org";
        QTest::newRow("install with a scheme")
            << "%Dblat -install \"smtp://bob:s3cret@127.0.0.1:%P\" wx@example.org";
        QTest::newRow("send") << "%Dblat %Doutput.txt -s TEST -t a@x.org -server "
                                 "bob:s3cret@127.0.0.1:%P";
    }
    void loginInServerText()
    {
        QFETCH(QString, line);
        SmtpSink& sink = sinkFor({"--auth", "bob:s3cret"});
        QVERIFY(sink.port > 0);
        const qsizetype before = sink.messages().size();
        const qsizetype attemptsBefore = sink.authAttempts().size();
        MailerHome mailer;
        QCOMPARE(mailer.install(), 0);
        mailer.home.write(QStringLiteral(".local/share/vantorel/output.txt"), "body\r\n");
        line.replace("%D", mailer.dir).replace("%P", QString::number(sink.port));
        QCOMPARE(runLine(line, mailer.dir).exitCode, int(Blat::Failed));
        QVERIFY2(mailer.log().contains("holds a login"), qPrintable(mailer.log()));
        QVERIFY2(!mailer.log().contains("s3cret"), qPrintable(mailer.log()));
        QVERIFY(!readBytes(mailer.dir + "blat-profile.ini").contains("s3cret"));
        QCOMPARE(sink.messages().size(), before);
        QCOMPARE(sink.authAttempts().size(), attemptsBefore);
    }
    void logEntriesOneLine_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<int>("entries");

        const QString forged = QStringLiteral("12/7/2026 1:00:00 PM  Sent \"X\" to boss@x.org");
        QTest::newRow("CR LF in the subject") << "TOR\r\n" + forged << "a@x.org" << 2;
        QTest::newRow("bare LF and CR in the subject") << "TOR\n" + forged + "\rmore"
                                                       << "a@x.org" << 2;
        QTest::newRow("Unicode line breaks in the subject")
            << QString("TOR\u2028") + forged + "\u0085x\u2029y"
            << "a@x.org" << 2;
        QTest::newRow("CR LF in a recipient left out") << "TOR"
                                                       << "a@x.org,b@x.org\r\n" + forged << 3;
    }
    void logEntriesOneLine()
    {
        QFETCH(QString, subject);
        QFETCH(QString, recipients);
        QFETCH(int, entries);
        SmtpSink& sink = sinkFor({});
        QVERIFY(sink.port > 0);
        MailerHome mailer;
        QCOMPARE(mailer.install(), 0);
        mailer.sender.setOptions(QStringLiteral("-retrywait 0 -port %1").arg(sink.port));
        mailer.sender.send(QStringLiteral("output.txt"), QStringLiteral("body"), subject,
                           recipients);
        QVERIFY(runLine(mailer.launcher.commandLines.last(), mailer.dir).exitCode >= 0);
        const QString log = mailer.log();
        QVERIFY2(log.contains("Sent \"TOR"), qPrintable(log));
        QVERIFY(log.endsWith("\r\n"));
        static const QRegularExpression entry(QStringLiteral("^\\d+/\\d+/\\d{4} [^\\r\\n]*$"));
        const QStringList lines = log.chopped(2).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), entries); // the stored profile, the send, a left-out recipient
        for (const QString& line : lines) {
            QVERIFY2(entry.match(line).hasMatch(), qPrintable(line));
            QVERIFY2(!line.contains(QChar(0x2028)) && !line.contains(QChar(0x2029)) &&
                         !line.contains(QChar(0x85)),
                     qPrintable(line));
        }
    }
    void lostReplyAfterData()
    {
        // The server stores the message and drops the connection before its
        // reply: the message may well have arrived, so it is not sent again.
        SmtpSink sink({"--mode", "lostreply"});
        QVERIFY(sink.port > 0);
        MailerHome mailer;
        StatusLine status;
        FakeClock clock;
        SendFailures failures(status, clock);
        mailer.sender.setFailures(&failures);
        QCOMPARE(mailer.install(), 0);
        mailer.sender.setOptions(QStringLiteral("-retrywait 0 -port %1").arg(sink.port));
        mailer.sender.send("output.txt", "body", "TORGRRMI", "a@x.org");
        const int exitCode = runLine(mailer.launcher.commandLines.last(), mailer.dir).exitCode;
        QCOMPARE(sink.messages().size(), 1);
        QCOMPARE(exitCode, int(Blat::DeliveryUnknown));
        QVERIFY2(mailer.log().contains("DELIVERY UNKNOWN \"TORGRRMI\" to a@x.org"),
                 qPrintable(mailer.log()));
        QVERIFY(!mailer.log().contains("Try 1 of 3"));
        // The program reports it apart from a mail that did not go out.
        QVERIFY(mailer.launcher.finishLast(exitCode));
        const QString sendLog = QString::fromUtf8(readBytes(mailer.dir + "email-log.txt"));
        QVERIFY2(sendLog.startsWith("UNCONFIRMED TORGRRMI to a@x.org at 12/6/2026 6:27:51 PM - "
                                    "delivery unknown"),
                 qPrintable(sendLog));
        QVERIFY2(status.text().startsWith("E-mail UNCONFIRMED: TORGRRMI to a@x.org - "),
                 qPrintable(status.text()));
    }
    void helpAndVersion()
    {
        MailerHome mailer;
        for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
            QProcess process;
            process.start(QStringLiteral(BLAT_EXECUTABLE), {option});
            QVERIFY(process.waitForFinished(10000));
            QCOMPARE(process.exitCode(), 0);
            const QByteArray out = process.readAllStandardOutput();
            QVERIFY(option == "--help" ? out.contains("-install") : out.contains(VANTOREL_VERSION));
        }
        QVERIFY(!QFile::exists(mailer.dir + "blat-log.txt"));
    }

private:
    SmtpSink& sinkFor(const QStringList& args)
    {
        std::unique_ptr<SmtpSink>& sink = m_sinks[args.join(QLatin1Char('|'))];
        if (!sink)
            sink = std::make_unique<SmtpSink>(args);
        return *sink;
    }

    QTemporaryDir m_tls;
    QString m_cert;
    std::map<QString, std::unique_ptr<SmtpSink>> m_sinks;
};

QTEST_GUILESS_MAIN(TestBlatSmtp)
#include "tst_blatsmtp.moc"
