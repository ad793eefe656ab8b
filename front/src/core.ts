// Typed facade over the rules core (C++ compiled to WebAssembly). The core is
// loaded once; after `loadCore()` every operation is a plain synchronous call.
import createSolvaneCore, { type SolvaneCoreModule } from '@solvane/core-wasm';
import coreBinaryBase64 from '@solvane/core-wasm-binary';

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

/** A field value as the registers store it. */
export type FieldValue = null | boolean | number | string;
/** One record: field key → value, in the order of its fields. */
export type RecordValues = { [cle: string]: FieldValue };

export type AutoRule =
  | { regle: 'date_du_jour' }
  | { regle: 'code_annee_millisecondes'; prefixe: string };

export interface ComputeRule {
  regle: 'difference_positive';
  de: string;
  moins: string;
}

export interface FieldDef {
  cle: string;
  libelle: string;
  type: string;
  obligatoire?: boolean;
  court?: boolean;
  options?: string[];
  auto?: AutoRule;
  calcule?: ComputeRule;
  reference?: string;
}

export type KpiFormula =
  | { regle: 'somme'; champ: string; statut_exclu: string }
  | { regle: 'compte_statut'; statut: string }
  | { regle: 'compte' };

export interface KpiDef {
  libelle: string;
  estMontant: boolean;
  formule: KpiFormula;
}

export interface DocumentDef {
  id: string;
  nom: string;
  format: string;
  signable: boolean;
}

export interface SortDef {
  colonne: string;
  sens: 'asc' | 'desc';
}

export interface ModuleDef {
  id: string;
  nom: string;
  nomCourt: string;
  icone: string;
  table: string;
  objetCentral: string;
  champs: FieldDef[];
  colonnes: string[];
  triDefaut: SortDef;
  indicateurs: KpiDef[];
  documents: DocumentDef[];
  parametres: Json[];
  exemples: RecordValues[];
  /** Key path and secondary indexes of the module's table in the store. */
  index: string[];
}

export type DateCheck = { valide: true; iso?: string } | { valide: false; message: string };

export interface OptimisedLabel {
  cle: string;
  label: string;
  labelComplet: string;
  placeholder: string;
  hint: string;
  tooltip: string;
  largeurEm: number;
  demiLargeur: boolean;
  tiersLargeur: boolean;
}

/** A refusal of the core; `message` is its French sentence, shown as is. */
export class CoreError extends Error {
  override name = 'CoreError';
}

type CoreAnswer = { ok: true; resultat: Json } | { ok: false; erreur: string };

const NOT_LOADED = "Le moteur de règles n'est pas encore chargé.";
const LOAD_FAILED = 'Impossible de démarrer le moteur de règles.';

let loading: Promise<void> | undefined;
let instance: SolvaneCoreModule | undefined;

/** Loads the WebAssembly core; later calls share the same promise. Rejects with a CoreError. */
export function loadCore(): Promise<void> {
  loading ??= createSolvaneCore({ wasmBinary: bytesOfBase64(coreBinaryBase64) }).then(
    (module) => {
      instance = module;
    },
    (cause: unknown) => {
      // Let a later call try again rather than keep a failed load forever.
      loading = undefined;
      throw new CoreError(LOAD_FAILED, { cause });
    },
  );
  return loading;
}

