// The mailer: its parts without a server (arguments, addresses, message
// encoding, reading the SMTP dialogue, the profile), and end to end, the
// command lines the program builds run against a real SMTP server on
// 127.0.0.1 that the test starts and stops.
#include "CommandRun.h"
#include "SmtpSink.h"
#include "TestSupport.h"
#include "blat/Blat.h"
#include "blat/BlatArguments.h"
#include "blat/BlatProfile.h"
#include "blat/MailAddress.h"
#include "blat/MailMessage.h"
#include "blat/ProfileLocation.h"
#include "blat/SmtpClient.h"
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
#include <QTimeZone>
#include <map>
#include <memory>

namespace {
const QString kSender = QStringLiteral("wx@example.org");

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

using Mode = BlatArguments::Mode;
Q_DECLARE_METATYPE(BlatArguments::Mode)

// The subject back from a Subject header value: unfolded and, when encoded,
// the encoded words joined (blanks between them are not part of the text).
static QString readSubject(const QByteArray& value)
{
    QByteArray unfolded = value;
    unfolded.replace("\r\n", "");
    if (!unfolded.startsWith("=?"))
        return QString::fromLatin1(unfolded);
    QByteArray bytes;
    for (const QByteArray& word : unfolded.split(' ')) {
        if (!word.startsWith("=?utf-8?B?") || !word.endsWith("?="))
            return QStringLiteral("not an encoded word: ") + QString::fromLatin1(word);
        bytes += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    }
    return QString::fromUtf8(bytes);
}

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
        const CommandRun run = runLine(mailer.launcher.commandLines.last(), mailer.dir);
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
        const CommandRun run = runLine(line, mailer.dir);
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

private slots:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("bcc");

