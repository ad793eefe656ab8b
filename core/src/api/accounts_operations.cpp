// Operations of accounts and access: the QR code of an invitation link.
#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/accounts/qr.hpp"

namespace solvane::api {
namespace {

constexpr int kDefaultQrSize = 220;

}  // namespace

void add_accounts_operations(OperationTable& table) {
  table.emplace_back("encode_qr_svg", [](const Json& a) {
    return Json(accounts::encode_qr_svg(text_arg(a, 0),
                                        static_cast<int>(number_arg(a, 1, kDefaultQrSize))));
  });
}

}  // namespace solvane::api
