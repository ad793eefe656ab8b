// The A4 document model as the rules core builds it, and the typed calls that
// build documents, cut them into preview sheets and remember orientations and
// table alignment. The viewer, the PDF writer and the print page draw from
// these shapes only.
import type { Structure } from '../accounts/account_store';
import { role_label } from '../accounts/roles';
import { callCore, type Json, type RecordValues } from '../core';

export type Orientation = 'portrait' | 'landscape';
export type DocumentType = 'fiche' | 'liste' | 'vierge' | 'contrat';
export type HAlign = 'left' | 'center' | 'right';
export type VAlign = 'top' | 'middle' | 'bottom';
export type Density = 'compact' | 'normal' | 'confort';

/** Part of a cell's layout; missing parts fall back to the column, then the defaults. */
export interface CellSetting {
  h?: HAlign;
  v?: VAlign;
  pad?: Density;
}

/** A cell's layout once resolved. */
export interface CellLayout {
  h: HAlign;
  v: VAlign;
  pad: Density;
}

/** The organisation profile; documents always carry every field (stored values over the defaults). */
export type { Structure };

export interface CardPair {
  libelle: string;
  valeur: string;
  estMontant: boolean;
  pleineLargeur: boolean;
}

export interface Section {
  titre: string;
  paragraphes: string[];
  points?: string[];
  encadre?: 'simple' | 'juridique';
}

export interface A4Document {
  titre: string;
  sousTitre?: string;
  reference?: string;
  /** "JJ/MM/AAAA"; empty means today. */
  dateDocument: string;
  structure: Structure;
  pairesFiche?: CardPair[];
  /** The amount in words, without the caption or the final full stop. */
  mentionSommeEnLettres?: string;
  sections?: Section[];
  /** Empty: no table. */
  entetes: string[];
  lignes: string[][];
  ligneTotaux?: string[];
  alignements?: HAlign[];
  alignementsEntetes?: CellSetting[];
  alignementsCellules?: CellSetting[][];
  densiteTableau: Density;
  signable: boolean;
  orientation: Orientation;
  /** Rows to be filled in by hand (the blank paper form): each at least this tall, in millimetres. */
  hauteurLigneMm?: number;
}

export interface PageGeometry {
  orientation: Orientation;
  nom: 'Portrait' | 'Paysage';
  libelle: string;
  libelleCourt: string;
  formatMm: string;
  largeurPagePt: number;
  hauteurPagePt: number;
  largeurUtilePt: number;
  margePdfPt: number;
  margeImpressionMm: number;
  colonnesListeMax: number;
  champsViergeMax: number;
  taillePolicePdf: number;
  largeurApercuPx: number;
  hauteurApercuPx: number;
  lignesParPageApercu: number;
}

export interface OrientationMemory {
  fiche: Orientation;
  liste: Orientation;
  vierge: Orientation;
  contrat: Orientation;
  derniere: Orientation;
}

export interface AlignmentPreferences {
  densiteGlobale: Density;
  /** Field key → setting. */
  colonnes: { [cle: string]: CellSetting };
  /** "<row id>::<field key>" → setting; headers use the row id "__header__". */
  cellules: { [cellule: string]: CellSetting };
}

export const HEADER_ROW_ID = '__header__';

export interface AlignmentTarget {
  idLigne: string;
  cle: string;
}

export type AlignmentScope = 'Cellule' | 'Colonne';

export interface TableLayout {
  entetes: CellLayout[];
  cellules: CellLayout[][];
}

export interface DocumentRequest {
  titre: string;
  enregistrements: RecordValues[];
  type: DocumentType;
  /** The remembered orientation of the type; its recommended one when absent. */
  orientation?: Orientation;
}

export interface PreviewPage {
  numero: number;
  /** The table rows [debut, fin) of this sheet. */
  debut: number;
  fin: number;
  /** Totals, amount in words and signature go on the last sheet only. */
  dernierePage: boolean;
  ligneTotaux: boolean;
  /** "A4 Portrait · Page 1 sur 3" */
  piedDePage: string;
}

export interface Preview {
  nombrePages: number;
  /** The document's subtitle, else its format and column count. */
  sousTitre: string;
  pages: PreviewPage[];
}

export interface SignatureBlock {
  /** "Fait à Brazzaville, le 20/11/2026" */
  lieuDate: string;
  fonction: string;
  imageSignature: string | null;
  imageCachet: string | null;
  /** "Signature importée" under images, else "Signature et cachet". */
  mention: string;
  signataire: string | null;
}

export interface DocumentFrame {
  enTeteGauche: string[];
  logo: string | null;
  enTeteDroite: string[];
  /** "Format : A4 Portrait", the viewer's extra header line. */
  ligneFormat: string;
  /** The title in capitals. */
  titre: string;
  sommeEnLettres: { intitule: string; texte: string } | null;
  signature: SignatureBlock | null;
}

export interface JournalEntryRow {
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  hash_courant: string;
}

export interface TeamAccountRow {
  identifiant: string;
  nom_complet: string;
  role: string;
  actif: boolean;
  premier_acces?: boolean;
}

export type PdfKind = DocumentType | 'synthese' | 'journal' | 'equipe';

/** The profile as stored, or nothing; the core fills in the defaults. */
export type StoredStructure = Partial<Structure> | null;

// The wire format is the core's contract; each wrapper states the shape it returns.
function typed<T>(name: string, args: readonly unknown[]): T {
  return callCore(name, args as Json[]) as unknown as T;
}

// --- Geometry, orientation memory and file names

export function page_geometry(orientation: Orientation): PageGeometry {
  return typed('page_geometry', [orientation]);
}

export function recommended_orientation(type: DocumentType): Orientation {
  return typed('recommended_orientation', [type]);
}

