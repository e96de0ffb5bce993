/*
 * Exercises the author-mail path: sendAuthorMail, the call the mail window makes, and MAPISendMail
 * both build a MIME message and pipe it to the program named by VARENZO_SENDMAIL, with the sender
 * taken from VARENZO_MAIL_FROM. Most tests point that variable at a shell script that saves its
 * arguments and input in the test's directory. They then run mime_dump.py through parseMessage and
 * match the lines it prints. Other tests cover result codes and the window's failure texts,
 * address checking, the time limit and cancel of sendWithSendmail, and one real delivery through
 * msmtp to a local SMTP server.
 */
#include "mail/mail_message.h"
#include "mail/mail_transport.h"
#include "mail/mapi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

#include <filesystem>
#include <string>
#include <vector>

#include "base/texts.h"
#include "process_support.h"

using namespace varenzo;

using namespace test_support;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Both paths come from build-time macros; Scripts ends in a slash so a script name can be appended
// directly.
const std::string Python = VARENZO_SYSTEM_PYTHON;
const std::string Scripts = VARENZO_TEST_DIR "/mail/";
const std::string Author = "autore@example.com";
const std::string Sender = "utente@example.org";
// The subject the window starts with, taken from the program's text table; tests compare the sent
// Subject header against it.
const std::string Subject(text(TextId::MailInitialSubject));

// The note text as the mail window hands it over: lines separated by CR LF. It has accents,
// a line longer than a mail line, blanks at a line's end, a lone dot and an equals sign.
const std::string Note = "Buongiorno,\r\n"
                         "la velocità calcolata è più alta del previsto: 1.2 m/s.\r\n" +
                         std::string(30, 'x') + " àèéìòù " + std::string(120, 'y') + "\r\n" +
                         "riga con spazi finali   \r\n" + ".\r\n" + "a=b\r\n" + "Saluti";
// The same text as a mail client shows it.
std::string shownNote() {
    // Dropping every CR turns the CR LF ends into LF, and the added final LF matches a body whose
    // last line is ended, so the last line "Saluti" is expected as "Saluti\n".
    std::string out;
    for (char c : Note) {
        if (c != '\r') {
            out += c;
        }
    }
    return out + "\n";
}

// Splits on LF only, so a CR before it stays in the line and counts in the 78-character checks
// below. Text ending in LF gives no empty last entry, and empty text gives no entries: "a\nb\n"
// yields {"a", "b"}.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// What Python's email package reads in a message file.
struct Parsed {
    // Every output line of the dump script, matched by prefix such as "header ", "address " or
    // "defect".
    std::vector<std::string> facts;
    std::string body;
    // Names and bytes are pushed together, so the same index refers to the same attachment.
    std::vector<std::string> attachmentNames;
    std::vector<std::string> attachmentBytes;
};

// create_directory only returns false when out already exists, so a test that parses several
// messages reuses the same folder.
Parsed parseMessage(const TempDir& dir, const std::string& messageFile) {
    const std::string out = dir / "parsed";
    std::filesystem::create_directory(out);
    ProgramResult r = runProgram({Python, Scripts + "mime_dump.py", messageFile, out}, dir);
    // EXPECT rather than ASSERT, so a failing script still lets the checks that follow report what
    // is missing.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Parsed p;
    p.facts = lines(r.output);
    p.body = readFile(out + "/body.txt");
    for (const auto& fact : p.facts) {
        // A fact reads "attachment N name": 11 is the length of "attachment ", the text up to the
        // next space picks the file attachment-N, and the rest, spaces included, is the name. For
        // "attachment 0 dati.txt" the space is at 12, giving attachment-0 and "dati.txt".
        if (fact.starts_with("attachment ")) {
            std::size_t space = fact.find(' ', 11);
            p.attachmentNames.push_back(fact.substr(space + 1));
            p.attachmentBytes.push_back(
                readFile(out + "/attachment-" + fact.substr(11, space - 11)));
        }
    }
    return p;
}

// Takes the text between "header " (7 characters) and the first colon, in the order the facts list
// them: "header Subject: x" gives "Subject".
std::vector<std::string> headerNames(const Parsed& p) {
    std::vector<std::string> names;
    for (const auto& fact : p.facts) {
        if (fact.starts_with("header ")) {
            names.push_back(fact.substr(7, fact.find(':') - 7));
        }
    }
    return names;
}

