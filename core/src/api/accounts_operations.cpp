// Operations of accounts and access: roles and permissions, invitations and
// their message, the QR code of an invitation link.
#include <cmath>

#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/accounts/credential_hash.hpp"
#include "solvane/accounts/invitations.hpp"
#include "solvane/accounts/qr.hpp"
#include "solvane/accounts/roles.hpp"
#include "solvane/accounts/team_lists.hpp"

namespace solvane::api {
namespace {

// Side length given as the fallback of encode_qr_svg's second argument when that argument is
// absent.
constexpr int kDefaultQrSize = 220;

// One camelCase key per permission flag.
Json permissions_to_json(const accounts::Permissions& p) {
  return Json{{"peutEcrire", p.peut_ecrire},
              {"peutSupprimer", p.peut_supprimer},
              {"peutGererEquipe", p.peut_gerer_equipe},
              {"peutGererParametres", p.peut_gerer_parametres},
              {"peutVoirAudit", p.peut_voir_audit}};
}

// A missing or non-string member reads as empty, so an invitation with odd members still decodes
// without throwing.
std::string text_member(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Json invitation_to_json(const accounts::Invitation& i) {
  return Json{{"code", i.code},
              {"collaborateur_id", i.collaborateur_id},
              {"identifiant", i.identifiant},
              {"nom_complet", i.nom_complet},
              {"telephone_whatsapp", i.telephone_whatsapp},
              {"lien_local", i.lien_local},
              {"cree_le", i.cree_le},
              {"expire_le", i.expire_le},
              {"expire_le_ms", i.expire_le_ms},
              {"statut", i.statut}};
}

// Decodes argument i field by field; unknown members are ignored, and expire_le_ms is read through
// a double, truncated toward zero and set to 0 when missing or not numeric.
accounts::Invitation invitation_arg(const Json& args, std::size_t i) {
  const Json& j = object_arg(args, i);
  accounts::Invitation inv;
  inv.code = text_member(j, "code");
  inv.collaborateur_id = text_member(j, "collaborateur_id");
  inv.identifiant = text_member(j, "identifiant");
  inv.nom_complet = text_member(j, "nom_complet");
  inv.telephone_whatsapp = text_member(j, "telephone_whatsapp");
  inv.lien_local = text_member(j, "lien_local");
  inv.cree_le = text_member(j, "cree_le");
  inv.expire_le = text_member(j, "expire_le");
  const auto ms = j.find("expire_le_ms");
  inv.expire_le_ms =
      ms != j.end() && ms->is_number() ? static_cast<std::int64_t>(ms->get<double>()) : 0;
  inv.statut = text_member(j, "statut");
  return inv;
}

// NaN and infinities are refused; a finite value is truncated toward zero, so 1500.9 becomes 1500.
std::int64_t instant_arg(const Json& args, std::size_t i) {
  const double ms = number_arg(args, i);
  if (!std::isfinite(ms)) throw BadArgument("L'instant donné n'est pas un nombre fini.");
  return static_cast<std::int64_t>(ms);
}

std::uint32_t draw_arg(const Json& args, std::size_t i) {
  const double draw = number_arg(args, i);
  // Written as a negated range so NaN, which fails every comparison, is refused too; a fractional
  // draw is truncated, 7.8 giving 7.
  if (!(draw >= 0 && draw <= 4'294'967'295.0)) {
    throw BadArgument("Le tirage aléatoire doit être un entier de 32 bits.");
  }
  return static_cast<std::uint32_t>(draw);
}

}  // namespace

// Each lambda receives the whole positional argument list and signals bad input by throwing
// BadArgument, whose French message call_json returns as the failure text.
void add_accounts_operations(OperationTable& table) {
  // The credential hash of pages without WebCrypto; a count outside 1..2^32-1 is refused.
  table.emplace_back("pbkdf2_sha256", [](const Json& a) {
    const double count = number_arg(a, 2);
    // The floor test refuses fractions such as 1000.5; the range test, negated, also refuses NaN.
    if (!(count >= 1 && count <= 4294967295.0) || std::floor(count) != count) {
      throw BadArgument("Le nombre d'itérations doit être un entier positif.");
    }
    const auto hex = accounts::pbkdf2_sha256_hex(text_arg(a, 0), text_arg(a, 1), static_cast<std::uint32_t>(count));
    // An empty result from the hash means the salt could not be read.
    if (!hex) throw BadArgument("Le sel du compte est illisible.");
    return Json(*hex);
  });
  table.emplace_back("permissions_for_role", [](const Json& a) {
    return permissions_to_json(accounts::permissions_for_role(text_arg(a, 0)));
  });
  table.emplace_back("role_label", [](const Json& a) {
    return Json(std::string(accounts::role_label(text_arg(a, 0))));
  });
  table.emplace_back("generate_invitation_code", [](const Json& a) {
    return Json(accounts::generate_invitation_code(draw_arg(a, 0)));
  });
  // [compte_id, identifiant, nom_complet, telephone_whatsapp, base address, now_ms, 32-bit draw]
  table.emplace_back("create_invitation", [](const Json& a) {
    // Arguments 0 to 3 fill the collaborator in order; argument 4 is the base address.
    const accounts::Collaborator collaborator{text_arg(a, 0), text_arg(a, 1), text_arg(a, 2),
                                              text_arg(a, 3)};
    return invitation_to_json(accounts::create_invitation(collaborator, text_arg(a, 4),
                                                          instant_arg(a, 5), draw_arg(a, 6)));
  });
  table.emplace_back("join_link", [](const Json& a) {
    return Json(accounts::join_link(text_arg(a, 0), text_arg(a, 1)));
  });
  // [invitation, typed code, now_ms] → {valide} or {valide, raison}
  table.emplace_back("check_invitation", [](const Json& a) {
    const auto reason =
        accounts::check_invitation(invitation_arg(a, 0), text_arg(a, 1), instant_arg(a, 2));
    // No reason means the invitation is valid.
    if (!reason) return Json{{"valide", true}};
    return Json{{"valide", false}, {"raison", *reason}};
  });
  // [list, invitation] → the list with the invitation in front, cut to its limit.
  table.emplace_back("with_invitation", [](const Json& a) {
    // The list's elements are copied into a vector; the invitation must be an object.
    const Json& list = array_arg(a, 0);
    return Json(
        accounts::with_invitation(std::vector<Json>(list.begin(), list.end()), object_arg(a, 1)));
  });
  // [owner's list, team server's list] → the owner's list with what only a phone changes.
  table.emplace_back("merge_team_accounts", [](const Json& a) {
    // The raw arguments are passed unchecked: the merge itself returns an empty list when the
    // owner's argument is not an array.
    return accounts::merge_team_accounts(arg(a, 0), arg(a, 1));
  });
  table.emplace_back("merge_team_invitations", [](const Json& a) {
    return accounts::merge_team_invitations(arg(a, 0), arg(a, 1));
  });
  // [invitation, now_ms] → true when its expiry is unreadable, zero or past.
  table.emplace_back("invitation_expired", [](const Json& a) {
    // Without an instant every invitation would look valid: refused instead.
    if (!arg(a, 1).is_number()) throw BadArgument("L'instant donné n'est pas un nombre fini.");
    // instant_arg still refuses a number that is not finite.
    return Json(accounts::invitation_expired(arg(a, 0), instant_arg(a, 1)));
  });
  // [application name, invitation, Wi-Fi name, owner's full name, local offset in minutes]
  table.emplace_back("build_invitation_message", [](const Json& a) {
    // The offset in minutes is truncated toward zero to an int.
    return Json(accounts::build_invitation_message(text_arg(a, 0), invitation_arg(a, 1),
                                                   text_arg(a, 2), text_arg(a, 3),
                                                   static_cast<int>(number_arg(a, 4))));
  });
  table.emplace_back("encode_qr_svg", [](const Json& a) {
    // The text is argument 0; a given size is truncated to an int.
    return Json(accounts::encode_qr_svg(text_arg(a, 0),
                                        static_cast<int>(number_arg(a, 1, kDefaultQrSize))));
  });
}

}  // namespace solvane::api
