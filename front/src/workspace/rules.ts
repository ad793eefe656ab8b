// Typed facade over the rules core for the records workspace: list texts,
// CSV files and the adaptive form layout. Each call answers for a whole list.
import { callCore, type FieldDef, type FieldValue, type Json, type RecordValues } from '../core';

export type BadgeColourName = 'vert' | 'orange' | 'rouge' | 'gris' | 'bleu';
export type Alignment = 'gauche' | 'centre' | 'droite';

export interface BadgeColour {
  couleur: BadgeColourName;
  /** Background colour; the text is `texte`, always white. */
  fond: string;
  texte: string;
}

export interface ListColumn {
  cle: string;
  /** The field's label on the desktop table, its short header on the phone list. */
  entete: string;
  alignement: Alignment;
  montant: boolean;
}

export interface ListCell {
  texte: string;
  /** The full text, when the cell shows a shortened one. */
  infobulle?: string;
  badge?: BadgeColourName;
}

export interface ListRow {
  id: string;
  /** Record label: action sheet, deletion wording, row check box. */
  libelle: string;
  exemple: boolean;
  cellules: ListCell[];
}

export interface ListView {
  /** "3 éléments (exemples) · Lecture seule". */
  compte: string;
  indicateurs: { libelle: string; valeur: string }[];
  colonnes: ListColumn[];
  lignes: ListRow[];
  /** Phone list only: "Total (n)" then the sum of each amount column ("" elsewhere). */
  totaux: string[] | null;
  couleurs: Record<BadgeColourName, string>;
  texteBadge: string;
}

export interface ListViewOptions {
  currency?: string;
  /** The role's `peutEcrire`; the count line says " · Lecture seule" without it. */
  canWrite?: boolean;
  /** Phone list (window narrower than 640 px, alignment mode off) or desktop table. */
  phone?: boolean;
}

export type WidthProfile = 'pleine_largeur' | 'etendu' | 'genereux' | 'modere' | 'compact';
export type PhoneWidth = 'full' | 'half' | 'third';

export interface FieldLayout {
  cle: string;
  profil: WidthProfile;
  poids: number;
  rangee: number;
  pourcentage: number;
  largeurTelephone: PhoneWidth;
}

export interface FormLayout {
  champs: FieldLayout[];
  dimensions: {
    /** Windows narrower than this use the phone widths. */
    telephoneSousPx: number;
    /** From this width each field takes its percentage of the row; below, the full width. */
    rangeesDesPx: number;
    /** Narrower phones give a third-width field the full width. */
    tiersDesPx: number;
    gouttierePx: number;
    ecartRangeesPx: number;
  };
  champManquant: {
    profil: WidthProfile;
    rangee: number;
    pourcentage: number;
    pourcentageCreationRapide: number;
  };
}

export interface CsvExport {
  nomFichier: string;
  typeMime: string;
  /** The whole file text, byte order mark first. */
  contenu: string;
  lignes: number;
}

export interface CsvSetAside {
  /** The file line the row starts on, from 1. */
  ligne: number;
  raison: string;
}

export interface CsvImport {
  /** New records in file order, ready for `submit_record`. */
  enregistrements: RecordValues[];
  /** Rows with a value that cannot be stored: not imported, named in the final message. */
  ecartees: CsvSetAside[];
  /** The field key each header cell names, or null when it names none. */
  colonnes: (string | null)[];
  /** Set when nothing can be imported; shown as the info message. */
  erreur?: string;
}

function typed<T>(name: string, args: readonly Json[]): T {
  return callCore(name, args) as unknown as T;
}

function fieldJson(field: FieldDef): Json {
  return field as unknown as Json;
}

// --- List

export function short_header(field: FieldDef): string {
  return typed('short_header', [fieldJson(field)]);
}

export function short_status(status: string): string {
  return typed('short_status', [status]);
}

export function badge_colour(status: string): BadgeColour {
  return typed('badge_colour', [status]);
}

export function record_label(record: RecordValues): string {
  return typed('record_label', [record]);
}

/** Labels of every record, for a suggestion list. */
export function record_labels(records: readonly RecordValues[]): string[] {
  return typed('record_labels', [[...records]]);
}

export function phone_columns(moduleId: string): ListColumn[] {
  return typed('phone_columns', [moduleId]);
}

interface FieldChoice {
  keys: ReadonlySet<string>;
  prefixes: readonly string[];
  /** Whether a field is sent, decided once per field name. */
  sent: Map<string, boolean>;
  /** Each record's slim copy, kept while the record object lives. */
  slimmed: WeakMap<RecordValues, RecordValues>;
}
const choices = new Map<string, FieldChoice>();

/** The fields an operation reads ("list_view_fields", "list_summary_fields"), asked of the core once. */
function field_choice(operation: string, args: readonly Json[]): FieldChoice {
  const key = JSON.stringify([operation, ...args]);
  let found = choices.get(key);
  if (found === undefined) {
    const f = typed<{ cles: string[]; prefixes: string[] }>(operation, args);
    found = { keys: new Set(f.cles), prefixes: f.prefixes, sent: new Map(), slimmed: new WeakMap() };
    choices.set(key, found);
  }
  return found;
}

/**
 * The records with only the fields `choice` names, in their own order:
 * thousands of records cross to the core, and every field left out is text
 * neither side has to write or read. A record's copy is made once: stored
 * records are never changed in place, a change brings a new object.
 */
