/*
 * Builds a one-record A4 card with one label/value pair per module field. It decides whether the
 * document is financial by searching for money words in the module and the title. For a financial
 * card it writes out one positive amount in words, chosen from a list of preferred keys and then
 * from any amount field in field order. record_reference supplies the card's reference and is also
 * used by record_table.
 */
#include "solvane/documents/record_card.hpp"

#include <cmath>

#include "solvane/modules/amounts.hpp"
#include "solvane/modules/wording.hpp"
#include "solvane/text.hpp"

namespace solvane::documents {
namespace {

// A value longer than this takes a row of its own on the card.
constexpr std::size_t kLongValueCharacters = 48;
// This is the number of code points of the id kept when no first column gives a reference.
constexpr std::size_t kIdReferenceCharacters = 8;

// Words that make a document a receipt, an invoice, a payment...
constexpr std::string_view kFinancialWords[] = {
    "contrat", "reçu",         "recu",      "quittance", "facture",  "vente",        "versement",
    "caisse",  "encaissement", "paiement",  "paie",      "bulletin", "cotisation",   "loyer",
    "acompte", "solde",        "décharge",  "decharge",  "indemnit", "contribution", "honoraire",
    "devis",   "commande",     "règlement", "reglement"};

// The amounts a financial card reads first, in this order.
constexpr std::string_view kPreferredAmountKeys[] = {
    "montant_total", "montant_verse",   "montant_mvt", "cout_total",
    "net_a_payer",   "montant_attendu", "montant"};

// Accepts only a finite number above zero. Blanks, zero, negatives and text that does not convert
// all yield nullopt.
std::optional<double> positive_amount(const Record& record, std::string_view key) {
  const auto n = value_as_number(record.get(key));
  if (n && std::isfinite(*n) && *n > 0) return n;
  return std::nullopt;
}

}  // namespace

// Matches substrings in the lowercased text formed by joining the module subject, the title and
// the table name. So "cotisation" in a title such as "Reçu de cotisation" is enough, and
// "indemnit" covers any word that contains it.
bool is_financial_document(const modules::ModuleDef& module, std::string_view title) {
  const std::string words =
      text::to_lower(module.objet_central + " " + std::string(title) + " " + module.table);
  for (std::string_view w : kFinancialWords) {
    if (words.find(w) != std::string::npos) return true;
  }
  return false;
}

// A preferred key counts only if the module declares that field. In the tests, a zero
// montant_verse falls through to montant_attendu, giving "Vingt mille francs CFA".
std::optional<double> amount_to_write_out(const modules::ModuleDef& module, const Record& record) {
  for (std::string_view key : kPreferredAmountKeys) {
    if (module.field(key) == nullptr) continue;
    if (auto amount = positive_amount(record, key)) return amount;
  }
  // The fallback scans every amount field in declaration order. The first positive value wins.
  for (const auto& f : module.champs) {
    if (!modules::is_amount_field(f.cle, f.type)) continue;
    if (auto amount = positive_amount(record, f.cle)) return amount;
  }
  return std::nullopt;
}

std::optional<std::string> record_reference(const modules::ModuleDef& module,
                                            const Record& record) {
  if (!module.colonnes.empty()) {
    const std::string first = value_as_text(record.get(module.colonnes.front()));
    // A first column that is only spaces is skipped. A non-blank value is returned untrimmed.
    if (!text::trim(first).empty()) return first;
  }
  const std::string id = value_as_text(record.get("id"));
  if (text::trim(id).empty()) return std::nullopt;
  // For example, the id "0f8b2c1e-aaaa" becomes "0f8b2c1e".
  return first_characters(id, kIdReferenceCharacters);
}

A4Document record_card(const modules::ModuleDef& module, const Record& record,
                       const Structure& structure, std::string_view currency,
                       std::string_view today, Orientation orientation, std::string_view title) {
  A4Document doc;
  // An empty title falls back to the module's subject. The financial test below then sees that
  // fallback.
  doc.titre = title.empty() ? module.objet_central : std::string(title);
  doc.sous_titre = module.nom + " — Document officiel " + std::string(geometry(orientation).label);
  doc.reference = record_reference(module, record);
  doc.date_document = std::string(today);
  doc.structure = structure;
  doc.signable = true;
  doc.orientation = orientation;

  // Labels are parallel to champs, so they are indexed by the same i.
  const auto labels = modules::optimise_labels(module.champs, currency);
  for (std::size_t i = 0; i < module.champs.size(); ++i) {
    const auto& f = module.champs[i];
    std::string valeur = modules::display_value(f, record.get(f.cle), currency);
    // Length is counted in characters, so 49 characters take a full row but 48 do not. Textarea
    // fields always take a full row.
    const bool long_value = text::length(valeur) > kLongValueCharacters;
    doc.paires_fiche.push_back(CardPair{
        .libelle = labels[i].label.empty() ? f.libelle : labels[i].label,
        .valeur = std::move(valeur),
        .est_montant = modules::is_amount_field(f.cle, f.type),
        .pleine_largeur = f.type == "textarea" || long_value,
    });
  }

  if (is_financial_document(module, doc.titre)) {
    if (const auto amount = amount_to_write_out(module, record)) {
      doc.mention_somme_en_lettres = modules::amount_in_words(*amount, currency);
    }
  }
  return doc;
}

}  // namespace solvane::documents
