#include <windows.h>

#include <algorithm>

#include "process.h"
#include "text_win32.h"
#include "unique_handle.h"

namespace platform {
namespace {

struct HandleTraits {
  using Handle = HANDLE;
  static HANDLE none() { return nullptr; }
  static void close(HANDLE h) { CloseHandle(h); }
};
using UniqueHandle = Unique<HandleTraits>;

std::wstring quoteArgument(const std::wstring& a) {
  std::wstring q = L"\"";
  for (wchar_t c : a) {
    if (c == L'"') q += L'\\';
    q += c;
  }
  return q + L"\"";
}

// What the pipe holds now, without waiting for more.
void readAvailable(HANDLE pipe, std::string* to) {
  char buf[4096];
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    DWORD n = 0;
    if (!ReadFile(pipe, buf, std::min<DWORD>(available, sizeof buf), &n, nullptr) || n == 0) return;
    to->append(buf, n);
  }
}

}  // namespace

std::optional<ProcessResult> runProcess(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::map<std::string, std::string>& environment,
                                        const std::string& input) {
  // The child's environment: ours, with the changes (names compare without case).
  std::map<std::wstring, std::wstring> env;
  wchar_t* block = GetEnvironmentStringsW();
  for (wchar_t* e = block; *e; e += wcslen(e) + 1) {
    std::wstring entry = e;
    size_t eq = entry.find(L'=', 1);
    if (eq != std::wstring::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : environment) {
    std::wstring wname = widen(name);
    for (auto it = env.begin(); it != env.end();)
      it = _wcsicmp(it->first.c_str(), wname.c_str()) == 0 ? env.erase(it) : std::next(it);
    if (!value.empty()) env[wname] = widen(value);
  }
  std::wstring envBlock;
  for (const auto& [name, value] : env) envBlock += name + L"=" + value + L'\0';
  envBlock += L'\0';

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(&inRead, &inWrite, &inherit, 0)) return std::nullopt;
  UniqueHandle inR(inRead), inW(inWrite);
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) return std::nullopt;
  UniqueHandle outR(outRead), outW(outWrite);
  if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) return std::nullopt;
  UniqueHandle errR(errRead), errW(errWrite);
  for (HANDLE h : {inWrite, outRead, errRead}) SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);

  std::wstring commandLine = quoteArgument(widen(program));
  for (const auto& a : arguments) commandLine += L" " + quoteArgument(widen(a));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = inRead;
  si.hStdOutput = outWrite;
  si.hStdError = errWrite;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(widen(program).c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, &envBlock[0], nullptr, &si, &pi))
    return std::nullopt;
  UniqueHandle process(pi.hProcess), thread(pi.hThread);
  inR.reset();
  outW.reset();
  errW.reset();

  DWORD written = 0;
  WriteFile(inW.get(), input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  inW.reset();
  ProcessResult result;
  // Read until the program ends, not until its pipes do: a process it starts
  // may hold them open for good (Wine hands a GUI program's standard error to
  // the desktop process it starts). Both streams in turn, so a program that
  // fills one pipe never waits on us; once it has ended, all it wrote is in them.
  for (;;) {
    const bool ended = WaitForSingleObject(process.get(), 10) == WAIT_OBJECT_0;
    readAvailable(outR.get(), &result.out);
    readAvailable(errR.get(), &result.err);
    if (ended) break;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  result.exitCode = static_cast<int>(code);
  return result;
}

}  // namespace platform