        const QString body = QStringLiteral("/d/output.txt");
        QTest::newRow("send") << QStringList{"blat", body, "-s", "TOR", "-t", "a@x.org,b@y.org"}
                              << Mode::Send << "a@x.org,b@y.org"
                              << "TOR"
                              << "";
        QTest::newRow("empty subject keeps the next option")
            << QStringList{"blat", body, "-s", "", "-t", "a@x.org"} << Mode::Send << "a@x.org"
            << ""
            << "";
        QTest::newRow("dash recipient is a value")
            << QStringList{"blat", body, "-s", "S", "-t", "-bcc"} << Mode::Send << "-bcc"
            << "S"
            << "";
        QTest::newRow("dash subject is a value")
            << QStringList{"blat", body, "-s", "-t", "-t", "a@x.org"} << Mode::Send << "a@x.org"
            << "-t"
            << "";
        QTest::newRow("options after the recipients")
            << QStringList{"blat",    body,   "-s",      "S",     "-t",
                           "a@x.org", "-bcc", "d@w.org", "-port", "2525"}
            << Mode::Send << "a@x.org"
            << "S"
            << "d@w.org";
        QTest::newRow("two dashes work too")
            << QStringList{"blat", body, "--s", "S", "--to", "a@x.org"} << Mode::Send << "a@x.org"
            << "S"
            << "";
        QTest::newRow("install") << QStringList{"blat",     "-install", "smtp.x.org",
                                                "me@x.org", "3",        "25"}
                                 << Mode::Install << ""
                                 << ""
                                 << "";
        QTest::newRow("install after a body file")
            << QStringList{"blat", body, "-t", "a@x.org", "-install", "s", "me@x.org"}
            << Mode::Invalid << ""
            << ""
            << "";
        QTest::newRow("install mixed with a send")
            << QStringList{"blat", "-install", "s", "me@x.org", "-t", "a@x.org"} << Mode::Invalid
            << ""
            << ""
            << "";
        QTest::newRow("install with a bad port")
            << QStringList{"blat", "-install", "s", "me@x.org", "3", "x"} << Mode::Invalid << ""
            << ""
            << "";
        QTest::newRow("split recipient list")
            << QStringList{"blat", body, "-s", "S", "-t", "a@x.org", "evil@x.org"} << Mode::Invalid
            << ""
            << ""
            << "";
        QTest::newRow("standard input is never read")
            << QStringList{"blat", "-", "-s", "S", "-t", "a@x.org"} << Mode::Invalid << ""
            << ""
            << "";
        QTest::newRow("unknown option")
            << QStringList{"blat", body, "-t", "a@x.org", "-priority", "1"} << Mode::Invalid << ""
            << ""
            << "";
        QTest::newRow("port is not a number")
            << QStringList{"blat", body, "-t", "a@x.org", "-port", "smtp"} << Mode::Invalid << ""
            << ""
            << "";
        QTest::newRow("no body file") << QStringList{"blat", "-t", "a@x.org"} << Mode::Invalid << ""
                                      << ""
                                      << "";
        QTest::newRow("help") << QStringList{"blat", "--help"} << Mode::Help << ""
                              << ""
                              << "";
        QTest::newRow("version") << QStringList{"blat", "--version", body} << Mode::Version << ""
                                 << ""
                                 << "";
    }
    void arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(Mode, mode);
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, bcc);
        const BlatArguments parsed = BlatArguments::parse(args);
        QCOMPARE(parsed.mode, mode);
        QCOMPARE(parsed.error.isEmpty(), mode != Mode::Invalid);
        if (mode != Mode::Send)
            return;
        QCOMPARE(parsed.bodyFile, args.at(1));
        QCOMPARE(parsed.to, to);
        QCOMPARE(parsed.subject, subject);
        QCOMPARE(parsed.bcc, bcc);
    }
    void addresses_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("valid");
        QTest::addColumn<QStringList>("invalid");

        QTest::newRow("trailing comma")
            << "a@x.org,b@y.org," << QStringList{"a@x.org", "b@y.org"} << QStringList();
        QTest::newRow("semicolons, blanks, brackets, duplicates")
            << " a@x.org ; <b@y.org>,A@X.org" << QStringList{"a@x.org", "b@y.org"} << QStringList();
        QTest::newRow("leading dash is a local part")
            << "-t@x.org" << QStringList{"-t@x.org"} << QStringList();
        QTest::newRow("blank inside")
            << "a@x.org -bcc evil@x.org" << QStringList() << QStringList{"a@x.org -bcc evil@x.org"};
        QTest::newRow("no domain, no local part, two at signs")
            << "root,@x.org,a@,a@b@c.org" << QStringList()
            << QStringList{"root", "@x.org", "a@", "a@b@c.org"};
        QTest::newRow("envelope breakers")
            << "a>b@x.org,a@x.org\r\nRCPT TO:<e@x.org>,\"q\"@x.org" << QStringList()
            << QStringList{"a>b@x.org", "a@x.org\r\nRCPT TO:<e@x.org>", "\"q\"@x.org"};
        QTest::newRow("bad domain") << "a@-x.org,a@x..org,a@x_y.org" << QStringList()
                                    << QStringList{"a@-x.org", "a@x..org", "a@x_y.org"};
    }
    void addresses()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, valid);
        QFETCH(QStringList, invalid);
        const MailAddress::List parsed = MailAddress::parseList(list);
        QCOMPARE(parsed.valid, valid);
        QCOMPARE(parsed.invalid, invalid);
    }
    void subject_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QByteArray>("header");

        QTest::newRow("plain") << "TORGRRMI" << QByteArray("TORGRRMI");
        QTest::newRow("line ends cannot add headers")
            << "TOR\r\nBcc: evil@x.org" << QByteArray("TOR  Bcc: evil@x.org");
        QTest::newRow("long subject folds at blanks")
            << "Tornado Warning : GRRMI @ 12/6/2026 6:27:51 PM for Kent Ottawa Allegan and Barry "
               "counties until 7 PM"
            << QByteArray("Tornado Warning : GRRMI @ 12/6/2026 6:27:51 PM for Kent Ottawa\r\n "
                          "Allegan and Barry counties until 7 PM");
        QTest::newRow("non-ASCII as encoded words")
            << "Caf\u00e9"
            << QByteArray("=?utf-8?B?") + QByteArray("Caf\xc3\xa9").toBase64() + "?=";
        QTest::newRow("text that looks encoded")
            << "=?x?" << QByteArray("=?utf-8?B?") + QByteArray("=?x?").toBase64() + "?=";
    }
    void subject()
    {
        QFETCH(QString, subject);
        QFETCH(QByteArray, header);
        QCOMPARE(MailMessage::subjectText(subject), header);
    }
    void subjectFolding_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("encoded");

        const QString counties =
            QStringLiteral("for Kent Ottawa Allegan Barry Ionia Montcalm Muskegon "
                           "and Newaygo counties until 7 PM");
        QTest::newRow("plain") << "Tornado Warning : GRRMI @ 12/6/2026 6:27:51 PM " + counties
                               << false;
        QTest::newRow("plain with a long run of blanks")
            << "Tornado Warning" + QString(70, ' ') + "GRRMI @ 12/6/2026 " + counties << false;
        QTest::newRow("blanks longer than a line") << "TOR" + QString(200, ' ') + "GRR" << true;
        QTest::newRow("word longer than a line") << "TOR " + QString(120, 'x') + " GRR" << true;
        QTest::newRow("encoded") << "Tornado Warning \u2013 Grand Rapids MI @ 12/6/2026 " + counties
                                 << true;
        QTest::newRow("encoded, first word fills the first line")
            << QString(37, 'a') + QStringLiteral("\u00e9 ") + counties << true;
        QTest::newRow("encoded with a long run of blanks")
            << "\u00e9t\u00e9" + QString(70, ' ') + counties << true;
    }
    void subjectFolding()
    {
        QFETCH(QString, subject);
        QFETCH(bool, encoded);
        const QByteArray value = MailMessage::subjectText(subject);
        const QList<QByteArray> lines = ("Subject: " + value).split('\n');
        for (const QByteArray& line : lines)
            QVERIFY2(!line.trimmed().isEmpty(), "a folded line of blanks only");
        for (const QByteArray& line : lines) {
            // RFC 2047: 76 characters on a line with encoded words; RFC 5322: 78.
            QVERIFY2(line.chopped(line.endsWith('\r') ? 1 : 0).size() <= (encoded ? 76 : 78),
                     line.constData());
        }
        QCOMPARE(value.startsWith("=?"), encoded);
        QCOMPARE(readSubject(value), subject);
        // Folded between words: a blank on one side of every fold.
        if (encoded && !subject.contains(QString(50, 'x'))) {
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                const QString before =
                    readSubject(lines.at(i).mid(lines.at(i).lastIndexOf(' ') + 1).trimmed());
                const QString after = readSubject(lines.at(i + 1).trimmed());
                QVERIFY2(before.endsWith(' ') || after.startsWith(' '),
                         qPrintable(before + '|' + after));
            }
        }
    }
    void body_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("wire");

        QTest::newRow("ASCII, mixed line ends")
            << QByteArray("a\r\nb\nc\rd") << QByteArray("us-ascii")
            << QByteArray("a\r\nb\r\nc\r\nd\r\n");
        QTest::newRow("empty body") << QByteArray() << QByteArray("us-ascii") << QByteArray("\r\n");
        QTest::newRow("Latin-1 degree sign, trailing blank and equals")
            << QByteArray("45\xb0 = warm \r\n") << QByteArray("iso-8859-1")
            << QByteArray("45=B0 =3D warm=20\r\n");
        QTest::newRow("UTF-8 text")
            << QByteArray("caf\xc3\xa9") << QByteArray("utf-8") << QByteArray("caf=C3=A9\r\n");
        QTest::newRow("line over 998 characters")
            << QByteArray(1000, 'x') << QByteArray("us-ascii")
            << QByteArray(75, 'x') + "=\r\n" + QByteArray(75, 'x') + "=\r\n";
    }
    void body()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, wire);
        const QByteArray text = MailMessage::crlfLines(body);
        QCOMPARE(MailMessage::charsetOf(text), charset);
        const QByteArray sent =
            MailMessage::fitsSevenBit(text) ? text : MailMessage::quotedPrintable(text);
        QVERIFY2(sent.startsWith(wire), sent.left(200).constData());
        for (const QByteArray& line : sent.split('\n'))
            QVERIFY(line.size() <= (MailMessage::fitsSevenBit(text) ? 1000 : 78));
    }
    void headers()
    {
        MailMessage message;
        message.from = QStringLiteral("wx@example.org");
        message.to = QStringList{"a@x.org", "b@y.org"};
        message.cc = QStringList{"c@z.org"};
        message.subject = QStringLiteral("TORGRRMI");
        message.body = "text";
        message.date = QDateTime(QDate(2026, 12, 6), QTime(18, 27, 51), QTimeZone(-6 * 3600));
        message.messageId = QStringLiteral("1.2@example.org");
        QCOMPARE(message.toBytes(), QByteArray("Date: Sun, 06 Dec 2026 18:27:51 -0600\r\n"
                                               "From: wx@example.org\r\n"
                                               "To: a@x.org,\r\n b@y.org\r\n"
                                               "Cc: c@z.org\r\n"
                                               "Subject: TORGRRMI\r\n"
                                               "Message-ID: <1.2@example.org>\r\n"
                                               "MIME-Version: 1.0\r\n"
                                               "Content-Type: text/plain; charset=us-ascii\r\n"
                                               "Content-Transfer-Encoding: 7bit\r\n"
                                               "\r\n"
                                               "text\r\n"));
        QVERIFY(MailMessage::newMessageId("x.org") != MailMessage::newMessageId("x.org"));
    }
    void dialogue_data()
    {
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QStringList>("rejected");

        QTest::newRow("all accepted")
            << "> RCPT TO:<a@x.org>\n< 250 OK\n> RCPT TO:<b@x.org>\n< 250 OK\n"
            << QStringList();
        QTest::newRow("one refused") << "> RCPT TO:<a@x.org>\n< 550 5.1.1 No such user\n"
                                        "> RCPT TO:<b@x.org>\n< 250 OK\n> DATA\n< 354 go\n"
                                     << QStringList{"a@x.org"};
        QTest::newRow("multi-line and temporary refusal")
            << "> RCPT TO:<a@x.org>\n< 451-busy\n< 451 try later\n> rcpt to:<b@x.org>\n< 251 ok\n"
            << QStringList{"a@x.org"};
        QTest::newRow("replies to other commands") << "> MAIL FROM:<me@x.org>\n< 550 no\n"
                                                   << QStringList();
    }
    void dialogue()
    {
        QFETCH(QString, transcript);
        QFETCH(QStringList, rejected);
        QCOMPARE(SmtpClient::rejectedRecipients(transcript), rejected);
    }
    void url_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("url");

        QTest::newRow("host") << "mail.x.org"
                              << "smtp://mail.x.org:25/me";
        QTest::newRow("port in the server text wins") << "mail.x.org:587"
                                                      << "smtp://mail.x.org:587/me";
        QTest::newRow("TLS from the start") << "smtps://mail.x.org"
                                            << "smtps://mail.x.org:25/me";
        QTest::newRow("IPv6 with port") << "[::1]:2525"
                                        << "smtp://[::1]:2525/me";
        QTest::newRow("bare IPv6") << "::1"
                                   << "smtp://[::1]:25/me";
    }
    void url()
    {
        QFETCH(QString, server);
        QFETCH(QString, url);
        QCOMPARE(SmtpClient::url(server, 25, QStringLiteral("me")), url);
    }
    void profileText()
    {
        BlatProfile profile;
        profile.server = QStringLiteral("smtp.x.org");
        profile.sender = QStringLiteral("me@x.org");
        profile.tries = 5;
        profile.port = 587;
        profile.user = QStringLiteral("me");
        profile.password = QStringLiteral("p=w\r\nserver=evil");
        BlatProfile back;
        back.fromText(profile.toText());
        QCOMPARE(back.server, profile.server);
        QCOMPARE(back.password, QStringLiteral("p=wserver=evil"));
        QCOMPARE(back.tries, 5);
        QCOMPARE(back.port, 587);
        back.fromText("garbage\nport=x\ntries=-2\n");
        QCOMPARE(back.port, BlatProfile::DefaultPort);
        QCOMPARE(back.tries, BlatProfile::DefaultTries);
        QVERIFY(back.server.isEmpty());
        // A carriage return inside a stored value (found by fuzzing): the value
        // read is the one a rewrite keeps.
        back.fromText(QByteArray("server=s\0\rp.exg\nsender=me@x.org\n", 32));
        QCOMPARE(back.server, QString::fromUtf8("s\0p.exg", 7));
        BlatProfile again;
        again.fromText(back.toText());
        QCOMPARE(again.server, back.server);
    }
    void profilePrivate_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new profile") << false;
        QTest::newRow("profile readable by all before") << true;
    }
    void profilePrivate()
    {
        QFETCH(bool, existing);
        TestHome home;
        const QString path = home.file(BlatProfile::fileName());
        if (existing) {
            home.write(BlatProfile::fileName(), "server=x\n");
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        BlatProfile profile;
        profile.password = QStringLiteral("s3cret");
        QString error;
        QVERIFY2(profile.save(path, &error), qPrintable(error));
        QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser);
        QVERIFY(readBytes(path).contains("password=s3cret"));
    }
    void location()
    {
        TestHome home;
        const QString own = home.file(QStringLiteral("bin"));
        QDir().mkpath(own);
        QCOMPARE(ProfileLocation::resolve(QString(), own, BlatProfile::fileName()),
                 home.path() + QStringLiteral("/.local/share/vantorel/"));
        home.write(QStringLiteral("bin/") + BlatProfile::fileName(), "server=x\n");
        QCOMPARE(ProfileLocation::resolve(QString(), own, BlatProfile::fileName()), own + "/");
        QCOMPARE(ProfileLocation::resolve(home.file("cfg"), own, BlatProfile::fileName()),
                 home.file("cfg") + "/");
    }
};

QTEST_GUILESS_MAIN(TestBlatSmtp)
#include "tst_blatsmtp.moc"