// The message as the mail window sends it, and what the window would tell.
MailResult mailAsTheWindowSends(const std::string& address, const std::string& subject,
                                const std::string& note, const std::string& attachment,
                                const char* recipientName = nullptr) {
    return sendAuthorMail({address, subject, note, attachment, recipientName});
}

unsigned long sendAsTheWindowDoes(const std::string& address, const std::string& subject,
                                  const std::string& note, const std::string& attachment,
                                  const char* recipientName = nullptr) {
    // Keeps only the result code, dropping the rest of the result that mailResultText turns into
    // the window's text.
    return mailAsTheWindowSends(address, subject, note, attachment, recipientName).code;
}

// A sendmail that keeps its arguments and standard input in `dir`, then runs `tail`.
std::string captureSendmail(const TempDir& dir, const std::string& tail = "exit 0") {
    // The script writes each argument on its own line to argv and all of standard input to
    // message. Paths go inside single quotes, so the temporary directory must not contain one.
    // tail runs last, so its exit status is the script's.
    const std::string script = dir / "sendmail";
    writeFile(script,
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > '" +
                  dir / "argv" +
                  "'\n"
                  "cat > '" +
                  dir / "message" + "'\n" + tail + "\n",
              true);
    return script;
}

// setenv changes the whole process, so SetUp resets both variables before each test; this keeps a
// test that changes them from affecting the next one.
class MailTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VARENZO_MAIL_FROM", Sender.c_str(), 1);
        ::setenv("VARENZO_SENDMAIL", captureSendmail(dir).c_str(), 1);
    }
    TempDir dir;
};

} // namespace

