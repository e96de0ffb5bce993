#include "mail/mapi.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_read.h"
#include "base/settings.h"
#include "base/texts.h"
#include "mail/mail_message.h"
#include "mail/mail_transport.h"

namespace varenzo {

namespace {

std::string text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

// The address without its "SMTP:" address type, which mail systems other than MAPI do not know.
std::string_view withoutAddressType(std::string_view address) {
    const std::string_view prefix = texts::MailAddressPrefix;
    if (address.size() < prefix.size()) {
        return address;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(address[i])) != prefix[i]) {
            return address;
        }
    }
    return address.substr(prefix.size());
}

// Why the call failed, for the user: set by the steps below when they refuse.
using Reason = std::string;

unsigned long addRecipient(const MapiRecipDesc& recip, MailMessage& mail, Reason& reason) {
    std::string address(withoutAddressType(text(recip.address)));
    if (!isPlainAddress(address)) {
        reason = std::string(varenzo::text(TextId::MailBadAddress)) + "«" + address + "»";
        return MAPI_E_INVALID_RECIPS;
    }
    MailAddress entry{text(recip.name), address};
    switch (recip.recipClass) {
    case MAPI_TO:
        mail.to.push_back(entry);
        return SUCCESS_SUCCESS;
    case MAPI_CC:
        mail.cc.push_back(entry);
        return SUCCESS_SUCCESS;
    case MAPI_BCC:
        mail.bcc.push_back(entry);
        return SUCCESS_SUCCESS;
    default:
        return MAPI_E_BAD_RECIPTYPE;
    }
}

unsigned long addAttachment(const MapiFileDesc& file, MailMessage& mail, Reason& reason) {
    const std::string path = text(file.pathName);
    if (path.empty()) {
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    }
    FileRead contents = readRegularFile(path, MaxAttachmentBytes);
    if (contents.status != FileReadStatus::Read) {
        reason = std::string(varenzo::text(TextId::MailAttachment)) + readRefusal(path, contents);
    }
    switch (contents.status) {
    case FileReadStatus::Read:
        break;
    case FileReadStatus::Missing:
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    case FileReadStatus::TooLarge:
        reason = varenzo::text(TextId::MailAttachmentTooLarge);
        return MAPI_E_ATTACHMENT_TOO_LARGE;
    case FileReadStatus::NotRegular:
    case FileReadStatus::Failed:
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    }
    std::string name = text(file.fileName);
    if (name.empty()) {
        name = std::filesystem::path(path).filename().string();
    }
    mail.attachments.push_back({name, std::move(contents.bytes)});
    return SUCCESS_SUCCESS;
}

// MAPISendMail, telling why it failed in `reason` and stopping sendmail when `cancel` is set.
unsigned long sendMail(const MapiMessage* message, Reason& reason,
                       const std::atomic<bool>* cancel) {
    if (message == nullptr || (message->recipCount > 0 && message->recips == nullptr) ||
        (message->fileCount > 0 && message->files == nullptr)) {
        return MAPI_E_INVALID_MESSAGE;
    }
    if (message->recipCount == 0) {
        return MAPI_E_INVALID_RECIPS;
    }
    MailMessage mail;
    mail.from = mailFrom();
    if (!isPlainAddress(mail.from)) {
        reason = std::string(varenzo::text(TextId::MailBadSender)) + "«" + mail.from + "»";
        return MAPI_E_FAILURE;
    }
    for (unsigned long i = 0; i < message->recipCount; ++i) {
        if (unsigned long result = addRecipient(message->recips[i], mail, reason);
            result != SUCCESS_SUCCESS) {
            return result;
        }
    }
    for (unsigned long i = 0; i < message->fileCount; ++i) {
        if (unsigned long result = addAttachment(message->files[i], mail, reason);
            result != SUCCESS_SUCCESS) {
            return result;
        }
    }
    mail.subject = text(message->subject);
    mail.body = text(message->noteText);
    const std::string program = sendmailProgram();
    const SendmailResult sent =
        sendWithSendmail(program, composeMailMessage(mail), SendmailTimeLimit, cancel);
    reason = sendmailFailureText(program, sent);
    return sent ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

} // namespace

unsigned long MAPISendMail(MapiSession, MapiWindowHandle, const MapiMessage* message, unsigned long,
                           unsigned long) {
    Reason ignored;
    return sendMail(message, ignored, nullptr);
}

MailResult sendAuthorMail(const AuthorMail& mail, const std::atomic<bool>* cancel) {
    const std::string address = std::string(texts::MailAddressPrefix) + mail.address;
    MapiRecipDesc originator{0, MAPI_ORIG, "", nullptr, 0, nullptr};
    MapiRecipDesc recipient{0, MAPI_TO, mail.recipientName, address.c_str(), 0, nullptr};
    MapiFileDesc file{0, 0, -1, mail.attachmentPath.c_str(), nullptr, nullptr};
    const bool attached = !mail.attachmentPath.empty();
    MapiMessage message{}; // reserved, flags and the absent texts stay 0 and null
    // The subject typed; the program's name when none was.
    const std::string subject = mail.subject.empty()
                                    ? std::string(varenzo::text(TextId::MailInitialSubject))
                                    : mail.subject;
    message.subject = subject.c_str();
    message.noteText = mail.noteText.c_str();
    message.originator = &originator;
    message.recipCount = 1;
    message.recips = &recipient;
    message.fileCount = attached ? 1 : 0;
    message.files = attached ? &file : nullptr;
    MailResult result;
    result.code = sendMail(&message, result.reason, cancel);
    return result;
}

std::string mailResultText(const MailResult& result) {
    if (result.code == SUCCESS_SUCCESS) {
        return std::string(varenzo::text(TextId::MailSent));
    }
    if (result.code == MAPI_E_ATTACHMENT_TOO_LARGE) {
        return std::string(varenzo::text(TextId::MailAttachmentTooLarge));
    }
    const std::string failed(varenzo::text(TextId::MailFailed));
    return result.reason.empty() ? failed : failed + "\n" + result.reason;
}

} // namespace varenzo
