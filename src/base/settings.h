#pragma once
// The program's settings. It has no configuration file: each setting is an environment
// variable, and an unset or empty one takes its default. README.md lists them.
#include <string>
#include <vector>

namespace varenzo {

// A control character (a line break, a tab) in a setting is read as a blank; one message a
// setting that holds any, for the program to show when it starts.
std::vector<std::string> settingProblems();

// VARENZO_AUTHOR_EMAIL: the author's address, recipient of the mail window's messages.
std::string authorEmail();
// VARENZO_AUTHOR_NAME: the author's name; empty by default.
std::string authorName();
// VARENZO_SENDMAIL: the program that takes a finished message on its standard input, as
// sendmail does; a path, or a name looked up in PATH.
std::string sendmailProgram();
// VARENZO_MAIL_FROM: the sender's address; by default the user's login at this host.
std::string mailFrom();
// VARENZO_PRINT_PDF: when set, every print job goes to this PDF file instead of a printer.
std::string printPdfFile();

} // namespace varenzo
