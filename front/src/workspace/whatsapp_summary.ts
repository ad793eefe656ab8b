// The WhatsApp text of one record: a bold title line, then "- label : value" lines.
import { display_rows, is_amount_field, type ModuleDef, type RecordValues } from '../core';

const CONNECTORS = new Set(['au', 'aux', 'de', 'du', 'des', "d'", "l'", 'la', 'le', 'les', 'et', 'ou', 'en', 'à', 'pour', 'par', 'sur', 'avec']);

export function summary_label(cle: string, libelle: string): string {
  if (/km|kilom/i.test(`${cle} ${libelle}`) && !/prix/i.test(libelle)) return 'Kilométrage';
  let label = libelle.replace(/\([^)]*\)/g, ' ').replace(/\s+/g, ' ').trim();
  label = label.replace(/[\s/&,:;…-]+$|\.\.\.$/u, '').trim();
  const words = label.split(' ');
  if (words.length > 1 && CONNECTORS.has((words[words.length - 1] ?? '').toLowerCase())) words.pop();
  return words.join(' ').replace(/[\s/&,:;…-]+$/u, '').trim();
}

export function whatsapp_summary(module: ModuleDef, record: RecordValues, organisation: string, currency: string): string {
  const shown = display_rows(module.champs, [record], currency)[0] ?? [];
  const lines = [`*${organisation} — ${module.objetCentral}*`];
  module.champs.forEach((f, i) => {
    const raw = record[f.cle];
    const blank = raw === undefined || raw === null || String(raw).trim() === '';
    if (is_amount_field(f.cle, f.type) || !blank) lines.push(`- ${summary_label(f.cle, f.libelle)} : ${shown[i] ?? ''}`);
  });
  return lines.join('\n');
}