// The WebAssembly travels inside the script; handing it over as bytes spares
// a fetch of a data: address, which the page's security policy refuses.
function bytesOfBase64(base64: string): Uint8Array {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export function coreLoaded(): boolean {
  return instance !== undefined;
}

/** Runs one operation by name with positional arguments. */
export function callCore(name: string, args: readonly Json[] = []): Json {
  if (instance === undefined) throw new CoreError(NOT_LOADED);
  const answer = JSON.parse(instance.call(name, JSON.stringify(args))) as CoreAnswer;
  if (!answer.ok) throw new CoreError(answer.erreur);
  return answer.resultat;
}

// The wire format is the core's contract; each wrapper states the shape it returns.
function typed<T>(name: string, args: readonly Json[]): T {
  return callCore(name, args) as unknown as T;
}

// --- Dates

export function check_date(text: string): DateCheck {
  return typed('check_date', [text]);
}

export function check_date_partial(text: string, required: boolean): DateCheck {
  return typed('check_date_partial', [text, required]);
}

export function mask_date(text: string): string {
  return typed('mask_date', [text]);
}

export function iso_to_display(text: string): string {
  return typed('iso_to_display', [text]);
}

// --- Amounts and values

export function format_amount(value: FieldValue, currency = 'FCFA'): string {
  return typed('format_amount', [value, currency]);
}

export function is_amount_field(key: string, type: string): boolean {
  return typed('is_amount_field', [key, type]);
}

export function display_value(field: FieldDef, value: FieldValue, currency = 'FCFA'): string {
  return typed('display_value', [toJson(field), value, currency]);
}

/** Display texts of every row for the given fields: one call per table. */
export function display_rows(
  fields: readonly FieldDef[],
  records: readonly RecordValues[],
  currency = 'FCFA',
): string[][] {
  return typed('display_rows', [fields.map(toJson), [...records], currency]);
}

export function amount_in_words(value: FieldValue, currency = 'FCFA'): string {
  return typed('amount_in_words', [value, currency]);
}

// --- Wording

export function optimise_label(field: FieldDef, currency = 'FCFA'): OptimisedLabel {
  return typed('optimise_label', [toJson(field), currency]);
}

export function optimise_labels(
  fields: readonly FieldDef[],
  currency = 'FCFA',
): { [cle: string]: OptimisedLabel } {
  return typed('optimise_labels', [fields.map(toJson), currency]);
}

// --- QR code

/** An SVG data URL of the QR code of `text`, `size` pixels wide. */
export function encode_qr_svg(text: string, size = 220): string {
  return typed('encode_qr_svg', [text, size]);
}

// --- Invitations

/** One invitation of the team, as stored in meta `invitations_equipe`. */
export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  /** "active", "reservee", "expiree", "consommee" or "annulee". */
  statut: string;
}

export interface InvitationFor {
  compteId: string;
  identifiant: string;
  nomComplet: string;
  telephone: string;
}

/** `draw` is a 32-bit value from a secure random source. */
export function generate_invitation_code(draw: number): string {
  return typed('generate_invitation_code', [draw]);
}

export function create_invitation(who: InvitationFor, baseAddress: string, nowMs: number, draw: number): Invitation {
  return typed('create_invitation', [who.compteId, who.identifiant, who.nomComplet, who.telephone, baseAddress, nowMs, draw]);
}

/** The join link of a code under a base address. */
export function join_link(baseAddress: string, code: string): string {
  return typed('join_link', [baseAddress, code]);
}

export type InvitationCheck = { valide: true } | { valide: false; raison: string };

export function check_invitation(invitation: Invitation, typedCode: string, nowMs: number): InvitationCheck {
  return typed('check_invitation', [invitation as unknown as Json, typedCode, nowMs]);
}

/**
 * The owner's account list with what only a phone can change taken from the
 * team server's copy (new credentials after a first access); everything the
 * owner decides (activation, role, names, the list itself) stays the owner's.
 */
export function merge_team_accounts<A extends object>(owner: readonly A[], server: readonly A[]): A[] {
  return typed('merge_team_accounts', [owner as unknown as Json, server as unknown as Json]);
}

/** The owner's invitation list, each status advanced to the team server's when that one is further along. */
export function merge_team_invitations(owner: readonly Invitation[], server: readonly Invitation[]): Invitation[] {
  return typed('merge_team_invitations', [owner as unknown as Json, server as unknown as Json]);
}

/** The list with `invitation` in front, newest first, at most 30. */
export function with_invitation(list: readonly Invitation[], invitation: Invitation): Invitation[] {
  return typed('with_invitation', [list as unknown as Json, invitation as unknown as Json]);
}

/** `localOffsetMinutes`: minutes to add to UTC for the device's local time at the expiry. */
export function build_invitation_message(
  appName: string,
  invitation: Invitation,
  wifiName: string,
  ownerName: string,
  localOffsetMinutes: number,
): string {
  return typed('build_invitation_message', [appName, invitation as unknown as Json, wifiName, ownerName, localOffsetMinutes]);
}

