// How much memory sending an attachment takes: every allocation of this test program is
// counted, so that the peak while sending can be compared with the attachment's size.
#include "mail/mapi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>

#include "process_support.h"

namespace {

std::atomic<std::size_t> allocated{0};
std::atomic<std::size_t> peak{0};

void* counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t now = allocated += ::malloc_usable_size(p);
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return p;
}

void uncounted(void* p) {
    if (p != nullptr) {
        allocated -= ::malloc_usable_size(p);
        std::free(p);
    }
}

} // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}

using namespace varenzo;
using namespace varenzo::test_support;

TEST(AttachmentMemory, TheMessageHoldsTheAttachmentOnceBesidesItsBase64) {
    TempDir dir;
    const std::string sendmail = dir / "sendmail";
    writeFile(sendmail, "#!/bin/sh\ncat > /dev/null\n", true);
    ::setenv("VARENZO_SENDMAIL", sendmail.c_str(), 1);
    ::setenv("VARENZO_MAIL_FROM", "utente@example.org", 1);
    const std::string path = dir / "disegno.dxf";
    constexpr std::size_t Size = 8 << 20;
    {
        std::string bytes(Size, '\0');
        for (std::size_t i = 0; i < Size; ++i) {
            bytes[i] = static_cast<char>(i * 131 % 251);
        }
        writeFile(path, bytes);
    }

    struct Case {
        std::string attachment;
        unsigned long result;
        double mostTimesTheFile; // peak above the start, in multiples of Size
    } cases[] = {
        // The file once, and the message with it in base64 (4/3, and line ends).
        {path, SUCCESS_SUCCESS, 2.6},
        // Refused before a byte of it is read.
        {dir / "grande.bin", MAPI_E_ATTACHMENT_TOO_LARGE, 0.1},
    };
    writeFile(dir / "grande.bin", "");
    std::filesystem::resize_file(dir / "grande.bin", MaxAttachmentBytes + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attachment);
        const std::size_t start = allocated.load();
        peak = start;
        EXPECT_EQ(sendAuthorMail({"autore@example.com", "oggetto", "testo", c.attachment}).code,
                  c.result);
        EXPECT_LT(static_cast<double>(peak.load() - start), c.mostTimesTheFile * Size);
    }
}