/** `stored` is the preference's text as kept, or null. */
export function read_orientation_memory(stored: string | null): OrientationMemory {
  return typed('read_orientation_memory', [stored]);
}

/** The memory to store after choosing `orientation` for `type`. */
export function choose_orientation(
  stored: string | null,
  type: DocumentType,
  orientation: Orientation,
): OrientationMemory {
  return typed('choose_orientation', [stored, type, orientation]);
}

/** Without `nowMs` a module document gets its shared name, "<base>-<orientation>.pdf". */
export function pdf_file_name(
  kind: PdfKind | '',
  orientation: Orientation,
  moduleId = '',
  nowMs?: number,
): string {
  return typed('pdf_file_name', [kind, orientation, moduleId, nowMs ?? null]);
}

// --- Table alignment

export function read_alignment_preferences(
  stored: string | null,
  moduleId: string,
): AlignmentPreferences {
  return typed('read_alignment_preferences', [stored, moduleId]);
}

/** The whole preference to store, this module's entry replaced by `prefs`, sanitised. */
export function store_alignment_preferences(
  stored: string | null,
  moduleId: string,
  prefs: AlignmentPreferences,
): { [moduleId: string]: AlignmentPreferences } {
  return typed('store_alignment_preferences', [stored, moduleId, prefs]);
}

/** One button of the alignment editor: `choice` names one of h, v or pad. */
export function apply_alignment_choice(
  prefs: AlignmentPreferences,
  target: AlignmentTarget | null,
  scope: AlignmentScope,
  choice: CellSetting,
): AlignmentPreferences {
  return typed('apply_alignment_choice', [prefs, target, scope, choice]);
}

export function alignment_settings_count(prefs: AlignmentPreferences): number {
  return typed('alignment_settings_count', [prefs]);
}

/** The layout of every header and body cell of a table, in one call. */
export function resolve_table_layout(
  prefs: AlignmentPreferences,
  fields: readonly { cle: string; type: string }[],
  rowIds: readonly string[],
): TableLayout {
  return typed('resolve_table_layout', [prefs, fields, rowIds]);
}

// --- Documents of the module screen

/** Room to write a line by hand with a pen, on paper and in the PDF. */
export const HANDWRITTEN_ROW_MM = 9;

export function module_document(
  moduleId: string,
  structure: StoredStructure,
  currency: string,
  prefs: AlignmentPreferences | null,
  request: DocumentRequest,
  today: string,
): A4Document {
  const doc = typed<A4Document>('module_document', [moduleId, structure, currency, prefs, request, today]);
  return request.type === 'vierge' ? { ...doc, hauteurLigneMm: HANDWRITTEN_ROW_MM } : doc;
}

export function record_card_document(
  moduleId: string,
  record: RecordValues,
  structure: StoredStructure,
  currency: string,
  today: string,
  orientation: Orientation,
  titre = '',
): A4Document {
  return typed('record_card_document', [
    moduleId,
    record,
    structure,
    currency,
    today,
    orientation,
    titre,
  ]);
}

export function record_table_document(
  moduleId: string,
  records: readonly RecordValues[],
  structure: StoredStructure,
  currency: string,
  prefs: AlignmentPreferences | null,
  today: string,
  orientation: Orientation,
  titre: string,
): A4Document {
  return typed('record_table_document', [
    moduleId,
    records,
    structure,
    currency,
    prefs,
    today,
    orientation,
    titre,
  ]);
}

export function blank_form_document(
  moduleId: string,
  structure: StoredStructure,
  orientation: Orientation,
  today: string,
): A4Document {
  const doc = typed<A4Document>('blank_form_document', [moduleId, structure, orientation, today]);
  return { ...doc, hauteurLigneMm: HANDWRITTEN_ROW_MM };
}

// --- The viewer

export function preview_pages(
  document: A4Document,
  orientation: Orientation,
  certificate = false,
): Preview {
  return typed('preview_pages', [document, orientation, certificate]);
}

export function document_frame(document: A4Document, today: string): DocumentFrame {
  // The frame reads the document's heading only: its rows and their cell
  // settings (most of a long list) stay out of the call.
  const { lignes: _rows, alignementsCellules: _cells, ...heading } = document;
  return typed('document_frame', [{ ...heading, lignes: [] }, today]);
}

// --- Documents of the shell

/** `recordsByModule` maps a module id to its records (training and example records included). */
export function synthesis_report_document(
  recordsByModule: { [moduleId: string]: readonly RecordValues[] },
  structure: StoredStructure,
  currency: string,
  deviceLabel: string,
  secondary: boolean,
  today: string,
  orientation: Orientation = 'portrait',
): A4Document {
  return typed('synthesis_report_document', [
    recordsByModule,
    structure,
    currency,
    deviceLabel,
    secondary,
    today,
    orientation,
  ]);
}

/** `entries` newest first; `verification` the last verification line, '' when none ran. */
export function journal_document(
  entries: readonly JournalEntryRow[],
  verification: string,
  structure: StoredStructure,
  today: string,
  orientation: Orientation = 'landscape',
): A4Document {
  return typed('journal_document', [entries, verification, structure, today, orientation]);
}

/** `serverAddress` is the team server's base address, '' while it is stopped. */
export function team_status_document(
  accounts: readonly TeamAccountRow[],
  serverAddress: string,
  structure: StoredStructure,
  today: string,
  orientation: Orientation = 'portrait',
): A4Document {
  const rows = accounts.map((a) => ({
    identifiant: a.identifiant,
    nom_complet: a.nom_complet,
    role: a.role,
    libelleRole: role_label(a.role),
    actif: a.actif,
    premier_acces: a.premier_acces === true,
  }));
  return typed('team_status_document', [rows, serverAddress, structure, today, orientation]);
}
