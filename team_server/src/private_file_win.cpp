// Owner-only files on Windows: created with the current user as owner and a
// protected access list that grants that user alone, flushed to disk, and
// moved over the old file. A virus scanner or indexer that opens the file for
// a moment makes the move fail with a sharing error: it is tried again.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "private_file.hpp"

namespace solvane::team_server {
namespace {

constexpr int kMoveAttempts = 10;
constexpr DWORD kFirstMoveRetryMs = 20;

struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle owned(HANDLE handle) { return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

// A security descriptor naming the process's user as owner and only grantee.
class OwnerOnly {
 public:
  OwnerOnly() {
    HANDLE raw_token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw_token) == 0) return;
    const Handle token(raw_token);
    DWORD size = 0;
    ::GetTokenInformation(raw_token, TokenUser, nullptr, 0, &size);
    user_.resize(size);
    if (size == 0 || ::GetTokenInformation(raw_token, TokenUser, user_.data(), size, &size) == 0) {
      return;
    }
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid));
    auto* acl = reinterpret_cast<ACL*>(acl_.data());
    ready_ =
        ::InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) != 0 &&
        ::AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) != 0 &&
        ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) != 0 &&
        ::SetSecurityDescriptorOwner(&descriptor_, sid, FALSE) != 0 &&
        ::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) != 0 &&
        // No entry inherited from the folder may widen the list.
        ::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED) != 0;
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  OwnerOnly(const OwnerOnly&) = delete;
  OwnerOnly& operator=(const OwnerOnly&) = delete;

  [[nodiscard]] bool ready() const { return ready_; }
  SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

 private:
  std::vector<std::byte> user_;
  std::vector<std::byte> acl_;
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
  bool ready_ = false;
};

bool write_all(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1U << 30));
    DWORD written = 0;
    if (::WriteFile(file, content.data(), size, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    content.remove_prefix(written);
  }
  return true;
}

// A name beside `path` that no other writer picks: process, instant and a counter.
std::filesystem::path temporary_beside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
          std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(counter++) + L".tmp";
  return temp;
}

bool sharing_error(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

bool move_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  DWORD wait = kFirstMoveRetryMs;
  for (int attempt = 1;; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      return true;
    }
    if (attempt == kMoveAttempts || !sharing_error(::GetLastError())) return false;
    ::Sleep(wait);
    wait *= 2;
  }
}

}  // namespace

bool write_private_file_atomically(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return false;

  OwnerOnly security;
  if (!security.ready()) return false;
  const std::filesystem::path temp = temporary_beside(path);
  Handle file = owned(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, security.attributes(),
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  bool ok = write_all(file.get(), content) && ::FlushFileBuffers(file.get()) != 0;
  ok = ::CloseHandle(file.release()) != 0 && ok;
  if (ok) ok = move_over(temp, path);
  if (!ok) {
    ::DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

bool append_private_file_durably(const std::filesystem::path& path, std::string_view content,
                                 bool& cut_back) {
  cut_back = true;
  OwnerOnly security;
  if (!security.ready()) return false;
  // Readers may look while it grows; nobody else writes to it.
  Handle file =
      owned(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, security.attributes(),
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER before{};
  if (::SetFilePointerEx(file.get(), LARGE_INTEGER{}, &before, FILE_END) == 0) return false;
  bool ok = write_all(file.get(), content) && ::FlushFileBuffers(file.get()) != 0;
  if (!ok) {
    cut_back = ::SetFilePointerEx(file.get(), before, nullptr, FILE_BEGIN) != 0 &&
               ::SetEndOfFile(file.get()) != 0 && ::FlushFileBuffers(file.get()) != 0;
  }
  ok = ::CloseHandle(file.release()) != 0 && ok;
  return ok;
}

}  // namespace solvane::team_server
