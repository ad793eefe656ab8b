// The completion and event handlers WebView2 calls back: one COM object per
// callback, around a function. Written by hand because MinGW has no WRL.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

namespace solvane::host::platform::webview2 {

template <typename Interface, typename... Args>
class ComHandler final : public Interface {
 public:
  using Function = std::function<HRESULT(Args...)>;

  // Born with one reference, which the caller gives back with Release once
  // it has handed the handler to the web view.
  static ComHandler* make(const IID& iid, Function function) {
    return new ComHandler(iid, std::move(function));  // NOLINT(cppcoreguidelines-owning-memory)
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;  // NOLINT(cppcoreguidelines-owning-memory)
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

 private:
  ComHandler(const IID& iid, Function function) : iid_(iid), function_(std::move(function)) {}
  ~ComHandler() = default;

  std::atomic<ULONG> references_{1};
  IID iid_;
  Function function_;
};

}  // namespace solvane::host::platform::webview2