// Each case sends the note with one attachment, reads it back with the Python parser, and compares
// the name and every byte.
TEST_F(MailTest, AttachmentAndTextReadBackInAMailParser) {
    std::string binary;
    // All 256 byte values three times, NUL and CR included, so any byte the encoding alters is
    // caught.
    for (int i = 0; i < 3 * 256; ++i) {
        binary += static_cast<char>(i % 256);
    }
    // The CR LF text must not be turned into other line ends, the name with accents and double
    // quotes must survive the headers, and the empty file checks a zero-length attachment.
    struct Case {
        std::string fileName;
        std::string bytes;
    } cases[] = {
        {"dati.txt", "riga 1\r\nriga 2\r\n"},
        {"verifica è più \"ovoidale\".bin", binary},
        {"vuoto", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const std::string path = dir / c.fileName;
        writeFile(path, c.bytes);
        ASSERT_EQ(sendAsTheWindowDoes(Author, Subject, Note, path), SUCCESS_SUCCESS);

        // -t makes sendmail take recipients from the headers, and -i keeps a lone dot line, like
        // the one in Note, from ending the message.
        EXPECT_EQ(readFile(dir / "argv"), "-t\n-i\n");
        Parsed p = parseMessage(dir, dir / "message");
        // Address facts put the display name before "|" and the address after it; here the name is
        // empty.
        EXPECT_THAT(p.facts, Contains("address To: |" + Author));
        EXPECT_THAT(p.facts, Contains("address From: |" + Sender));
        EXPECT_THAT(p.facts, Contains("header Subject: " + Subject));
        EXPECT_THAT(p.facts, Contains("header MIME-Version: 1.0"));
        EXPECT_THAT(p.facts, Contains(StartsWith("header Message-ID: <")));
        EXPECT_THAT(p.facts, Contains("date-ok"));
        EXPECT_THAT(p.facts, Contains("type multipart/mixed"));
        EXPECT_THAT(p.facts, Contains("body-charset utf-8"));
        EXPECT_THAT(p.facts, Not(Contains(StartsWith("defect"))));
        // Accents, trailing blanks, the lone dot and the equals sign all survive the transfer
        // encoding.
        EXPECT_EQ(p.body, shownNote());
        ASSERT_EQ(p.attachmentNames.size(), 1u);
        EXPECT_EQ(p.attachmentNames[0], c.fileName);
        EXPECT_EQ(p.attachmentBytes[0], c.bytes);
    }
}

TEST_F(MailTest, WithoutAttachmentTheMessageIsPlainText) {
    ASSERT_EQ(sendAsTheWindowDoes(Author, Subject, Note, ""), SUCCESS_SUCCESS);
    Parsed p = parseMessage(dir, dir / "message");
    // Without a file the message is a single text/plain part rather than multipart/mixed.
    EXPECT_THAT(p.facts, Contains("type text/plain"));
    EXPECT_THAT(p.facts, Contains("body-charset utf-8"));
    EXPECT_THAT(p.facts, Not(Contains(StartsWith("defect"))));
    EXPECT_THAT(p.attachmentNames, IsEmpty());
    EXPECT_EQ(p.body, shownNote());
    // Every line stays within what mail transport guarantees to carry.
    for (const auto& line : lines(readFile(dir / "message"))) {
        // Note has a line well over 78 characters, so this holds only if the body is encoded into
        // shorter lines that still read back as shownNote.
        EXPECT_LE(line.size(), 78u) << line;
    }
}

TEST_F(MailTest, TypedTextCannotAddHeaderLines) {
    // The subject and the name each end with CR LF followed by text shaped like a header line.
    const std::string subject = "Verifica della fognatura ovoidale: velocità più alta del "
                                "previsto nel tratto a valle\r\nBcc: spia@example.com";
    const std::string name = "Ing. Giovanni Battista Dell'Acqua-Pèrego, Ufficio Tecnico "
                             "Comunale\r\nX-Iniettato: 1";
    ASSERT_EQ(sendAsTheWindowDoes(Author, subject, "testo", "", name.c_str()), SUCCESS_SUCCESS);

    const std::string raw = readFile(dir / "message");
    for (const auto& line : lines(raw)) {
        EXPECT_FALSE(line.starts_with("Bcc") || line.starts_with("X-Iniettato")) << line;
        EXPECT_LE(line.size(), 78u) << line;
    }
    Parsed p = parseMessage(dir, dir / "message");
    // Exactly these eight headers in this order, so the typed text added none.
    EXPECT_EQ(headerNames(p), (std::vector<std::string>{
                                  "From", "To", "Subject", "Date", "Message-ID", "MIME-Version",
                                  "Content-Type", "Content-Transfer-Encoding"}));
    // In the subject, CR and LF each show as a space, giving two spaces before "Bcc:"; in the
    // display name they show as one.
    EXPECT_THAT(p.facts, Contains("header Subject: Verifica della fognatura ovoidale: velocità "
                                  "più alta del previsto nel tratto a valle  Bcc: "
                                  "spia@example.com"));
    EXPECT_THAT(p.facts, Contains("address To: Ing. Giovanni Battista Dell'Acqua-Pèrego, "
                                  "Ufficio Tecnico Comunale X-Iniettato: 1|" +
                                  Author));

    // An address with a line break in it is refused before anything runs.
    EXPECT_EQ(sendAsTheWindowDoes(Author + "\r\nBcc: spia@example.com", Subject, "testo", ""),
              MAPI_E_INVALID_RECIPS);
}

TEST_F(MailTest, RecipientClassesBecomeTheirHeaders) {
    // Fields in order: a zero, the class, the display name, the address, a zero and a null
    // pointer. The "SMTP:" prefix, in either case, is dropped from the sent address.
    const MapiRecipDesc recips[] = {
        {0, MAPI_TO, nullptr, "SMTP:a@example.com", 0, nullptr},
        {0, MAPI_CC, "Bianchi", "smtp:b@example.com", 0, nullptr},
        {0, MAPI_BCC, nullptr, "c@example.com", 0, nullptr},
    };
    // Value-initialised, so every field not set here, the file count included, is zero or null.
    MapiMessage message{};
    message.subject = Subject.c_str();
    message.recipCount = 3;
    message.recips = recips;
    ASSERT_EQ(MAPISendMail(0, 0, &message, 0, 0), SUCCESS_SUCCESS);
    Parsed p = parseMessage(dir, dir / "message");
    EXPECT_THAT(p.facts, Contains("address To: |a@example.com"));
    EXPECT_THAT(p.facts, Contains("address Cc: Bianchi|b@example.com"));
    EXPECT_THAT(p.facts, Contains("address Bcc: |c@example.com")); // sendmail -t removes it

    // A class the code does not accept gets MAPI_E_BAD_RECIPTYPE instead of a message.
    const MapiRecipDesc odd{0, 7, nullptr, "a@example.com", 0, nullptr};
    message.recipCount = 1;
    message.recips = &odd;
    EXPECT_EQ(MAPISendMail(0, 0, &message, 0, 0), MAPI_E_BAD_RECIPTYPE);
}

TEST_F(MailTest, FailuresAreReportedAndNothingIsSentHalfway) {
    const std::string large = dir / "large.bin";
    // 4 MiB, far more than a pipe buffers, so the quitter below cannot take in the whole message
    // before it exits.
    writeFile(large, std::string(4 << 20, 'z'));
    std::filesystem::create_directory(dir / "cartella");

    struct Case {
        const char* what;
        std::string sendmail; // a script's last line, or a path to use as the program
        std::string address;
        std::string attachment;
        unsigned long result;
        // True only when the program should start; a missing program, a bad attachment or a bad
        // address must stop the send before anything runs.
        bool sendmailRuns;
    } cases[] = {
        {"sendmail missing", dir / "assente", Author, "", MAPI_E_FAILURE, false},
        {"sendmail exits 1", "exit 1", Author, "", MAPI_E_FAILURE, true},
        {"sendmail killed", "kill -9 $$", Author, "", MAPI_E_FAILURE, true},
        {"attachment missing", "exit 0", Author, dir / "assente.txt", MAPI_E_ATTACHMENT_NOT_FOUND,
         false},
        {"attachment is a folder", "exit 0", Author, dir / "cartella",
         MAPI_E_ATTACHMENT_OPEN_FAILURE, false},
        {"address with a name", "exit 0", "Autore <" + Author + ">", "", MAPI_E_INVALID_RECIPS,
         false},
        {"empty address", "exit 0", "", "", MAPI_E_INVALID_RECIPS, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed each time, so an existing argv proves this case's script ran.
        std::filesystem::remove(dir / "argv");
        // A value starting with "/" is used as the program itself; anything else becomes the last
        // line of a capturing script.
        const bool isPath = c.sendmail.starts_with("/");
        ::setenv("VARENZO_SENDMAIL",
                 (isPath ? c.sendmail : captureSendmail(dir, c.sendmail)).c_str(), 1);
        EXPECT_EQ(sendAsTheWindowDoes(c.address, Subject, Note, c.attachment), c.result);
        EXPECT_EQ(std::filesystem::exists(dir / "argv"), c.sendmailRuns);
    }

    // A sendmail that quits without reading: the write fails, and the program lives on.
    const std::string quitter = dir / "quitter";
    writeFile(quitter, "#!/bin/sh\nexit 0\n", true);
    ::setenv("VARENZO_SENDMAIL", quitter.c_str(), 1);
    // The script exits 0, but that is not success while part of the message was never read.
    EXPECT_EQ(sendAsTheWindowDoes(Author, Subject, Note, large), MAPI_E_FAILURE);

    ::setenv("VARENZO_SENDMAIL", captureSendmail(dir).c_str(), 1);
    ::setenv("VARENZO_MAIL_FROM", "nessuno", 1);
    // "nessuno" is not a plain address, so the sender setting alone makes the send fail.
    EXPECT_EQ(sendAsTheWindowDoes(Author, Subject, Note, ""), MAPI_E_FAILURE);
    EXPECT_EQ(MAPISendMail(0, 0, nullptr, 0, 0), MAPI_E_INVALID_MESSAGE);
}

// Each name must fold into raw lines of at most 78 characters and still read back whole.
TEST_F(MailTest, LongFileNamesAreFoldedIntoPiecesThatReadBack) {
    const std::string path = dir / "dati.txt";
    writeFile(path, "riga\r\n");
    std::string accented;
    // i runs from 0 to 399 and i % 7 == 0 holds 58 times, so the name has 58 × 3 + 342 × 2 = 858
    // bytes before ".dxf".
    for (int i = 0; i < 400; ++i) {
        accented += i % 7 == 0 ? "€" : "è"; // three and two UTF-8 bytes
    }
    for (const std::string& name : {accented + ".dxf", std::string(1200, 'a') + ".txt",
                                    std::string("breve è.txt"), std::string("x")}) {
        // Only the first 20 bytes, to keep the trace readable.
        SCOPED_TRACE(name.substr(0, 20));
        const MapiRecipDesc to{0, MAPI_TO, nullptr, Author.c_str(), 0, nullptr};
        // The fourth field is the path on disk and the fifth the name the message gives the file;
        // they differ here, so the name checked comes from the descriptor.
        const MapiFileDesc file{0, 0, -1, path.c_str(), name.c_str(), nullptr};
        MapiMessage message{};
        message.subject = Subject.c_str();
        message.recipCount = 1;
        message.recips = &to;
        message.fileCount = 1;
        message.files = &file;
        ASSERT_EQ(MAPISendMail(0, 0, &message, 0, 0), SUCCESS_SUCCESS);

        for (const auto& line : lines(readFile(dir / "message"))) {
            EXPECT_LE(line.size(), 78u) << line.substr(0, 100);
        }
        Parsed p = parseMessage(dir, dir / "message");
        EXPECT_THAT(p.facts, Not(Contains(StartsWith("defect"))));
        ASSERT_EQ(p.attachmentNames.size(), 1u);
        EXPECT_EQ(p.attachmentNames[0], name);
        EXPECT_EQ(p.attachmentBytes[0], "riga\r\n");
    }
}

TEST_F(MailTest, ASendmailThatHangsIsKilledAtTheTimeLimit) {
    // One that never reads (the message fills the socket) and one that reads and never exits.
    const std::string message(4 << 20, 'm');
    for (const char* script : {"sleep 600", "cat > /dev/null; sleep 600"}) {
        SCOPED_TRACE(script);
        writeFile(dir / "hangs", std::string("#!/bin/sh\n") + script + "\n", true);
        const auto start = std::chrono::steady_clock::now();
        // 300 ms limit; the 20-second bound shows sendmail was stopped rather than left running
        // its 600-second sleep.
        EXPECT_FALSE(sendWithSendmail(dir / "hangs", message, std::chrono::milliseconds(300)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
    // Within the time it is as before.
    EXPECT_TRUE(
        sendWithSendmail(captureSendmail(dir), "Subject: x\n\ntesto\n", std::chrono::seconds(30)));
    // The capture script saved its standard input, so the message arrived byte for byte.
    EXPECT_EQ(readFile(dir / "message"), "Subject: x\n\ntesto\n");
    EXPECT_EQ(SendmailTimeLimit, std::chrono::seconds(60));
}

TEST_F(MailTest, AnAttachmentAboveTheLimitIsRefusedWithItsOwnMessage) {
    const std::string path = dir / "grande.bin";
    // resize_file extends the empty file to one byte over the limit, so the test needs no 25 MiB
    // write.
    writeFile(path, "");
    std::filesystem::resize_file(path, MaxAttachmentBytes + 1);
    // Removing argv lets the check below prove sendmail never started.
    std::filesystem::remove(dir / "argv");
    const unsigned long result = sendAsTheWindowDoes(Author, Subject, Note, path);
    EXPECT_EQ(result, MAPI_E_ATTACHMENT_TOO_LARGE);
    EXPECT_FALSE(std::filesystem::exists(dir / "argv"));
    EXPECT_EQ(mailResultText({result, ""}),
              "Allegato troppo grande: si possono inviare file fino a 25 MB.");
    // 25u << 20 is 26,214,400 bytes, the "25 MB" of the text.
    EXPECT_EQ(MaxAttachmentBytes, 25u << 20);
    EXPECT_EQ(mailResultText({SUCCESS_SUCCESS, ""}), "Invio effettuato.");
}

// A message counts as sent only when sendmail read all of it and exited 0; any other end is
// told with its cause.
TEST_F(MailTest, EveryFailureSaysWhy) {
    // The folder serves both as a program that cannot start and as an attachment that is not a
    // file.
    std::filesystem::create_directory(dir / "cartella");
    const std::string failed = "Errore durante invio\nil programma di posta ";
    // head -c 10 reads only 10 bytes and exits 0, which fails just as reading nothing does; with
    // exit 75 the text gives the status and what the script wrote to standard error.
    struct Case {
        const char* what;
        std::string sendmail; // a script's body, or a path to use as the program
        std::string address;
        std::string attachment;
        std::string message; // what the window tells; PROGRAM stands for the program's path
    } cases[] = {
        {"missing", dir / "assente", Author, "",
         failed + "PROGRAM non è partito: file o cartella inesistente"},
        {"not a program", dir / "cartella", Author, "",
         failed + "PROGRAM non è partito: permesso negato"},
        {"exits 0 unread", "exit 0", Author, "",
         failed + "PROGRAM è uscito senza leggere tutto il messaggio"},
        {"reads half", "head -c 10 >/dev/null; exit 0", Author, "",
         failed + "PROGRAM è uscito senza leggere tutto il messaggio"},
        {"exit status", "cat >/dev/null; echo 'mail queue full' >&2; exit 75", Author, "",
         failed + "PROGRAM è uscito con lo stato 75: mail queue full"},
        {"signal", "cat >/dev/null; kill -9 $$", Author, "",
         failed + "PROGRAM è stato fermato dal segnale 9"},
        {"attachment missing", "cat >/dev/null", Author, dir / "assente.txt",
         "Errore durante invio\nallegato " + dir / "assente.txt" + ": file o cartella inesistente"},
        {"attachment a folder", "cat >/dev/null", Author, dir / "cartella",
         "Errore durante invio\nallegato " + dir / "cartella" + ": non è un file"},
        {"bad address", "cat >/dev/null", "Autore <" + Author + ">", "",
         "Errore durante invio\nindirizzo non valido: «Autore <" + Author + ">»"},
        {"sent", "cat >/dev/null", Author, "", "Invio effettuato."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A path is used as it is; any other value becomes the body of dir/script, rewritten for
        // each case.
        std::string program = c.sendmail;
        if (!program.starts_with("/")) {
            program = dir / "script";
            writeFile(program, "#!/bin/sh\n" + c.sendmail + "\n", true);
        }
        ::setenv("VARENZO_SENDMAIL", program.c_str(), 1);
        std::string expected = c.message;
        // Only the first "PROGRAM" is replaced, 7 being its length, so the expected text names the
        // real path of the program that ran.
        if (const std::size_t at = expected.find("PROGRAM"); at != std::string::npos) {
            expected.replace(at, 7, program);
        }
        EXPECT_EQ(mailResultText(mailAsTheWindowSends(c.address, Subject, Note, c.attachment)),
                  expected);
    }
    ::setenv("VARENZO_MAIL_FROM", "nessuno", 1);
    // With an invalid sender setting, the text names the variable and quotes its value.
    EXPECT_EQ(mailResultText(mailAsTheWindowSends(Author, Subject, Note, "")),
              "Errore durante invio\nindirizzo del mittente non valido (VARENZO_MAIL_FROM): "
              "«nessuno»");
}

TEST_F(MailTest, TheTypedSubjectIsSentAndAnEmptyOneGivesTheProgramsName) {
    // An empty subject is replaced with the program's name and version; a typed one is sent
    // unchanged.
    for (const auto& [typed, sent] :
         {std::pair<std::string, std::string>{"Domanda sul calcolo", "Domanda sul calcolo"},
          {"", "programma VARENZO 1.0"}}) {
        // The capture script's redirection truncates dir/message, so each parse sees only the
        // latest send.
        ASSERT_EQ(sendAsTheWindowDoes(Author, typed, Note, ""), SUCCESS_SUCCESS);
        Parsed p = parseMessage(dir, dir / "message");
        EXPECT_THAT(p.facts, Contains("header Subject: " + sent));
    }
}

TEST_F(MailTest, ATimeOutAndACancelStopSendmailAndSaySo) {
    writeFile(dir / "hangs", "#!/bin/sh\nsleep 600\n", true);
    // 200 ms limit against a 600-second sleep.
    const SendmailResult late =
        sendWithSendmail(dir / "hangs", "Subject: x\n\ntesto\n", std::chrono::milliseconds(200));
    EXPECT_EQ(late.outcome, SendmailResult::Outcome::TimedOut);
    // The text gives 60 seconds, the value of SendmailTimeLimit, and not the 200 ms passed to this
    // call.
    EXPECT_EQ(sendmailFailureText("sm", late),
              "il programma di posta sm non ha finito entro 60 secondi ed è stato fermato");

    std::atomic<bool> cancel{false};
    // Sets the flag from another thread after 200 ms while sendWithSendmail waits under the full
    // 60-second limit.
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const SendmailResult stopped =
        sendWithSendmail(dir / "hangs", "Subject: x\n\ntesto\n", SendmailTimeLimit, &cancel);
    // Joined before the checks, so the thread never outlives the flag it captures by reference.
    user.join();
    EXPECT_EQ(stopped.outcome, SendmailResult::Outcome::Cancelled);
    // Far under 60 seconds, so the cancel, not the time limit, ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(sendmailFailureText("sm", stopped), "invio annullato");
}

// Only a bare local@domain passes. Display names, lists, line breaks, spaces, leading or doubled
// dots, a domain label starting with a hyphen, an empty label, a pipe sign and non-ASCII letters
// are each refused, while plus signs, hyphens, inner dots and a one-label domain are accepted.
TEST(PlainAddress, AcceptsOnlyABareAddress) {
    struct Case {
        const char* address;
        bool plain;
    } cases[] = {
        {"autore@example.com", true},
        {"nome.cognome+varenzo@studio-tecnico.it", true},
        {"root@localhost", true},
        {"", false},
        {"autore", false},
        {"@example.com", false},
        {"autore@", false},
        {"a@b@example.com", false},
        {"Autore <autore@example.com>", false},
        {"a@example.com, b@example.com", false},
        {"autore@example.com\r\nBcc: x@example.com", false},
        {"a b@example.com", false},
        {".autore@example.com", false},
        {"a..b@example.com", false},
        {"autore@-example.com", false},
        {"autore@example..com", false},
        {"|/bin/sh@example.com", false},
        {"autoré@example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPlainAddress(c.address), c.plain) << c.address;
    }
}

// Sends through a real msmtp to a Python SMTP server on the loopback address, then checks the
// envelope, headers, body and attachment the server stored.
TEST(MailEndToEnd, MsmtpDeliversToALocalSmtpServer) {
    TempDir dir;
    const pid_t sink =
        startProgram({Python, Scripts + "smtp_sink.py", dir / "", "30"}, dir / "sink-output");
    ASSERT_GT(sink, 0);
    std::string port;
    // Polls for the port file up to 500 times, 20 ms apart, about 10 seconds in all, keeping only
    // its first line.
    for (int i = 0; i < 500 && port.empty(); ++i) {
        port = readFile(dir / "port");
        port = port.substr(0, port.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The server is killed and reaped before failing, so no process is left behind.
    if (port.empty()) {
        ::kill(sink, SIGKILL);
        waitForProgram(sink, std::chrono::seconds(5));
        FAIL() << "the SMTP server did not start: " << readFile(dir / "sink-output");
    }

    // The msmtp setup for the local server: no authentication, no TLS, Sender as the sender and a
    // 20-second timeout.
    writeFile(dir / "msmtprc", "defaults\nauth off\ntls off\nsyslog off\n"
                               "account default\nhost 127.0.0.1\nport " +
                                   port + "\nfrom " + Sender + "\ntimeout 20\n");
    // The wrapper execs msmtp with this file and passes on the arguments it receives, -t and -i
    // included.
    writeFile(dir / "sendmail",
              "#!/bin/sh\nexec /usr/bin/msmtp -C '" + dir / "msmtprc" + "' \"$@\"\n", true);
    ::setenv("VARENZO_SENDMAIL", (dir / "sendmail").c_str(), 1);
    ::setenv("VARENZO_MAIL_FROM", Sender.c_str(), 1);
    const std::string attachment = dir / "sezione.dxf";
    writeFile(attachment, "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");

    const unsigned long result = sendAsTheWindowDoes(Author, Subject, Note, attachment);
    // Waited on before the ASSERTs, so the server is reaped even when the send fails and the test
    // returns early.
    const int sinkExit = waitForProgram(sink, std::chrono::seconds(40));
    ASSERT_EQ(result, SUCCESS_SUCCESS);
    ASSERT_EQ(sinkExit, 0) << readFile(dir / "sink-output");

    // The server's envelope file holds the sender and then the recipient, one per line.
    EXPECT_EQ(readFile(dir / "envelope"), Sender + "\n" + Author + "\n");
    Parsed p = parseMessage(dir, dir / "message.eml");
    EXPECT_THAT(p.facts, Contains("header Subject: " + Subject));
    EXPECT_THAT(p.facts, Contains("address To: |" + Author));
    EXPECT_EQ(p.body, shownNote());
    ASSERT_EQ(p.attachmentNames.size(), 1u);
    EXPECT_EQ(p.attachmentNames[0], "sezione.dxf");
    // Compared with the file on disk, so its CR LF line ends must come back unchanged.
    EXPECT_EQ(p.attachmentBytes[0], readFile(attachment));
}
