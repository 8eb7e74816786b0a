#pragma once
// The addresses Tondrel hands to the host and to the browser.
#include <string>

namespace tondrel {

// RFC 3986 percent-encoding: unreserved characters (letters, digits, "-._~")
// stay, every other byte becomes %XX.
std::string percentEncode(const std::string& text);

// The learning portal's guide page: Czech for the host language 2, else
// English; hostText (the host's entitlement text) goes in encoded.
std::string guidePageAddress(int userLanguage, const std::string& hostText);

std::string shopPageAddress();

// The link a page message carries: its data without the first and the last
// character. Empty unless that is an absolute http or https address, since
// the page is remote content and the shell would open any file or program.
std::string linkInPageMessage(const std::string& data);

// Lets the user's browser open the address; a failure is not reported.
void openInBrowser(const std::string& address);

}  // namespace tondrel
