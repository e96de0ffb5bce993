#pragma once
// Simple MAPI's MAPISendMail, for a system without MAPI: the call composes an Internet
// message from the records and hands it to the local sendmail (the program that the
// VARENZO_SENDMAIL setting names). There is no mail client and so no dialog or log-on. All
// strings are UTF-8; a null pointer stands for an absent value.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace varenzo {

struct MapiRecipDesc {
    unsigned long reserved = 0;
    unsigned long recipClass = 0; // MAPI_ORIG, MAPI_TO, MAPI_CC or MAPI_BCC
    const char* name = nullptr;
    const char* address = nullptr; // a plain address, optionally after "SMTP:"
    unsigned long entryIdSize = 0; // bytes at entryId
    const void* entryId = nullptr;
};

struct MapiFileDesc {
    unsigned long reserved = 0;
    unsigned long flags = 0;
    long position = -1;             // place in the note text; -1 for none
    const char* pathName = nullptr; // the file to attach
    const char* fileName = nullptr; // name the recipient sees; the path's last part when absent
    const void* fileType = nullptr;
};

struct MapiMessage {
    unsigned long reserved = 0;
    const char* subject = nullptr;
    const char* noteText = nullptr; // lines separated by CR LF (LF alone is taken too)
    const char* messageType = nullptr;
    const char* dateReceived = nullptr;
    const char* conversationId = nullptr;
    unsigned long flags = 0;
    const MapiRecipDesc* originator = nullptr; // the sender is the VARENZO_MAIL_FROM setting
    unsigned long recipCount = 0;
    const MapiRecipDesc* recips = nullptr;
    unsigned long fileCount = 0;
    const MapiFileDesc* files = nullptr;
};

using MapiSession = std::uintptr_t;
using MapiWindowHandle = std::uintptr_t;

// Recipient classes.
inline constexpr unsigned long MAPI_ORIG = 0;
inline constexpr unsigned long MAPI_TO = 1;
inline constexpr unsigned long MAPI_CC = 2;
inline constexpr unsigned long MAPI_BCC = 3;

// Flags of MAPISendMail. Every call here is its own session with nothing to log on to, so
// both are accepted and change nothing.
inline constexpr unsigned long MAPI_LOGON_UI = 0x1;
inline constexpr unsigned long MAPI_NEW_SESSION = 0x2;

// Results of MAPISendMail.
inline constexpr unsigned long SUCCESS_SUCCESS = 0;
inline constexpr unsigned long MAPI_E_FAILURE = 2;         // sendmail missing, failed or refused
inline constexpr unsigned long MAPI_E_INVALID_MESSAGE = 3; // no message, or counts without lists
inline constexpr unsigned long MAPI_E_INVALID_RECIPS =
    4;                                                   // no recipient, or one not a plain address
inline constexpr unsigned long MAPI_E_BAD_RECIPTYPE = 5; // a recipient class other than To, Cc, Bcc
inline constexpr unsigned long MAPI_E_ATTACHMENT_NOT_FOUND = 6;    // no file at the path
inline constexpr unsigned long MAPI_E_ATTACHMENT_OPEN_FAILURE = 7; // not a readable regular file
inline constexpr unsigned long MAPI_E_ATTACHMENT_TOO_LARGE = 8;    // above MaxAttachmentBytes

// The largest file that goes as an attachment: mail systems commonly refuse a message much
// larger, and its base64 grows it by a third. A larger file is refused before it is read.
inline constexpr std::uint64_t MaxAttachmentBytes = 25 * 1024 * 1024;

// Sends `message` and waits until sendmail has taken it. The session, window handle, flags and
// reserved value are part of the call's shape and are not needed here.
unsigned long MAPISendMail(MapiSession session, MapiWindowHandle uiParam,
                           const MapiMessage* message, unsigned long flags, unsigned long reserved);

// The mail window's message: one To recipient, "SMTP:" followed by `address`; the file at
// `attachmentPath` when it is not empty. An empty subject sends the program's name.
struct AuthorMail {
    std::string address;
    std::string subject;
    std::string noteText; // lines separated by CR LF
    std::string attachmentPath;
    const char* recipientName = nullptr; // the window gives none
};

// What MAPISendMail answered, and why it failed, naming the file, the address or the program
// and its complaint.
struct MailResult {
    unsigned long code = MAPI_E_FAILURE;
    std::string reason;
};

// Sends the mail window's message as MAPISendMail does; setting `cancel` from another thread
// stops sendmail.
MailResult sendAuthorMail(const AuthorMail& mail, const std::atomic<bool>* cancel = nullptr);

// What the mail window tells the user after sendAuthorMail gave `result`.
std::string mailResultText(const MailResult& result);

} // namespace varenzo