// --- Catalogue

export function catalogue(): ModuleDef[] {
  return typed('catalogue', []);
}

export function module_by_id(id: string): ModuleDef {
  return typed('module_by_id', [id]);
}

export function module_by_table(table: string): ModuleDef | null {
  return typed('module_by_table', [table]);
}

export function initial_values(moduleId: string, nowMs: number, today: string): RecordValues {
  return typed('initial_values', [moduleId, nowMs, today]);
}

export function computed_values(moduleId: string, values: RecordValues): RecordValues {
  return typed('computed_values', [moduleId, values]);
}

export function kpi_values(moduleId: string, records: readonly RecordValues[]): number[] {
  return typed('kpi_values', [moduleId, [...records]]);
}

// --- Versions

/** -1, 0 or 1 as version `a` is older than, the same as or newer than `b`. */
export function compare_versions(a: string, b: string): -1 | 0 | 1 {
  return typed('compare_versions', [a, b]);
}

/** The application's short name on the update service ("solvane"). */
export function application_slug(packageId: string): string {
  return typed('application_slug', [packageId]);
}

// Interfaces are not assignable to an index signature; the shapes are JSON by construction.
function toJson(field: FieldDef): Json {
  return field as unknown as Json;
}

// --- Exchange

/** A record's `version_enregistrement` as a sync package compares it (missing or unreadable: 1). */
export function record_version(record: object): number {
  return typed<number>('record_version', [record as Json]);
}

// --- Money per month

export interface MonthTotals {
  annee: number;
  /** 1 to 12 */
  mois: number;
  appele: number;
  encaisse: number;
  /** "480 000 FCFA" */
  appeleTexte: string;
  encaisseTexte: string;
  dossiers: number;
}

export interface MonthlySeries {
  /** Twelve months, oldest first, the month of `today` last. */
  mois: MonthTotals[];
  /** Records left out: no readable date. */
  sansDate: number;
  /** Records of these months left out: an amount with decimals or no number. */
  montantsIllisibles: number;
  /** The dues module's captions of the two amounts. */
  libelles: { appele: string; encaisse: string };
}

/** The dues module's called and collected amounts per month; records chosen as for the key figures. */
export function monthly_dues_series(records: readonly RecordValues[], today: string, currency = 'FCFA'): MonthlySeries {
  return typed('monthly_dues_series', [[...records], today, currency]);
}

// --- Dues reminders

/** The household of the register a reminder line names, when it has a number. */
export interface ReminderContact {
  nom: string;
  telephone: string;
}

export interface ReminderLine {
  tiers: string;
  total: number;
  totalTexte: string;
  dossiers: number;
  /** "JJ/MM/AAAA"; '' when no record of the line has a readable date. */
  dateAncienne: string;
  /** "novembre 2026", oldest first. */
  mois: string[];
  references: string[];
  contact: ReminderContact | null;
  message: string;
}

export interface DuesReminders {
  /** Largest debt first. */
  lignes: ReminderLine[];
  total: number;
  totalTexte: string;
  dossiers: number;
  /** Records left out because an amount cannot be read, with the form's reason. */
  ecartes: { reference: string; raison: string }[];
}

/** `dues` the dues register's records, `households` the household register's (training and example records are left out). */
export function dues_reminders(
  dues: readonly RecordValues[],
  households: readonly RecordValues[],
  structure: object | null,
  currency: string,
): DuesReminders {
  return typed('dues_reminders', [[...dues], [...households], structure as Json, currency]);
}

/** The statement "État des relances — <organisation>", as an A4 document. */
export function dues_reminders_document(
  dues: readonly RecordValues[],
  households: readonly RecordValues[],
  structure: object | null,
  currency: string,
  today: string,
  orientation: 'portrait' | 'landscape',
): import('./documents/model').A4Document {
  return typed('dues_reminders_document', [[...dues], [...households], structure as Json, currency, today, orientation]);
}

export function reminders_file_name(orientation: 'portrait' | 'landscape'): string {
  return typed('reminders_file_name', [orientation]);
}
