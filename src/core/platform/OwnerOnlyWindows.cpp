#include <qt_windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <QDir>
#include <string>

#include "platform/OwnerOnly.h"

namespace qs {

namespace {

// This process's user as an SID string; empty when Windows cannot say.
std::wstring userSid() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  std::wstring text;
  wchar_t* sid = nullptr;
  if (::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
    text = sid;
    ::LocalFree(sid);
  }
  ::CloseHandle(token);
  return text;
}

}  // namespace

bool restrictToOwner(const QString& path) {
  // Full control for this user, who made the file, SYSTEM (SY) and the
  // Administrators (BA); protected (P): the folder's entries are not taken.
  const std::wstring user = userSid();
  if (user.empty()) return false;
  const std::wstring sddl = L"D:P(A;;FA;;;" + user + L")(A;;FA;;;SY)(A;;FA;;;BA)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
    return false;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  bool done = false;
  if (::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) && present) {
    std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    done = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                   DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
  }
  ::LocalFree(descriptor);
  return done;
}

}  // namespace qs