function slim(choice: FieldChoice, records: readonly RecordValues[]): RecordValues[] {
  const { keys, prefixes, sent, slimmed } = choice;
  const sends = (k: string): boolean => {
    let yes = sent.get(k);
    if (yes === undefined) {
      yes = keys.has(k) || prefixes.some((p) => k.startsWith(p));
      sent.set(k, yes);
    }
    return yes;
  };
  return records.map((r) => {
    let out = slimmed.get(r);
    if (out === undefined) {
      out = {};
      for (const k in r) if (sends(k)) out[k] = r[k]!;
      slimmed.set(r, out);
    }
    return out;
  });
}

/** Count line, key figures and every row's texts of the listed records, in list order. */
export function list_view(
  moduleId: string,
  listed: readonly RecordValues[],
  { currency = 'FCFA', canWrite = true, phone = false }: ListViewOptions = {},
): ListView {
  const sent = slim(field_choice('list_view_fields', [moduleId]), listed);
  return typed('list_view', [moduleId, sent, currency, canWrite, phone]);
}

/** The parts of the list view that follow which records are listed. */
export type ListSummary = Pick<ListView, 'compte' | 'indicateurs' | 'totaux'>;

/** Count line, key figures and phone totals of the listed records. */
export function list_summary(
  moduleId: string,
  listed: readonly RecordValues[],
  { currency = 'FCFA', canWrite = true, phone = false }: ListViewOptions = {},
): ListSummary {
  const choice = field_choice('list_summary_fields', [moduleId, phone]);
  // Records alike in the fields the summary reads cross once, with their count:
  // a long register repeats the same statuses and amounts.
  const distinct: RecordValues[] = [];
  const counts: number[] = [];
  const at = new Map<string, number>();
  for (const r of slim(choice, listed)) {
    const key = summary_key(r);
    const i = at.get(key);
    if (i === undefined) {
      at.set(key, distinct.length);
      distinct.push(r);
      counts.push(1);
    } else {
      counts[i]! += 1;
    }
  }
  return typed('list_summary', [moduleId, distinct, currency, canWrite, phone, counts]);
}

const summaryKeys = new WeakMap<RecordValues, string>();
function summary_key(slimmed: RecordValues): string {
  let key = summaryKeys.get(slimmed);
  if (key === undefined) summaryKeys.set(slimmed, (key = JSON.stringify(slimmed)));
  return key;
}

// --- CSV

export function csv_export(
  moduleId: string,
  listed: readonly RecordValues[],
  today: string,
): CsvExport {
  return typed('csv_export', [moduleId, [...listed], today]);
}

/** "<n> ligne(s) CSV exportée(s). " and the file output's message, or that message alone. */
export function csv_export_message(lines: number, outputMessage: string, saved: boolean): string {
  return typed('csv_export_message', [lines, outputMessage, saved]);
}

/** New records from the bytes of a picked file; `nowMs` and `today` feed the automatic values. */
export function csv_import(
  moduleId: string,
  bytes: Uint8Array,
  nowMs: number,
  today: string,
): CsvImport {
  return typed('csv_import', [moduleId, base64OfBytes(bytes), nowMs, today]);
}

/** "<k> ligne(s) importée(s) depuis le fichier CSV.", then the rows set aside. */
export function csv_import_message(saved: number, setAside: readonly CsvSetAside[] = []): string {
  return typed('csv_import_message', [saved, setAside as unknown as Json]);
}

// The core checks the file's own bytes (UTF-8 or not), so they cross as base64.
function base64OfBytes(bytes: Uint8Array): string {
  const chunk = 0x8000;
  let binary = '';
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}

// --- Form

/** What a number box (entier, montant, decimal) shows for its stored value. */
export function number_entry_text(type: string, value: FieldValue, focused: boolean): string {
  return typed('number_entry_text', [type, value, focused]);
}

/** The value kept for what was typed in a number box: a number, empty text, or the text as typed when it is no number of this field. */
export function clean_number_entry(type: string, typedText: string): number | string {
  return typed('clean_number_entry', [type, typedText]);
}

/** Why a number box's value cannot be saved, or "". */
export function number_entry_error(field: FieldDef, value: FieldValue): string {
  return typed('number_entry_error', [fieldJson(field), value]);
}

/** Errors of the fields shown, keyed by field, over the computed values; empty when valid. */
export function validate_record(
  shown: readonly FieldDef[],
  values: RecordValues,
): { [cle: string]: string } {
  return typed('validate_record', [shown.map(fieldJson), values]);
}

// --- Form layout

export function form_layout(fields: readonly FieldDef[], currency = 'FCFA'): FormLayout {
  return typed('form_layout', [fields.map(fieldJson), currency]);
}

/** The layout of one field; a field left out of the computation gets the fallback. */
export function fieldLayout(
  layout: FormLayout,
  cle: string,
  quickCreation = false,
): Pick<FieldLayout, 'profil' | 'rangee' | 'pourcentage' | 'largeurTelephone'> {
  const found = layout.champs.find((f) => f.cle === cle);
  if (found !== undefined) return found;
  const missing = layout.champManquant;
  return {
    profil: missing.profil,
    rangee: missing.rangee,
    pourcentage: quickCreation ? missing.pourcentageCreationRapide : missing.pourcentage,
    largeurTelephone: 'full',
  };
}
