#pragma once
// A CUPS scheduler of the test's own, for printing to a real queue: its configuration, spool
// (which keeps the documents of finished jobs) and logs in a temporary folder, listening on a free
// local port, with a cups-pdf queue "PDF" as its default. Only this process prints to it
// (CUPS_SERVER and libcups' own setting); the scheduler stops and its folder goes with the object.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace varenzo {

class CupsServer {
  public:
    static constexpr const char* Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

    ~CupsServer() { stop(); }

    // Starts the scheduler and adds the queue; the reason when it cannot, for the test to say
    // why it is skipped.
    QString start() {
        if (::geteuid() != 0) {
            return QStringLiteral("the scheduler runs its backends as root: run as root");
        }
        if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFile::exists(Ppd)) {
            return QStringLiteral("cups and printer-driver-cups-pdf are not installed");
        }
        if (!dir_.isValid() || !writeConfiguration()) {
            return QStringLiteral("no folder for the scheduler");
        }
        server_ = QStringLiteral("127.0.0.1:%1").arg(port_);
        scheduler_.setProcessChannelMode(QProcess::MergedChannels);
        scheduler_.start(QStringLiteral("/usr/sbin/cupsd"),
                         {QStringLiteral("-f"), QStringLiteral("-c"), path("cupsd.conf"),
                          QStringLiteral("-s"), path("cups-files.conf")});
        if (!scheduler_.waitForStarted(5000)) {
            return QStringLiteral("cupsd did not start");
        }
        if (!QTest::qWaitFor([this] { return run("lpstat", {"-r"}).contains("is running"); },
                             15000)) {
            return QStringLiteral("cupsd does not answer: ") +
                   QString::fromLocal8Bit(scheduler_.readAll());
        }
        qputenv("CUPS_SERVER", server_.toUtf8());
        cupsSetServer(server_.toUtf8().constData());
        run("lpadmin", {"-p", "PDF", "-E", "-v", "cups-pdf:/", "-P", Ppd});
        run("lpadmin", {"-d", "PDF"});
        if (!run("lpstat", {"-d"}).contains("PDF")) {
            return QStringLiteral("the cups-pdf queue could not be added");
        }
        started_ = QDateTime::currentDateTime().addSecs(-1);
        return {};
    }

    // Runs a CUPS command (lpadmin, cupsreject, cupsdisable, ...) on this scheduler.
    QString run(const char* command, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), server_);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString::fromLatin1(command), args);
        p.waitForFinished(20000);
        return QString::fromLocal8Bit(p.readAll());
    }

    // Waits, up to half a minute, for cups-pdf to finish a PDF of a job whose document holds
    // `text`, and gives that document's text. cups-pdf makes its PDF again through PostScript,
    // which leaves it without text that pdftotext can read: the text is read from the
    // document the scheduler was sent, which it keeps in its spool. cups-pdf writes where its
    // own configuration says, the job owner's ~/PDF or its folders in /var/spool/cups-pdf;
    // what it wrote since the start is removed.
    QString waitForPdfWith(const QString& text) {
        QString found;
        QTest::qWaitFor(
            [&] {
                const QStringList printed = newFiles(outputFolders(), QStringLiteral("*.pdf"));
                if (printed.isEmpty()) {
                    return false;
                }
                for (const QString& job : newFiles({path("spool")}, QStringLiteral("d*"))) {
                    const QString content = pdfText(job);
                    if (content.contains(text)) {
                        found = content;
                        for (const QString& file : printed) {
                            QFile::remove(file);
                        }
                        return true;
                    }
                }
                return false;
            },
            30000);
        return found;
    }

    void stop() {
        if (scheduler_.state() != QProcess::NotRunning) {
            scheduler_.terminate();
            scheduler_.waitForFinished(10000);
        }
        if (!server_.isEmpty()) {
            qunsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
            server_.clear();
        }
    }

  private:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // The files matching `pattern` in `folders` written since the start.
    QStringList newFiles(const QStringList& folders, const QString& pattern) const {
        QStringList files;
        for (const QString& folder : folders) {
            QDirIterator it(folder, {pattern}, QDir::Files);
            while (it.hasNext()) {
                const QString file = it.next();
                if (QFileInfo(file).lastModified() >= started_) {
                    files << file;
                }
            }
        }
        return files;
    }

    static QStringList outputFolders() {
        const passwd* user = ::getpwuid(::geteuid());
        const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString();
        QStringList folders{QStringLiteral("/var/spool/cups-pdf/ANONYMOUS"),
                            QStringLiteral("/var/spool/cups-pdf/") + name};
        if (user) {
            folders << QString::fromLocal8Bit(user->pw_dir) + QStringLiteral("/PDF");
        }
        return folders;
    }

    static QString pdfText(const QString& file) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // A port nobody listens on now.
    static int freePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
            port = ntohs(a.sin_port);
        }
        ::close(s);
        return port;
    }

    bool writeConfiguration() {
        port_ = freePort();
        const QDir root(dir_.path());
        for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) {
            root.mkpath(QString::fromLatin1(sub));
        }
        // The filters run as the lp user and need the folders.
        QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7755));
        QFile::setPermissions(path("tmp"), QFileDevice::Permissions(0x7777));
        const QString conf = QStringLiteral("Listen 127.0.0.1:%1\n"
                                            "LogLevel warn\n"
                                            "WebInterface No\n"
                                            "Browsing No\n"
                                            "DefaultAuthType None\n"
                                            "PreserveJobFiles Yes\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n"
                                            "</Location>\n")
                                 .arg(port_);
        const QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\n"
                                             "CacheDir %1/cache\nStateDir %1/state\n"
                                             "TempDir %1/tmp\nErrorLog %1/log/error_log\n"
                                             "AccessLog %1/log/access_log\n"
                                             "PageLog %1/log/page_log\n"
                                             "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                                  .arg(dir_.path());
        for (const auto& [name, text] :
             {std::pair{"cupsd.conf", conf}, {"cups-files.conf", files}}) {
            QFile f(path(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
                return false;
            }
        }
        return port_ > 0;
    }

    QTemporaryDir dir_;
    QProcess scheduler_;
    QString server_;
    int port_ = 0;
    QDateTime started_;
};

} // namespace varenzo
